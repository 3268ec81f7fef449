#ifndef VARNEL_PLATFORM_OFD_OFD_COLOR_H_
#define VARNEL_PLATFORM_OFD_OFD_COLOR_H_

#include <cstdint>

#include "platform/ca_export.h"

struct OFD_ColorSpace;

// Component values ("255 0 0", hexadecimal "#FF #0 #0" too) of a colour
// space into opaque 0xFFRRGGBB; a null space is RGB. Gray takes one value,
// RGB three, CMYK four (approximated: r = (1 - c)(1 - k), and so on).
// Components scale from 0..2^bits-1 to 0..255 and are clamped. False (argb
// unchanged) when there are too few values.
CA_EXPORT bool OFD_ComponentsToArgb(const char* value, const OFD_ColorSpace* cs, uint32_t& argb);

// Channel by channel, a + (b - a) * t, rounded; t in 0..1.
CA_EXPORT uint32_t OFD_MixArgb(uint32_t a, uint32_t b, float t);

// Multiplies the colour's alpha by `alpha` (0..1).
CA_EXPORT uint32_t OFD_ApplyAlpha(uint32_t argb, float alpha);

#endif  // VARNEL_PLATFORM_OFD_OFD_COLOR_H_
