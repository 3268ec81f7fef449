/*
 * A slow, direct convolution that serves as the expected result for the blur tests. It filters
 * rows into a buffer of doubles and then columns back into the bytes, so truncation to whole
 * numbers happens once, at the very end.
 */
#include "effects/blur_reference.h"

#include <cmath>
#include <cstddef>

namespace blurtest {

namespace {

int Clamp(int v, int last) { return v < 0 ? 0 : (v > last ? last : v); }

}  // namespace

void ReferenceConvolve(unsigned char* pixels, int width, int height, std::vector<double> weights) {
  double sum = 0.0;
  for (double w : weights) sum += w;
  // Written as a negated comparison so that a NaN sum also takes the scaling branch. Weights 1, 2,
  // 1 sum to 4 and become 0.25, 0.5, 0.25.
  if (!(std::fabs(sum - 1.0) < 0.000001)) {
    for (double& w : weights) w /= sum;
  }
  const int r = int(weights.size() / 2);
  std::vector<double> work(size_t(width) * height * 4, 0.0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < 4; ++c) {
        double& entry = work[(size_t(y) * width + x) * 4 + c];
        for (int k = -r; k <= r; ++k) {
          // At x = 0 with r = 2 the samples are columns 0, 0, 0, 1 and 2.
          const int sx = Clamp(x + k, width - 1);
          entry += double(pixels[(size_t(y) * width + sx) * 4 + c]) * weights[k + r];
        }
      }
    }
  }
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      for (int c = 0; c < 4; ++c) {
        double value = 0.0;
        for (int k = -r; k <= r; ++k) {
          const int sy = Clamp(y + k, height - 1);
          value += work[(size_t(sy) * width + x) * 4 + c] * weights[k + r];
        }
        if (value > 255.0) value = 255.0;
        // Writing into pixels is harmless to later columns, since this pass reads only from work.
        pixels[(size_t(y) * width + x) * 4 + c] = static_cast<unsigned char>(int(value));
      }
    }
  }
}

void ReferenceBlur(unsigned char* pixels, int width, int height, int radius) {
  if (radius < 1) return;
  const int n = 2 * radius + 1;
  ReferenceConvolve(pixels, width, height, std::vector<double>(size_t(n), 1.0 / n));
}

}  // namespace blurtest
