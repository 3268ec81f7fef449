#ifndef VARNEL_EFFECTS_FILTER_NORMALIZE_H_
#define VARNEL_EFFECTS_FILTER_NORMALIZE_H_

#include "effects/filter/alloc_t.h"
#include "effects/filter/auto_t.h"

namespace filter {

// Scales the weights to sum 1. A kernel whose sum (added in index order) is
// within 1e-6 of 1 is left as it is, so the box kernel never changes.
void normalize(auto_t<double, alloc_t>& kernel);

}  // namespace filter

#endif  // VARNEL_EFFECTS_FILTER_NORMALIZE_H_
