#ifndef VARNEL_PLATFORM_DEVICE_PREMULTIPLY_H_
#define VARNEL_PLATFORM_DEVICE_PREMULTIPLY_H_

#include <cstdint>

// Conversions between the platform's straight 0xAARRGGBB and cairo's
// premultiplied ARGB32 (same word layout). Both round to nearest; an opaque
// pixel passes through unchanged either way.
uint32_t CA_Premultiply(uint32_t argb);
// A fully transparent pixel has lost its colour; it comes back as
// `clearRgb` (the low 24 bits) with alpha 0.
uint32_t CA_Unpremultiply(uint32_t premultiplied, uint32_t clearRgb);

void CA_PremultiplyRow(const uint32_t* src, uint32_t* dst, int count);
void CA_UnpremultiplyRow(uint32_t* row, int count, uint32_t clearRgb);
// The same, except that a pixel whose premultiplied form equals that of
// `before`'s pixel (the straight row as it was before it was premultiplied)
// takes `before`'s pixel: what nothing drew over comes back exactly.
void CA_UnpremultiplyRowKeeping(uint32_t* row, int count, uint32_t clearRgb,
                                const uint32_t* before);

// Whether CA_Unpremultiply(CA_Premultiply(argb), clearRgb) gives `argb` back:
// opaque pixels, and transparent ones in the clear colour.
inline bool CA_SurvivesPremultiplying(uint32_t argb, uint32_t clearRgb) {
  const uint32_t alpha = argb >> 24;
  return alpha == 255 || (alpha == 0 && (argb & 0x00FFFFFF) == (clearRgb & 0x00FFFFFF));
}

#endif  // VARNEL_PLATFORM_DEVICE_PREMULTIPLY_H_
