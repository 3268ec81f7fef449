#ifndef VARNEL_EFFECTS_FILTER_MAKE_BOX_H_
#define VARNEL_EFFECTS_FILTER_MAKE_BOX_H_

#include "effects/filter/filter_t.h"

namespace filter {

// Fills an empty filter with the box kernel of `radius`: 2 * radius + 1
// weights of 1.0 / (2 * radius + 1). The filter stays empty when the radius
// is negative, when 2 * radius + 1 does not fit its size, or when memory is
// exhausted.
void make_box(filter_t& filter, int radius);

}  // namespace filter

#endif  // VARNEL_EFFECTS_FILTER_MAKE_BOX_H_
