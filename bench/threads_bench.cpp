// Every page of one loaded, signed document drawn on 1, 2, 4 and 8 threads
// through one Varnel, beside a pure-compute control split the same way: the
// control shows what the machine gives at that thread count, so the ratio of
// the two speed-ups is the cost of whatever the renders share. Run with
// --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true on a
// shared machine.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "varnel/host.h"

namespace {

constexpr int kDpi = 150;
// Jobs per iteration: enough that eight threads stay busy to the end.
constexpr int kRoundsPerIteration = 8;

std::string SourcePath(const std::string& relative) {
  const char* env = std::getenv("VARNEL_SOURCE_DIR");
  return std::string(env && *env ? env : VARNEL_DEFAULT_SOURCE_DIR) + "/" + relative;
}

// `jobs` calls of `work(job)` spread over `threads` threads.
template <typename Work>
void RunJobs(int threads, int jobs, const Work& work) {
  std::atomic<int> next{0};
  auto loop = [&] {
    for (int job = next++; job < jobs; job = next++) work(job);
  };
  std::vector<std::thread> pool;
  for (int t = 1; t < threads; ++t) pool.emplace_back(loop);
  loop();
  for (std::thread& thread : pool) thread.join();
}

class SignedDocument {
 public:
  explicit SignedDocument(const std::string& path) {
    varnel::host::Error error;
    std::shared_ptr<varnel::host::Package> package = varnel::host::Package::Open(path, error);
    if (package) document_ = package->LoadDocument(0, error);
  }
  int pages() const { return document_ ? document_->PageCount() : 0; }

  // One page as a viewer draws it: contents, then every seal; or the seals
  // alone, the part that goes through the shared Varnel.
  bool Render(int index, bool contents) {
    varnel::host::DrawOptions options;
    options.dpi = kDpi;
    options.contents = contents;
    varnel::host::PageDrawing drawing = varnel::host::DrawPageOf(*document_, index, options);
    benchmark::DoNotOptimize(drawing.picture.get());
    return drawing.ok();
  }

 private:
  std::shared_ptr<varnel::host::Document> document_;
};

void RenderOnThreads(benchmark::State& state, bool contents) {
  varnel::host::PlatformScope platform;
  SignedDocument document(SourcePath("tests/fixtures/ofd/sealed-pages.ofd"));
  const int pages = document.pages();
  if (pages == 0) {
    state.SkipWithError("the document did not load");
    return;
  }
  const int threads = static_cast<int>(state.range(0));
  const int jobs = pages * kRoundsPerIteration;
  std::atomic<int> failures{0};
  for (auto _ : state) {
    RunJobs(threads, jobs, [&](int job) {
      if (!document.Render(job % pages, contents)) ++failures;
    });
  }
  if (failures) state.SkipWithError("a page did not render");
  state.SetItemsProcessed(state.iterations() * jobs);
}

void BM_SignedPagesOnThreads(benchmark::State& state) { RenderOnThreads(state, true); }
BENCHMARK(BM_SignedPagesOnThreads)
    ->Arg(1)->Arg(2)->Arg(4)->Arg(8)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// A batch as `varnel page --pages` runs it: each page drawn, then written as
// PNG on its own thread; arg 1 = 1 keeps each worker's page bitmap for its
// next page (DrawOptions::buffers). Items per second are pages per second,
// to be read against the control's speed-up at the same thread count.
void BM_BatchPagesOnThreads(benchmark::State& state) {
  varnel::host::PlatformScope platform;
  varnel::host::Error error;
  std::shared_ptr<varnel::host::Package> package =
      varnel::host::Package::Open(SourcePath("tests/fixtures/ofd/sealed-pages.ofd"), error);
  std::shared_ptr<varnel::host::Document> document =
      package ? package->LoadDocument(0, error) : nullptr;
  const int pages = document ? document->PageCount() : 0;
  if (pages == 0) {
    state.SkipWithError("the document did not load");
    return;
  }
  const int threads = static_cast<int>(state.range(0));
  const bool reuse = state.range(1) != 0;
  const int jobs = pages * kRoundsPerIteration;
  std::atomic<int> failures{0};
  for (auto _ : state) {
    varnel::host::PageBuffers buffers(threads);
    varnel::host::DrawOptions options;
    options.dpi = kDpi;
    options.buffers = reuse ? &buffers : nullptr;
    RunJobs(threads, jobs, [&](int job) {
      varnel::host::PageDrawing drawing = varnel::host::DrawPageOf(*document, job % pages, options);
      std::vector<unsigned char> png;
      if (!drawing.ok() || !varnel::host::EncodePng(*drawing.picture, png)) ++failures;
      buffers.GiveBack(std::move(drawing.picture));
    });
  }
  if (failures) state.SkipWithError("a page did not render");
  state.SetItemsProcessed(state.iterations() * jobs);
}
BENCHMARK(BM_BatchPagesOnThreads)
    ->ArgNames({"threads", "reuse"})
    ->ArgsProduct({{1, 2, 4, 8, 15}, {0, 1}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_SealLayerOnThreads(benchmark::State& state) { RenderOnThreads(state, false); }
BENCHMARK(BM_SealLayerOnThreads)
    ->Arg(1)->Arg(2)->Arg(4)->Arg(8)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The control: arithmetic in registers only, in jobs of about one page
// render each, so that nothing but the cores is shared.
double Compute(int job) {
  double x = 1.0 + job * 1e-9;
  for (int i = 0; i < 6000000; ++i) x = x * 1.0000001 + 1e-9;
  return x;
}

void BM_PureComputeOnThreads(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  const int jobs = 6 * kRoundsPerIteration;
  for (auto _ : state) {
    RunJobs(threads, jobs, [](int job) { benchmark::DoNotOptimize(Compute(job)); });
  }
  state.SetItemsProcessed(state.iterations() * jobs);
}
BENCHMARK(BM_PureComputeOnThreads)
    ->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(15)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
