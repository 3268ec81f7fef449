#ifndef VARNEL_PLATFORM_OFD_OFD_SHADING_H_
#define VARNEL_PLATFORM_OFD_OFD_SHADING_H_

#include <cstdint>
#include <vector>

#include "platform/ca_export.h"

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

#endif  // VARNEL_PLATFORM_OFD_OFD_SHADING_H_
