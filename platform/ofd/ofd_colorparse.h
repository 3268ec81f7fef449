#ifndef VARNEL_PLATFORM_OFD_OFD_COLORPARSE_H_
#define VARNEL_PLATFORM_OFD_OFD_COLORPARSE_H_

// Colours and shadings read from the page's XML: the model's own, kept out
// of the headers the renderer sees, which hold no XML.

#include <cstdint>

#include "ofd/ofd_color.h"
#include "ofd/ofd_shading.h"
#include "ofd/ofd_xml.h"
#include "platform/ca_export.h"

class OFD_ResourceSet;

// A <FillColor>/<StrokeColor>/<Color> element: Value or Index in its
// ColorSpace (else the document's default), Alpha 0..255 in the top byte.
// A shading stands in by its colour half-way along, since only flat colours
// are drawn; a pattern gives transparent (nothing drawn). False (argb unchanged)
// when the element gives no colour.
CA_EXPORT bool OFD_ParseColor(const pugi::xml_node& node, const OFD_ResourceSet& resources,
                              uint32_t& argb);

// The AxialShd or RadialShd below a <FillColor>; kind kNone when there is
// none or it is unusable (no colour stops, a zero-length axis).
CA_EXPORT OFD_Shading OFD_ParseShading(const pugi::xml_node& colorNode,
                                       const OFD_ResourceSet& resources);

#endif  // VARNEL_PLATFORM_OFD_OFD_COLORPARSE_H_
