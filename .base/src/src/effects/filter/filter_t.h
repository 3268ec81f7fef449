#ifndef VARNEL_EFFECTS_FILTER_FILTER_T_H_
#define VARNEL_EFFECTS_FILTER_FILTER_T_H_

#include <cstdint>

#include "effects/filter/alloc_t.h"
#include "effects/filter/auto_t.h"

namespace filter {

// A one-dimensional kernel: `size` = 2 * radius + 1 weights, data[i] the
// weight of the sample at offset i - radius.
struct filter_t : auto_t<double, alloc_t> {
  int32_t radius = 0;

  filter_t() = default;
  ~filter_t() override = default;
};

}  // namespace filter

#endif  // VARNEL_EFFECTS_FILTER_FILTER_T_H_
