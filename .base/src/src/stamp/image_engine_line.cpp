/*
 * Lays out the line in a fixed order: the em size from the width, the tallest glyph at that size,
 * the offset of the baseline's left end from the device centre, then the matrix. The size has to
 * come first because the glyph metrics are scaled by it.
 */
#include "stamp/image_engine_line.h"

#include <cmath>

#include "platform/cca_matrix.h"
#include "platform/ica_device.h"
#include "stamp/stamp_math.h"

namespace varnel {

bool ImageEngine_Line::Draw(ICA_Device* device) {
  const int n = text.GetLength();
  if (!text.GetBuffer() || n <= 0) return false;
  if (!device || !font) return false;
  const CA_WCHAR* units = text.GetBuffer();
  const unsigned int W = deviceWidth;
  const unsigned int H = deviceHeight;

  // The product wraps as an unsigned 32-bit value, as the layout defines it.
  const float L = static_cast<float>(widthPercent * W) / 100.0f;
  // With W 200, widthPercent 50 and 5 units, L is 100 and the size 20. The check on n above keeps
  // this from dividing by zero.
  const float size = L / static_cast<float>(n);
  fontSize = size;

  float maxH = 0.0f;
  for (int i = 0; i < n; ++i) {
    unsigned int glyph = font->GlyphIndexFromCharCode(units[i]);
    if (glyph == 0) continue;
    float h = TruncToInt32(GlyphMetricAt(font->GetGlyphHeight(glyph), size));
    if (h > maxH) maxH = h;
  }

  float x = static_cast<float>(offsetX);
  float y = static_cast<float>(offsetY);
  const float halfW = static_cast<float>(W / 2u);
  const float halfH = static_cast<float>(H / 2u);

  if (horizontalAlign == "Left") {
    x = x - halfW;
  } else if (horizontalAlign == "Right") {
    x = x + TruncToInt32(halfW - L);
  } else {
    // Centring uses the measured advances instead of L, since the glyphs need not fill their em.
    // Units without a glyph add nothing.
    float S = 0.0f;
    for (int i = 0; i < n; ++i) {
      unsigned int glyph = font->GlyphIndexFromCharCode(units[i]);
      if (glyph == 0) continue;
      S = S + GlyphMetricAt(font->GetGlyphWidth(glyph), size);
    }
    x = x - TruncToInt32(S * 0.5f);
  }

  // The baseline is placed, not the top of the text. With H 200, maxH 20 and no offset, "Top"
  // gives y = -80 and a baseline at 100 - 80 = 20, while "Bottom" puts it at 200, on the lower
  // edge.
  if (verticalAlign == "Top") {
    y = y - (halfH - maxH);
  } else if (verticalAlign == "Bottom") {
    y = y + halfH;
  } else {
    y = y + maxH * 0.5f;
  }

  const double rad = degToRad * static_cast<double>(angle);
  const float cosA = static_cast<float>(std::cos(rad));
  const float sinA = static_cast<float>(std::sin(rad));
  // The centre is halved in floating point but halfW and halfH as integers, so an odd size leaves
  // half a pixel: W 201 with "Left" and no offset starts at 100.5 - 100 = 0.5.
  const CCA_Matrix matrix(cosA, sinA, -sinA, cosA, 0.5f * static_cast<float>(W) + x,
                          0.5f * static_cast<float>(H) + y);

  bool drawn = matrix.IsFinite() &&
               device->DrawText(units, n, font.get(), size, &matrix, color) != 0;
  if (!drawn && errorCallback) errorCallback(0, "Draw Line Error");
  return drawn;
}

}  // namespace varnel
