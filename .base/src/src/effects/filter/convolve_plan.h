#ifndef VARNEL_EFFECTS_FILTER_CONVOLVE_PLAN_H_
#define VARNEL_EFFECTS_FILTER_CONVOLVE_PLAN_H_

namespace filter {

// Everything one run of the separable convolution needs, checked and
// allocated by convolve_separable; the kernels only compute.
struct ConvolvePlan {
  unsigned char* pixels = nullptr;  // the caller's view, rows packed
  int width = 0;
  int height = 0;
  int radius = 0;
  const double* weights = nullptr;  // 2 * radius + 1, owned by the filter
  // Every weight has the same bits, so a tap's product does not depend on
  // the tap: it is formed once per sample and the sums become plain adds.
  bool uniform = false;
  double weight = 0.0;
  // Uniform with a positive weight: every sum lies in 0 .. 255 and a little,
  // never NaN.
  bool bounded = false;
  // Ring of `slots` rows of horizontal sums (times the weight when uniform),
  // width * 4 doubles each, 32-byte aligned; row y lives in slot y % slots.
  double* ring = nullptr;
  int slots = 0;
  // One row of samples as doubles (times the weight when uniform); null
  // below radius 3 and when the picture is too short to spare the row.
  double* samples = nullptr;
  // Scratch of 2 * radius + kConvolveMaxBlock row pointers for one block of
  // output rows.
  const double** rows = nullptr;
};

// The most output rows a kernel computes at once; the ring holds
// 2 * radius + kConvolveMaxBlock rows.
constexpr int kConvolveMaxBlock = 8;

// A kernel's block: kBlock outputs in each of kLanes independent lanes.
template <int kBlockSize, int kLaneCount>
struct ConvolveShape {
  static constexpr int kBlock = kBlockSize;
  static constexpr int kLanes = kLaneCount;
};

// One implementation per instruction set, bit for bit the same results.
void RunConvolvePortable(const ConvolvePlan& plan);
#if defined(__x86_64__)
void RunConvolveSse2(const ConvolvePlan& plan);
void RunConvolveAvx(const ConvolvePlan& plan);
#endif

}  // namespace filter

#endif  // VARNEL_EFFECTS_FILTER_CONVOLVE_PLAN_H_
