#ifndef VARNEL_PLATFORM_OFD_OFD_COLOR_H_
#define VARNEL_PLATFORM_OFD_OFD_COLOR_H_

#include <cstdint>

#include "ofd/ofd_xml.h"
#include "platform/ca_export.h"

struct OFD_ColorSpace;
class OFD_ResourceSet;

// Component values ("255 0 0", hexadecimal "#FF #0 #0" too) of a colour
// space into opaque 0xFFRRGGBB; a null space is RGB. Gray takes one value,
// RGB three, CMYK four (approximated: r = (1 - c)(1 - k), and so on).
// Components scale from 0..2^bits-1 to 0..255 and are clamped. False (argb
// unchanged) when there are too few values.
CA_EXPORT bool OFD_ComponentsToArgb(const char* value, const OFD_ColorSpace* cs, uint32_t& argb);

// A <FillColor>/<StrokeColor>/<Color> element: Value or Index in its
// ColorSpace (else the document's default), Alpha 0..255 in the top byte.
// A shading stands in by its colour half-way along, since only flat colours
// are drawn; a pattern gives transparent (nothing drawn). False (argb unchanged)
// when the element gives no colour.
CA_EXPORT bool OFD_ParseColor(const pugi::xml_node& node, const OFD_ResourceSet& resources,
                              uint32_t& argb);

// Channel by channel, a + (b - a) * t, rounded; t in 0..1.
CA_EXPORT uint32_t OFD_MixArgb(uint32_t a, uint32_t b, float t);

// Multiplies the colour's alpha by `alpha` (0..1).
CA_EXPORT uint32_t OFD_ApplyAlpha(uint32_t argb, float alpha);

#endif  // VARNEL_PLATFORM_OFD_OFD_COLOR_H_
