/*
 * Recolours a bitmap pixel by pixel, or only its palette when it is indexed. Both public modes go
 * through Recolor and differ in two functions: the rule that computes the new colour and the test
 * that picks which pixels get it. The palette path does not use that test.
 */
#include "effects/color_mode.h"

#include <cstdint>

#include "platform/cca_dib.h"
#include "platform/cca_geometry.h"

namespace varnel {

namespace {

uint32_t Gray(uint32_t v) {
  const uint32_t red = (v >> 16) & 0xFF;
  const uint32_t green = (v >> 8) & 0xFF;
  const uint32_t blue = v & 0xFF;
  // The weights add up to 32, so g stays within 255 and the multiplication below cannot carry
  // between channels: 0x80FF0000 gives 2805 >> 5 = 87 and becomes 0x80575757.
  const uint32_t g = (11 * red + 16 * green + 5 * blue) >> 5;
  return (v & 0xFF000000u) + g * 0x010101u;
}

uint32_t Black(uint32_t v) { return v & 0xFF000000u; }

bool GrayPixelQualifies(uint32_t v) { return v != 0; }
bool BlackPixelQualifies(uint32_t v) { return v != 0 && v != 0xFFFFFFFFu; }

template <class Rule, class Qualifies>
void Recolor(CCA_Dib*& bitmap, Rule rule, Qualifies qualifies) {
  if (!bitmap) return;
  if (bitmap->GetFormat() == CA_DIB_INDEXED8) {
    // The size is asked again after every entry.
    for (int i = 0; i < bitmap->GetPaletteSize(); ++i) {
      const uint32_t v = bitmap->GetPaletteEntry(i);
      if (v != 0) bitmap->SetPaletteEntry(i, rule(v));
    }
    return;
  }
  if (bitmap->GetFormat() != CA_DIB_ARGB32) {
    CCA_Dib* converted = bitmap->CloneConvert(CA_DIB_ARGB32);
    if (!converted) return;
    // Deleted only once the conversion exists, so a failure leaves the caller's pointer valid.
    delete bitmap;
    bitmap = converted;
  }
  const int width = bitmap->GetWidth();
  const int height = bitmap->GetHeight();
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      const CCA_Point point(x, y);
      const uint32_t v = bitmap->GetPixel(point);
      if (qualifies(v)) bitmap->SetPixel(point, rule(v));
    }
  }
}

}  // namespace

void ApplyGrayMode(CCA_Dib*& bitmap) { Recolor(bitmap, Gray, GrayPixelQualifies); }

void ApplyBlackMode(CCA_Dib*& bitmap) { Recolor(bitmap, Black, BlackPixelQualifies); }

}  // namespace varnel
