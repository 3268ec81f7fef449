// The x86-64 baseline: a pixel is two pairs of doubles.
#include "effects/filter/convolve_plan.h"

#if defined(__x86_64__)

#include <emmintrin.h>

#include <cstddef>
#include <cstring>
#include <utility>

namespace filter {

namespace {

#define KERNEL_TARGET

struct Sse2Pixel {
  struct V {
    __m128d lo;
    __m128d hi;
  };
  // Four sums of two registers each: half the sixteen registers.
  using Block = ConvolveShape<4, 1>;

  static V Zero() { return V{_mm_setzero_pd(), _mm_setzero_pd()}; }
  static V Splat(double w) { return V{_mm_set1_pd(w), _mm_set1_pd(w)}; }
  static V Load(const double* p) { return V{_mm_loadu_pd(p), _mm_loadu_pd(p + 2)}; }
  static void Store(double* p, const V& v) {
    _mm_storeu_pd(p, v.lo);
    _mm_storeu_pd(p + 2, v.hi);
  }
  static V Add(const V& a, const V& b) { return V{_mm_add_pd(a.lo, b.lo), _mm_add_pd(a.hi, b.hi)}; }
  static V Mul(const V& a, const V& b) { return V{_mm_mul_pd(a.lo, b.lo), _mm_mul_pd(a.hi, b.hi)}; }
  static V FromBytes(const unsigned char* p) {
    int bits;
    std::memcpy(&bits, p, 4);
    const __m128i zero = _mm_setzero_si128();
    const __m128i words = _mm_unpacklo_epi8(_mm_cvtsi32_si128(bits), zero);
    const __m128i ints = _mm_unpacklo_epi16(words, zero);
    return V{_mm_cvtepi32_pd(ints), _mm_cvtepi32_pd(_mm_srli_si128(ints, 8))};
  }
  template <bool kBounded>
  static void ToBytes(unsigned char* p, const V& v) {
    // Below 0 (and past the int range) the saturating packs give 0; a NaN
    // gets 255 from the min, as in the portable form.
    const __m128d top = _mm_set1_pd(255.0);
    const __m128i lo = _mm_cvttpd_epi32(kBounded ? v.lo : _mm_min_pd(v.lo, top));
    const __m128i hi = _mm_cvttpd_epi32(kBounded ? v.hi : _mm_min_pd(v.hi, top));
    const __m128i ints = _mm_unpacklo_epi64(lo, hi);
    const __m128i words = _mm_packs_epi32(ints, ints);
    const int bits = _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
    std::memcpy(p, &bits, 4);
  }
};

#include "effects/filter/convolve_kernel.inc"

#undef KERNEL_TARGET

}  // namespace

void RunConvolveSse2(const ConvolvePlan& plan) { RunPlan<Sse2Pixel>(plan); }

}  // namespace filter

#endif  // __x86_64__
