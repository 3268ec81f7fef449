// A pixel is one register of four doubles. Compiled for AVX only where it is
// used, and never with FMA: a fused multiply-add rounds once where the rule
// rounds twice.
#include "effects/filter/convolve_plan.h"

#if defined(__x86_64__)

#include <immintrin.h>

#include <cstddef>
#include <cstring>
#include <utility>

namespace filter {

namespace {

#define KERNEL_TARGET __attribute__((target("avx")))

struct AvxPixel {
  using V = __m256d;
  // Eight sums, one input and room to spare in the sixteen registers.
  using Block = ConvolveShape<8, 1>;

  KERNEL_TARGET static V Zero() { return _mm256_setzero_pd(); }
  KERNEL_TARGET static V Splat(double w) { return _mm256_set1_pd(w); }
  KERNEL_TARGET static V Load(const double* p) { return _mm256_loadu_pd(p); }
  KERNEL_TARGET static void Store(double* p, V v) { _mm256_storeu_pd(p, v); }
  KERNEL_TARGET static V Add(V a, V b) { return _mm256_add_pd(a, b); }
  KERNEL_TARGET static V Mul(V a, V b) { return _mm256_mul_pd(a, b); }
  KERNEL_TARGET static V FromBytes(const unsigned char* p) {
    int bits;
    std::memcpy(&bits, p, 4);
    return _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(bits)));
  }
  template <bool kBounded>
  KERNEL_TARGET static void ToBytes(unsigned char* p, V v) {
    // Below 0 (and past the int range) the saturating packs give 0; a NaN
    // gets 255 from the min, as in the portable form.
    if (!kBounded) v = _mm256_min_pd(v, _mm256_set1_pd(255.0));
    const __m128i ints = _mm256_cvttpd_epi32(v);
    const __m128i words = _mm_packs_epi32(ints, ints);
    const int bits = _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
    std::memcpy(p, &bits, 4);
  }
};

#include "effects/filter/convolve_kernel.inc"

#undef KERNEL_TARGET

}  // namespace

__attribute__((target("avx"))) void RunConvolveAvx(const ConvolvePlan& plan) {
  RunPlan<AvxPixel>(plan);
}

}  // namespace filter

#endif  // __x86_64__
