#ifndef VARNEL_PLATFORM_OFD_OFD_DRAWPARAM_H_
#define VARNEL_PLATFORM_OFD_OFD_DRAWPARAM_H_

#include <cstdint>

#include "ofd/ofd_shading.h"
#include "ofd/ofd_xml.h"
#include "platform/cca_path.h"

class OFD_ResourceSet;

// What a graphic unit inherits: from the enclosing layers and blocks, from
// its DrawParam (with the Relative chain), then from its own attributes.
struct OFD_DrawState {
  CA_StrokeStyle stroke;
  uint32_t fillColor = 0xFF000000u;
  // Whether a FillColor was given anywhere up the chain. Without one a path
  // fills transparent (it is only stroked) and text fills black.
  bool fillGiven = false;
  uint32_t strokeColor = 0xFF000000u;
  OFD_Shading fillShading;  // kNone: the flat fill colour

  OFD_DrawState() {
    stroke.width = 0.353f;
    stroke.miterLimit = 3.528f;
  }
};

// Applies DrawParam `id` onto `state`, its Relative ancestors first. Unknown
// IDs and loops in the chain stop the walk.
void OFD_ApplyDrawParam(const OFD_ResourceSet& resources, unsigned id, OFD_DrawState& state);

// Applies LineWidth, Join, Cap, DashOffset, DashPattern, MiterLimit and the
// FillColor / StrokeColor children of `node` (a DrawParam or a graphic unit).
void OFD_ApplyDrawAttributes(const OFD_ResourceSet& resources, const pugi::xml_node& node,
                             const OFD_Attrs& attrs, OFD_DrawState& state);

#endif  // VARNEL_PLATFORM_OFD_OFD_DRAWPARAM_H_
