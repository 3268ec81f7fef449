/*
 * Sums the weights first, then divides each by that sum in place unless it is already close to 1.
 */
#include "effects/filter/normalize.h"

#include <cmath>

namespace filter {

void normalize(auto_t<double, alloc_t>& kernel) {
  if (!kernel.data) return;
  double sum = 0.0;
  for (int32_t i = 0; i < kernel.size; ++i) sum += kernel.data[i];
  if (std::fabs(sum - 1.0) < 0.000001) return;
  for (int32_t i = 0; i < kernel.size; ++i) kernel.data[i] /= sum;
}

}  // namespace filter
