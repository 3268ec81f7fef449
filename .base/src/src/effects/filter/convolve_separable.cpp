#include "effects/filter/convolve_separable.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "effects/filter/alloc_t.h"
#include "effects/filter/convolve_isa.h"
#include "effects/filter/convolve_plan.h"
#include "effects/filter/normalize.h"

namespace filter {

namespace {

// A malloc'ed block released on every path.
struct Block {
  void* memory = nullptr;
  explicit Block(std::size_t bytes) : memory(alloc_t::allocate(bytes)) {}
  Block(const Block&) = delete;
  Block& operator=(const Block&) = delete;
  ~Block() { alloc_t::release(memory); }
};

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof(double)) == 0; }

// Radius 0: one tap in each pass, no ring needed.
void ConvolveSingleTap(const image_t& image, double weight) {
  const std::size_t bytes = std::size_t(image.width) * std::size_t(image.height) * 4;
  for (std::size_t i = 0; i < bytes; ++i) {
    const double across = 0.0 + double(image.data[i]) * weight;
    double value = 0.0 + across * weight;
    value = value < 255.0 ? value : 255.0;
    value = value > 0.0 ? value : 0.0;
    image.data[i] = static_cast<unsigned char>(static_cast<int>(value));
  }
}

void Run(ConvolveIsa isa, const ConvolvePlan& plan) {
  switch (isa) {
#if defined(__x86_64__)
    case ConvolveIsa::kAvx:
      RunConvolveAvx(plan);
      return;
    case ConvolveIsa::kSse2:
      RunConvolveSse2(plan);
      return;
#endif
    default:
      RunConvolvePortable(plan);
      return;
  }
}

}  // namespace

bool ConvolveIsaAvailable(ConvolveIsa isa) {
  switch (isa) {
    case ConvolveIsa::kPortable:
      return true;
#if defined(__x86_64__)
    case ConvolveIsa::kSse2:
      return true;
    case ConvolveIsa::kAvx:
      // Also asks whether the system saves the wide registers.
      return __builtin_cpu_supports("avx");
#endif
    default:
      return false;
  }
}

ConvolveIsa BestConvolveIsa() {
  if (ConvolveIsaAvailable(ConvolveIsa::kAvx)) return ConvolveIsa::kAvx;
  if (ConvolveIsaAvailable(ConvolveIsa::kSse2)) return ConvolveIsa::kSse2;
  return ConvolveIsa::kPortable;
}

bool ConvolveSeparableOn(ConvolveIsa isa, image_t& image, filter_t& filter) {
  if (!ConvolveIsaAvailable(isa)) return false;
  normalize(filter);
  const int64_t radius = filter.radius;
  if (!filter.data || radius < 0 || filter.size != 2 * radius + 1) return false;
  if (!image.data || image.width <= 0 || image.height <= 0) return false;
  const int64_t pixels = int64_t(image.width) * image.height;
  if (pixels > std::numeric_limits<int32_t>::max()) return false;
  if (image.count != 0 && image.count != pixels) return false;

  const double* weights = filter.data;
  if (radius == 0) {
    image.count = static_cast<int32_t>(pixels);
    ConvolveSingleTap(image, weights[0]);
    return true;
  }

  ConvolvePlan plan;
  plan.pixels = image.data;
  plan.width = image.width;
  plan.height = image.height;
  plan.radius = filter.radius;
  plan.weights = weights;
  plan.weight = weights[0];
  plan.uniform = true;
  for (int32_t i = 1; i < filter.size && plan.uniform; ++i) {
    plan.uniform = SameBits(weights[i], weights[0]);
  }
  // The weights sum to 1 within 1e-6 after normalize (a NaN fails the
  // test), so a sum is at most 255 * (1 + 1e-6)^2, which truncates to 255.
  plan.bounded = plan.uniform && plan.weight > 0.0 &&
                 std::fabs(plan.weight * double(filter.size) - 1.0) < 0.00001;

  // Never more rows than the picture has: at most 32 bytes per pixel.
  const int64_t ringRows = 2 * radius + kConvolveMaxBlock;
  const int64_t slots = ringRows < image.height ? ringRows : image.height;
  // A row of converted samples pays from radius 3 on, where each sample
  // would otherwise be converted several times; it takes the room of one
  // ring row, so only pictures taller than the ring have it.
  const bool withSamples = radius >= 3 && slots < image.height;
  const uint64_t rowBytes = uint64_t(image.width) * 4 * sizeof(double);
  const uint64_t ringBytes = rowBytes * uint64_t(slots + (withSamples ? 1 : 0));
  const uint64_t tableEntries = uint64_t(2 * radius + kConvolveMaxBlock);
  constexpr std::size_t kAlign = 32;
  if (ringBytes > std::numeric_limits<std::size_t>::max() - kAlign ||
      tableEntries > std::numeric_limits<std::size_t>::max() / sizeof(double*)) {
    return false;
  }
  Block ring(static_cast<std::size_t>(ringBytes) + kAlign);
  Block table(static_cast<std::size_t>(tableEntries) * sizeof(double*));
  if (!ring.memory || !table.memory) return false;
  const uintptr_t base = reinterpret_cast<uintptr_t>(ring.memory);
  plan.ring = reinterpret_cast<double*>((base + kAlign - 1) & ~uintptr_t(kAlign - 1));
  plan.slots = static_cast<int>(slots);
  if (withSamples) plan.samples = plan.ring + slots * int64_t(image.width) * 4;
  plan.rows = static_cast<const double**>(table.memory);

  image.count = static_cast<int32_t>(pixels);
  Run(isa, plan);
  return true;
}

void convolve_separable(image_t& image, filter_t& filter) {
  ConvolveSeparableOn(BestConvolveIsa(), image, filter);
}

}  // namespace filter
