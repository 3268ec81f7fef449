/*
 * Converts pixels between straight and premultiplied alpha, singly or by rows, with shortcuts for
 * opaque and fully transparent ones.
 */
#include "device/premultiply.h"

namespace {

// round(c * a / 255) for c, a in 0..255, without a division.
inline uint32_t MulDiv255(uint32_t c, uint32_t a) {
  // For c = 200 and a = 128, t is 25728 and t >> 8 is 100; 25828 >> 8 gives 100, which is 100.39
  // rounded.
  uint32_t t = c * a + 128;
  return (t + (t >> 8)) >> 8;
}

// Adding a / 2 rounds to nearest; the caller must exclude a = 0. A colour above its alpha, such as
// p = 200 with a = 100, would give 510 and is capped at 255.
inline uint32_t DivAlpha(uint32_t p, uint32_t a) {
  uint32_t c = (p * 255 + a / 2) / a;
  return c > 255 ? 255 : c;
}

}  // namespace

uint32_t CA_Premultiply(uint32_t argb) {
  uint32_t a = argb >> 24;
  if (a == 255) return argb;
  if (a == 0) return 0;
  uint32_t r = MulDiv255((argb >> 16) & 0xFF, a);
  uint32_t g = MulDiv255((argb >> 8) & 0xFF, a);
  uint32_t b = MulDiv255(argb & 0xFF, a);
  return (a << 24) | (r << 16) | (g << 8) | b;
}

uint32_t CA_Unpremultiply(uint32_t premultiplied, uint32_t clearRgb) {
  uint32_t a = premultiplied >> 24;
  if (a == 255) return premultiplied;
  if (a == 0) return clearRgb & 0x00FFFFFF;
  uint32_t r = DivAlpha((premultiplied >> 16) & 0xFF, a);
  uint32_t g = DivAlpha((premultiplied >> 8) & 0xFF, a);
  uint32_t b = DivAlpha(premultiplied & 0xFF, a);
  return (a << 24) | (r << 16) | (g << 8) | b;
}

void CA_PremultiplyRow(const uint32_t* src, uint32_t* dst, int count) {
  for (int i = 0; i < count; ++i) dst[i] = CA_Premultiply(src[i]);
}

void CA_UnpremultiplyRow(uint32_t* row, int count, uint32_t clearRgb) {
  for (int i = 0; i < count; ++i) row[i] = CA_Unpremultiply(row[i], clearRgb);
}
