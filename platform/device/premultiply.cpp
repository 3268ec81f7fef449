#include "device/premultiply.h"

#include <array>
#include <cstring>

namespace {

// round(c * a / 255) for c, a in 0..255, without a division.
inline uint32_t MulDiv255(uint32_t c, uint32_t a) {
  uint32_t t = c * a + 128;
  return (t + (t >> 8)) >> 8;
}

// ceil(2^24 / a): (n * kReciprocal[a]) >> 24 is n / a exactly for every
// n < 2^16, which (p * 255 + a / 2) stays below.
constexpr std::array<uint64_t, 256> MakeReciprocals() {
  std::array<uint64_t, 256> table{};
  for (uint64_t a = 1; a < 256; ++a) table[a] = ((uint64_t(1) << 24) + a - 1) / a;
  return table;
}
constexpr std::array<uint64_t, 256> kReciprocal = MakeReciprocals();

inline uint32_t DivAlpha(uint32_t p, uint32_t a) {
  uint32_t c = uint32_t((uint64_t(p * 255 + a / 2) * kReciprocal[a]) >> 24);
  return c > 255 ? 255 : c;
}

// Four pixels, all opaque: the conversions leave them as they are. Most of
// a page is.
inline bool FourOpaque(const uint32_t* p) { return (p[0] & p[1] & p[2] & p[3]) >= 0xFF000000u; }
// Four pixels, all of alpha 0: the blank parts of a page or seal.
inline bool FourClear(const uint32_t* p) { return ((p[0] | p[1] | p[2] | p[3]) >> 24) == 0; }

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
  int i = 0;
  while (i < count) {
    if (i + 4 <= count && FourOpaque(src + i)) {
      if (src != dst) std::memcpy(dst + i, src + i, 4 * sizeof(uint32_t));
      i += 4;
      continue;
    }
    if (i + 4 <= count && FourClear(src + i)) {
      std::memset(dst + i, 0, 4 * sizeof(uint32_t));
      i += 4;
      continue;
    }
    dst[i] = CA_Premultiply(src[i]);
    ++i;
  }
}

void CA_UnpremultiplyRow(uint32_t* row, int count, uint32_t clearRgb) {
  const uint32_t clear = clearRgb & 0x00FFFFFF;
  int i = 0;
  while (i < count) {
    if (i + 4 <= count && FourOpaque(row + i)) {
      i += 4;
      continue;
    }
    if (i + 4 <= count && FourClear(row + i)) {
      row[i] = row[i + 1] = row[i + 2] = row[i + 3] = clear;
      i += 4;
      continue;
    }
    row[i] = CA_Unpremultiply(row[i], clearRgb);
    ++i;
  }
}

void CA_UnpremultiplyRowKeeping(uint32_t* row, int count, uint32_t clearRgb,
                                const uint32_t* before) {
  int i = 0;
  while (i < count) {
    // An opaque pixel is its own straight form, whatever lay there before;
    // a zero pixel over a transparent one kept the transparent one.
    if (i + 4 <= count && FourOpaque(row + i)) {
      i += 4;
      continue;
    }
    if (i + 4 <= count && (row[i] | row[i + 1] | row[i + 2] | row[i + 3]) == 0 &&
        FourClear(before + i)) {
      std::memcpy(row + i, before + i, 4 * sizeof(uint32_t));
      i += 4;
      continue;
    }
    row[i] = CA_Premultiply(before[i]) == row[i] ? before[i] : CA_Unpremultiply(row[i], clearRgb);
    ++i;
  }
}
