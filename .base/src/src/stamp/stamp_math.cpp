#include "stamp/stamp_math.h"

#include <cmath>
#include <cstdint>

namespace varnel {

float TruncToInt32(float value) {
  if (std::isnan(value)) return 0.0f;
  // 2^31 is exact in float; everything below it converts without overflow.
  if (value >= 2147483648.0f) return static_cast<float>(INT32_MAX);
  if (value <= -2147483648.0f) return static_cast<float>(INT32_MIN);
  return static_cast<float>(static_cast<int32_t>(value));
}

float GlyphMetricAt(int metric, float size) {
  float scaled = static_cast<float>(metric) * size;
  return scaled / 1000.0f;
}

}  // namespace varnel
