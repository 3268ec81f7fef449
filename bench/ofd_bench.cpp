// Rendering OFD pages: a 40 mm seal at 300 dpi, an A4 page and an annotated
// page at 150 dpi.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/cofd_document.h"
#include "platform/cofd_package.h"
#include "platform/cofd_page.h"
#include "platform/cofd_render.h"
#include "platform/ica_device.h"
#include "platform/ica_streamreader.h"

namespace {

std::vector<unsigned char> ReadSource(const std::string& relative) {
  const char* env = std::getenv("VARNEL_SOURCE_DIR");
  std::string root = env && *env ? env : VARNEL_DEFAULT_SOURCE_DIR;
  std::ifstream in(root + "/" + relative, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// Package, first document and first page, parsed once; the render is what
// is measured.
class LoadedPage {
 public:
  explicit LoadedPage(const std::string& relative) : bytes_(ReadSource(relative)) {
    package_ = new COFD_Package;
    ICA_StreamReader* reader =
        ICA_StreamReader::CreateMemoryStreamReader(bytes_.data(), bytes_.size(), 0);
    if (!reader || package_->LoadFromStream(reader, 1) != 0 || !package_->GetDocument(0)) return;
    document_ = new COFD_Document;
    if (document_->LoadDocument(package_, package_->GetDocument(0), -1) != 0) return;
    package_->AddRef();
    page_.reset(document_->LoadPage(0, 1));
    if (page_ && !page_->ParseContents()) page_.reset();
  }
  ~LoadedPage() {
    page_.reset();
    delete document_;
    package_->ClosePackage();
    delete package_;
  }
  COFD_Page* page() const { return page_.get(); }

 private:
  std::vector<unsigned char> bytes_;
  COFD_Package* package_ = nullptr;
  COFD_Document* document_ = nullptr;
  std::unique_ptr<COFD_Page> page_;
};

void RenderAtDpi(benchmark::State& state, const char* relative) {
  LoadedPage loaded(relative);
  if (!loaded.page()) {
    state.SkipWithError("page did not load");
    return;
  }
  const int dpi = static_cast<int>(state.range(0));
  const int width = static_cast<int>(static_cast<float>(dpi) * loaded.page()->GetWidth() / 25.4);
  const int height =
      static_cast<int>(static_cast<float>(dpi) * loaded.page()->GetHeight() / 25.4);
  for (auto _ : state) {
    std::unique_ptr<ICA_Device> device(
        CA_CreateRasterDevice(width, height, CA_DIB_ARGB32, 0xFFFFFF, nullptr));
    CCA_Matrix matrix = loaded.page()->GetDisplayMatrix(0, 0, width, height, 0);
    COFD_RenderContext context(0);
    context.AppendPage(loaded.page(), &matrix, 1);
    OFD_ClipPageArea(device.get(), loaded.page(), &matrix);
    COFD_ProgressiveRender render(loaded.page(), CA_CreateRasterDevice, nullptr, 0, 0, 0);
    render.StartRender(&context, device.get());
    while (render.Continue()) {
    }
    std::unique_ptr<CCA_Dib> bitmap(device->TakeBitmap());
    benchmark::DoNotOptimize(bitmap.get());
  }
  state.counters["pixels"] = static_cast<double>(width) * height;
}

void BM_OfdSeal40mm(benchmark::State& state) { RenderAtDpi(state, "examples/seal-round.ofd"); }
BENCHMARK(BM_OfdSeal40mm)->Arg(300)->Unit(benchmark::kMillisecond);

void BM_OfdA4Page(benchmark::State& state) {
  RenderAtDpi(state, "tests/fixtures/ofd/a4-page.ofd");
}
BENCHMARK(BM_OfdA4Page)->Arg(150)->Unit(benchmark::kMillisecond);

// Content under page annotations (a watermark with translucent text).
void BM_OfdAnnotatedPage(benchmark::State& state) {
  RenderAtDpi(state, "tests/fixtures/ofd/page-annotations.ofd");
}
BENCHMARK(BM_OfdAnnotatedPage)->Arg(150)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
