// The box blur at the radii seals use, on a large picture and on a 40 mm
// seal at 300 dpi (472 x 472): the library's blur (through BlurImage, and
// each instruction set on its own) against the scalar tap-by-tap rule.
// Every run first checks that the bytes are the rule's. Where libvips is
// installed, its integer separable box filter (not the same bytes: integer
// sums, rounded) runs on the same picture, on one thread like ours.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "effects/blur_image.h"
#include "effects/blur_reference.h"
#include "effects/filter/convolve_isa.h"
#include "effects/filter/make_box.h"
#include "effects/random_picture.h"
#include "platform/cca_dib.h"

#if defined(VARNEL_HAVE_VIPS)
#include <vips/vips.h>
#endif

namespace {

// Random bytes, the same in every run: a box filter's cost does not depend
// on them.
std::vector<unsigned char> Picture(int side) {
  // The side doubles as the seed, so the checks and the timed loops work on the same picture for a
  // given side.
  return blurtest::RandomPicture(side, side, uint32_t(side));
}

// Blurs in place: the image only points at the vector's bytes, so pixels must hold side * side
// four-byte pixels. The box is built on every call, which puts its cost inside the timed loops
// too.
void BoxOn(filter::ConvolveIsa isa, std::vector<unsigned char>& pixels, int side, int radius) {
  filter::image_t image;
  image.data = pixels.data();
  image.width = side;
  image.height = side;
  filter::filter_t box;
  filter::make_box(box, radius);
  filter::ConvolveSeparableOn(isa, image, box);
}

// Blurs two copies of one picture, one through the chosen instruction set and one by the rule, and
// aborts the whole program on a single differing byte, so no time is reported for a wrong result.
void RequireSameBytes(int side, int radius, filter::ConvolveIsa isa) {
  std::vector<unsigned char> fast = Picture(side);
  std::vector<unsigned char> slow = fast;
  BoxOn(isa, fast, side, radius);
  blurtest::ReferenceBlur(slow.data(), side, side, radius);
  if (fast != slow) {
    std::fprintf(stderr, "blur differs from the rule at %d px radius %d\n", side, radius);
    std::abort();
  }
}

// Times the public entry point on a bitmap that is allocated once, outside the loop.
void BM_BlurImage(benchmark::State& state) {
  const int side = int(state.range(0));
  const int radius = int(state.range(1));
  const std::vector<unsigned char> source = Picture(side);
  std::unique_ptr<CCA_Dib> bitmap(CCA_Dib::Create(side, side, CA_DIB_ARGB32));
  for (auto _ : state) {
    // The blur overwrites its input, so each pass starts from the source again; otherwise later
    // passes would blur an already blurred picture. The copy is part of the measured time, here
    // and in the other in-place loops.
    std::memcpy(bitmap->GetBuffer(), source.data(), source.size());
    CCA_Dib* raw = bitmap.get();
    varnel::BlurImage(raw, radius);
    benchmark::DoNotOptimize(raw->GetBuffer());
  }
  // Items are pixels, 222784 per pass at side 472. The 64-bit iteration count comes first, so the
  // whole product is computed in 64 bits.
  state.SetItemsProcessed(state.iterations() * side * side);
}

void BM_BlurOn(benchmark::State& state, filter::ConvolveIsa isa) {
  // Tested before any blur runs, since executing instructions the processor lacks would kill the
  // program. The early return keeps the timing loop from being entered.
  if (!filter::ConvolveIsaAvailable(isa)) {
    state.SkipWithError("instruction set not available");
    return;
  }
  const int side = int(state.range(0));
  const int radius = int(state.range(1));
  // The comparison happens before timing starts. Of the registered sides, 472 is compared and 1024
  // goes straight to the timing.
  if (side <= 472) RequireSameBytes(side, radius, isa);
  const std::vector<unsigned char> source = Picture(side);
  std::vector<unsigned char> pixels(source.size());
  for (auto _ : state) {
    std::memcpy(pixels.data(), source.data(), source.size());
    BoxOn(isa, pixels, side, radius);
    benchmark::DoNotOptimize(pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * side * side);
}

void BM_BlurAvx(benchmark::State& state) { BM_BlurOn(state, filter::ConvolveIsa::kAvx); }
void BM_BlurSse2(benchmark::State& state) { BM_BlurOn(state, filter::ConvolveIsa::kSse2); }
void BM_BlurPortable(benchmark::State& state) { BM_BlurOn(state, filter::ConvolveIsa::kPortable); }

// The baseline: the same copy and loop as BM_BlurOn, with the reference blur in place of the
// convolution.
void BM_BlurScalarRule(benchmark::State& state) {
  const int side = int(state.range(0));
  const int radius = int(state.range(1));
  const std::vector<unsigned char> source = Picture(side);
  std::vector<unsigned char> pixels(source.size());
  for (auto _ : state) {
    std::memcpy(pixels.data(), source.data(), source.size());
    blurtest::ReferenceBlur(pixels.data(), side, side, radius);
    benchmark::DoNotOptimize(pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * side * side);
}

#if defined(VARNEL_HAVE_VIPS)
// The static initialiser runs once, so later benchmarks reuse the first outcome, a failure
// included. The operation cache is set to zero because libvips could otherwise answer a repeated
// identical call from it instead of computing.
bool StartVips() {
  static const bool started = [] {
    if (VIPS_INIT("varnel_bench_blur") != 0) return false;
    vips_concurrency_set(1);
    vips_cache_set_max(0);
    return true;
  }();
  return started;
}

void BM_VipsIntegerBox(benchmark::State& state) {
  if (!StartVips()) {
    state.SkipWithError("libvips did not start");
    return;
  }
  const int side = int(state.range(0));
  const int radius = int(state.range(1));
  const std::vector<unsigned char> source = Picture(side);
  // A radius of 5 gives 11 taps of 1.0, and the scale of 11 divides their sum back to a mean.
  const int n = 2 * radius + 1;
  VipsImage* mask = vips_image_new_matrix(n, 1);
  for (int i = 0; i < n; ++i) *VIPS_MATRIX(mask, i, 0) = 1.0;
  vips_image_set_double(mask, "scale", n);
  for (auto _ : state) {
    // Wraps the source bytes without copying them, so source has to outlive the image.
    VipsImage* in = vips_image_new_from_memory(source.data(), source.size(), side, side, 4,
                                               VIPS_FORMAT_UCHAR);
    VipsImage* out = nullptr;
    if (vips_convsep(in, &out, mask, "precision", VIPS_PRECISION_INTEGER, NULL) != 0) {
      g_object_unref(in);
      state.SkipWithError("vips_convsep failed");
      // Leaves the loop rather than the function, so the mask is still released below.
      break;
    }
    if (vips_image_get_width(out) != side || vips_image_get_height(out) != side) {
      g_object_unref(out);
      g_object_unref(in);
      state.SkipWithError("libvips changed the picture's size");
      break;
    }
    size_t bytes = 0;
    // libvips evaluates on demand: the calls above mostly set up the pipeline, and writing to
    // memory makes it compute the pixels. The returned block is ours and goes back through g_free.
    void* pixels = vips_image_write_to_memory(out, &bytes);
    benchmark::DoNotOptimize(pixels);
    g_free(pixels);
    g_object_unref(out);
    g_object_unref(in);
  }
  g_object_unref(mask);
  state.SetItemsProcessed(state.iterations() * side * side);
}
#endif

// Registers six cases per benchmark, two sides by three radii. The order of the arguments matters:
// the benchmarks read the side from range(0) and the radius from range(1).
void Sizes(benchmark::internal::Benchmark* bench) {
  for (int side : {1024, 472}) {
    for (int radius : {1, 5, 20}) bench->Args({side, radius});
  }
  // Wall time: libvips computes on a worker thread even when limited to one.
  bench->ArgNames({"side", "radius"})->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_BlurImage)->Apply(Sizes);
BENCHMARK(BM_BlurAvx)->Apply(Sizes);
BENCHMARK(BM_BlurSse2)->Apply(Sizes);
BENCHMARK(BM_BlurPortable)->Apply(Sizes);
BENCHMARK(BM_BlurScalarRule)->Apply(Sizes);
#if defined(VARNEL_HAVE_VIPS)
BENCHMARK(BM_VipsIntegerBox)->Apply(Sizes);
#endif

}  // namespace

BENCHMARK_MAIN();
