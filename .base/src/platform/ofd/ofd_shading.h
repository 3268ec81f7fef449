#ifndef VARNEL_PLATFORM_OFD_OFD_SHADING_H_
#define VARNEL_PLATFORM_OFD_OFD_SHADING_H_

#include <cstdint>
#include <vector>

#include "ofd/ofd_xml.h"
#include "platform/ca_export.h"

class OFD_ResourceSet;

// An axial or radial shading of a fill, in the unit's own space.
struct OFD_Shading {
  enum Kind { kNone, kAxial, kRadial };
  struct Stop {
    float position;
    uint32_t argb;
  };
  Kind kind = kNone;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // start and end points
  float r0 = 0, r1 = 0;                  // radial: start and end radii
  bool extendStart = false;
  bool extendEnd = false;
  std::vector<Stop> stops;  // by position, 0..1

  // The colour at `t` along the shading; false where it paints nothing
  // (before the start or past the end without extension).
  CA_EXPORT bool ColorAt(float t, uint32_t& argb) const;
};

// The AxialShd or RadialShd below a <FillColor>; kind kNone when there is
// none or it is unusable (no colour stops, a zero-length axis).
CA_EXPORT OFD_Shading OFD_ParseShading(const pugi::xml_node& colorNode,
                                       const OFD_ResourceSet& resources);

#endif  // VARNEL_PLATFORM_OFD_OFD_SHADING_H_
