/*
 * Places each unit on an ellipse inside the device and draws it with a matrix of its own. Draw
 * settles the semi-axes, step and start angle once, and WalkEllipse then gives each unit's point
 * and rotation from its index alone. No position builds on the glyph before it, so uneven advances
 * do not shift the later ones.
 */
#include "stamp/image_engine_round.h"

#include <cmath>
#include <cstdint>

#include "platform/cca_matrix.h"
#include "platform/ica_device.h"
#include "stamp/ellipse_walk.h"
#include "stamp/stamp_math.h"

namespace varnel {

namespace {

// The half size less the offset as the unsigned difference it is defined as;
// false when that difference would wrap (offset beyond the half size).
bool SemiAxisBase(unsigned int size, int offset, float& base) {
  const uint32_t half = size / 2u;
  // The test is made in 64 bits because the unsigned difference cannot show that it went below
  // zero. A negative offset is allowed and enlarges the axis: size 200 and offset -10 give 110.
  if (static_cast<int64_t>(half) - static_cast<int64_t>(offset) < 0) return false;
  base = static_cast<float>(half - static_cast<uint32_t>(offset));
  return true;
}

}  // namespace

int ImageEngine_Round::StartAngle(const std::string& horizontalAlign,
                                  const std::string& verticalAlign) {
  if (horizontalAlign == "Right" && verticalAlign == "Center") return 0;
  if (horizontalAlign == "Center" && verticalAlign == "Top") return 90;
  if (horizontalAlign == "Left" && verticalAlign == "Center") return 180;
  if (horizontalAlign == "Center" && verticalAlign == "Bottom") return 270;
  // Pairs not listed start at the left end too, among them the engine's default "Left" with
  // "Bottom".
  return 0;
}

bool ImageEngine_Round::Draw(ICA_Device* device) {
  const int n = text.GetLength();
  if (!text.GetBuffer() || n <= 0) return false;
  if (!device || !font) return false;
  const CA_WCHAR* units = text.GetBuffer();
  const float size = fontSize;

  const float s = size / 3.0f;
  const float inset = s + s;
  float baseX = 0.0f;
  float baseY = 0.0f;
  if (!SemiAxisBase(deviceWidth, offsetX, baseX) || !SemiAxisBase(deviceHeight, offsetY, baseY)) {
    return false;
  }
  // A device width of 200 with no offset and a font size of 30 gives 100 - 20 = 80.
  const float rx = baseX - inset;
  const float ry = baseY - inset;
  if (!(rx != 0.0f && ry != 0.0f && std::isfinite(rx) && std::isfinite(ry))) return false;
  const float A2 = rx * rx;
  const float B2 = ry * ry;
  const float AB2 = (A2 * ry) * ry;

  const float step = 360.0f / static_cast<float>(n);
  const int start = StartAngle(horizontalAlign, verticalAlign);
  const float cx = static_cast<float>(deviceWidth / 2u);
  const float cy = static_cast<float>(deviceHeight / 2u);

  for (int i = 0; i < n; ++i) {
    const EllipseStep at = WalkEllipse(A2, B2, AB2, start, i, n, step, degToRad, radToDeg);
    const float x = at.x;
    const float y = at.y;
    const float r = at.r;

    const unsigned int glyph = font->GlyphIndexFromCharCode(units[i]);
    // A unit without a glyph counts as zero wide but is still sent to the device and keeps its
    // step on the ellipse.
    const float w = glyph == 0 ? 0.0f : GlyphMetricAt(font->GetGlyphWidth(glyph), size);

    const double rad = static_cast<double>(r) * degToRad;
    const float cosR = static_cast<float>(std::cos(rad));
    const float sinR = static_cast<float>(std::sin(rad));
    // Going back half the advance along the rotated baseline centres the glyph on its point. At
    // the top, with r 0, cx 100 and w 20, it starts at 90. The walk's y points up and the device's
    // down, hence cy - y.
    const float e = (cx + x) - (w * 0.5f) * cosR;
    const float f = (cy - y) - (w * 0.5f) * sinR;
    const CCA_Matrix matrix(cosR, sinR, -sinR, cosR, e, f);
    // Skipping one unit leaves the others where they are.
    if (!matrix.IsFinite()) continue;

    const CA_WCHAR unit = units[i];
    device->DrawText(&unit, 1, font.get(), size, &matrix, color);
  }
  return true;
}

}  // namespace varnel
