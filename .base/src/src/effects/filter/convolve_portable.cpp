// Plain C++ doubles: the fallback where no vector unit is known.
#include <cstddef>
#include <utility>

#include "effects/filter/convolve_plan.h"

namespace filter {

namespace {

#define KERNEL_TARGET

struct PortablePixel {
  struct V {
    double c[4];
  };
  using Block = ConvolveShape<4, 1>;

  static V Zero() { return V{{0.0, 0.0, 0.0, 0.0}}; }
  static V Splat(double w) { return V{{w, w, w, w}}; }
  static V Load(const double* p) { return V{{p[0], p[1], p[2], p[3]}}; }
  static void Store(double* p, const V& v) {
    for (int i = 0; i < 4; ++i) p[i] = v.c[i];
  }
  static V Add(const V& a, const V& b) {
    V r;
    for (int i = 0; i < 4; ++i) r.c[i] = a.c[i] + b.c[i];
    return r;
  }
  static V Mul(const V& a, const V& b) {
    V r;
    for (int i = 0; i < 4; ++i) r.c[i] = a.c[i] * b.c[i];
    return r;
  }
  static V FromBytes(const unsigned char* p) {
    return V{{double(p[0]), double(p[1]), double(p[2]), double(p[3])}};
  }
  // Limited to 0 .. 255 the way the vector units' min and saturating packs
  // do it (a NaN becomes 255), then truncated. Bounded sums are already in
  // 0 .. 255 and a little, which truncates to at most 255.
  template <bool kBounded>
  static void ToBytes(unsigned char* p, const V& v) {
    for (int i = 0; i < 4; ++i) {
      double c = v.c[i];
      if (!kBounded) {
        c = c < 255.0 ? c : 255.0;
        c = c > 0.0 ? c : 0.0;
      }
      p[i] = static_cast<unsigned char>(static_cast<int>(c));
    }
  }
};

#include "effects/filter/convolve_kernel.inc"

#undef KERNEL_TARGET

}  // namespace

void RunConvolvePortable(const ConvolvePlan& plan) { RunPlan<PortablePixel>(plan); }

}  // namespace filter
