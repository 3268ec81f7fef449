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

#endif  // VARNEL_PLATFORM_DEVICE_PREMULTIPLY_H_
