/*
 * Builds an equal-weight kernel; the radius is stored only after the buffer has been replaced, so
 * a failed allocation leaves size and radius matching.
 */
#include "effects/filter/make_box.h"

#include <cstdint>
#include <limits>

namespace filter {

void make_box(filter_t& filter, int radius) {
  if (radius < 0) return;
  const int64_t taps = int64_t(2) * radius + 1;
  if (taps > std::numeric_limits<int32_t>::max()) return;
  const int32_t n = static_cast<int32_t>(taps);
  if (!filter.reset(n)) return;
  filter.radius = radius;
  const double weight = 1.0 / n;
  for (int32_t i = 0; i < n; ++i) filter.data[i] = weight;
}

}  // namespace filter
