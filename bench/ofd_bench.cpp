// Rendering OFD pages: a 40 mm seal at 300 dpi, an A4 page and an annotated
// page at 150 dpi; a photographic sample page at 96 and 150 dpi; writing
// pages as PNG (a text page, a sealed invoice, the photographic page) against
// the earlier libpng writer and libpng's default settings, with the size of
// each; and `varnel page` as a whole process. Run with
// --benchmark_enable_random_interleaving=true --benchmark_repetitions=N on a
// shared machine.
#include <benchmark/benchmark.h>
#include <png.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <ctime>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/cca_binarybuf.h"
#include "platform/cca_dib.h"
#include "platform/cofd_document.h"
#include "platform/cofd_package.h"
#include "platform/cofd_page.h"
#include "platform/cofd_render.h"
#include "platform/ica_device.h"
#include "platform/ica_streamreader.h"
#include "varnel/host.h"

namespace {

extern "C" char** environ;

std::string SourcePath(const std::string& relative) {
  const char* env = std::getenv("VARNEL_SOURCE_DIR");
  std::string root = env && *env ? env : VARNEL_DEFAULT_SOURCE_DIR;
  return root + "/" + relative;
}

std::vector<unsigned char> ReadSource(const std::string& relative) {
  std::ifstream in(SourcePath(relative), std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// Package, first document and first page, parsed once; the render is what
// is measured.
class LoadedPage {
 public:
  explicit LoadedPage(const std::string& relative, int index = 0) : bytes_(ReadSource(relative)) {
    package_ = new COFD_Package;
    ICA_StreamReader* reader =
        ICA_StreamReader::CreateMemoryStreamReader(bytes_.data(), bytes_.size(), 0);
    if (!reader || package_->LoadFromStream(reader, 1) != 0 || !package_->GetDocument(0)) return;
    document_ = new COFD_Document;
    if (document_->LoadDocument(package_, package_->GetDocument(0), -1) != 0) return;
    package_->AddRef();
    page_.reset(document_->LoadPage(index, 1));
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

using DibPtr = std::unique_ptr<CCA_Dib>;

DibPtr Render(const LoadedPage& loaded, int dpi, uint32_t background = 0xFFFFFF) {
  const int width = static_cast<int>(static_cast<float>(dpi) * loaded.page()->GetWidth() / 25.4);
  const int height =
      static_cast<int>(static_cast<float>(dpi) * loaded.page()->GetHeight() / 25.4);
  std::unique_ptr<ICA_Device> device(
      CA_CreateRasterDevice(width, height, CA_DIB_ARGB32, background, nullptr));
  if (!device) return nullptr;
  CCA_Matrix matrix = loaded.page()->GetDisplayMatrix(0, 0, width, height, 0);
  COFD_RenderContext context(0);
  context.AppendPage(loaded.page(), &matrix, 1);
  OFD_ClipPageArea(device.get(), loaded.page(), &matrix);
  COFD_ProgressiveRender render(loaded.page(), CA_CreateRasterDevice, nullptr, 0, 0, 0);
  render.StartRender(&context, device.get());
  while (render.Continue()) {
  }
  return DibPtr(device->TakeBitmap());
}

void RenderAtDpi(benchmark::State& state, const char* relative, int index = 0) {
  LoadedPage loaded(relative, index);
  if (!loaded.page()) {
    state.SkipWithError("page did not load");
    return;
  }
  const int dpi = static_cast<int>(state.range(0));
  double pixels = 0;
  for (auto _ : state) {
    DibPtr bitmap = Render(loaded, dpi);
    pixels = bitmap ? double(bitmap->GetWidth()) * bitmap->GetHeight() : 0;
    benchmark::DoNotOptimize(bitmap.get());
  }
  state.counters["pixels"] = pixels;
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

// The sample page of photographs in five picture formats; absent samples
// skip.
constexpr const char* kPhotoPage = "../shared/samples/documents/6.2.001_正常文件结构.ofd";

void BM_OfdPhotoPage(benchmark::State& state) { RenderAtDpi(state, kPhotoPage); }
BENCHMARK(BM_OfdPhotoPage)->ArgName("dpi")->Arg(96)->Arg(150)->Unit(benchmark::kMillisecond);

struct PageCase {
  const char* name;
  const char* path;
};
const PageCase kPages[] = {
    {"text", "tests/fixtures/ofd/a4-page.ofd"},
    {"invoice", "tests/fixtures/sign/signed-invoice.ofd"},
    {"photo", kPhotoPage},
};

// libpng with its default filters and level, RGBA rows: the size
// reference.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}
void NoFlush(png_structp) {}

bool IsOpaque(const CCA_Dib& page) {
  for (int y = 0; y < page.GetHeight(); ++y) {
    const unsigned char* row = page.GetScanline(y);
    for (int x = 0; x < page.GetWidth(); ++x) {
      if (row[x * 4 + 3] != 0xFF) return false;
    }
  }
  return true;
}

// The earlier writer, kept to measure against: libpng with the Paeth filter
// on every row and zlib's run-length strategy at level 1, RGB rows when
// every pixel is opaque.
std::size_t LibpngSize(const CCA_Dib& page, bool earlierWriter) {
  const bool rgb = earlierWriter && IsOpaque(page);
  std::vector<unsigned char> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return 0;
  }
  png_set_write_fn(png, &out, AppendBytes, NoFlush);
  png_set_IHDR(png, info, png_uint_32(page.GetWidth()), png_uint_32(page.GetHeight()), 8,
               rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (earlierWriter) {
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_PAETH);
    png_set_compression_strategy(png, Z_RLE);
    png_set_compression_level(png, 1);
  }
  png_write_info(png, info);
  png_set_bgr(png);
  if (rgb) png_set_filler(png, 0, PNG_FILLER_AFTER);
  for (int y = 0; y < page.GetHeight(); ++y) {
    png_write_row(png, const_cast<png_bytep>(page.GetScanline(y)));
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out.size();
}

double ProcessCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

enum Writer { kOurs = 0, kEarlier = 1, kLibpngDefault = 2 };

// Each page at 150 dpi on opaque white as `varnel page` draws it, rendered
// once; the encoding is what is measured:
// ours on 1..8 threads, the earlier libpng writer, libpng's defaults.
// process_cpu_ms counts the helper threads too; x_earlier_size is the size
// against the earlier writer's.
void BM_EncodePage(benchmark::State& state) {
  const PageCase& page = kPages[state.range(0)];
  const Writer writer = Writer(state.range(1));
  const int threads = int(state.range(2));
  state.SetLabel(std::string(page.name) +
                 (writer == kOurs ? "" : writer == kEarlier ? " earlier" : " libpng default"));
  LoadedPage loaded(page.path);
  DibPtr bitmap = loaded.page() ? Render(loaded, 150, 0xFFFFFFFF) : nullptr;
  if (!bitmap) {
    state.SkipWithError("page did not load");
    return;
  }
  CA_PngEncodeOptions options;
  options.threads = threads;
  std::size_t bytes = 0;
  const double cpuBefore = ProcessCpuSeconds();
  for (auto _ : state) {
    if (writer != kOurs) {
      bytes = LibpngSize(*bitmap, writer == kEarlier);
    } else {
      CCA_BinaryBuf out;
      CA_EncodePngWith(bitmap.get(), out, options);
      bytes = out.GetSize();
    }
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["process_cpu_ms"] =
      (ProcessCpuSeconds() - cpuBefore) * 1e3 / double(state.iterations());
  state.counters["bytes"] = double(bytes);
  const std::size_t earlier = LibpngSize(*bitmap, true);
  state.counters["x_earlier_size"] = earlier ? double(bytes) / double(earlier) : 0;
}
BENCHMARK(BM_EncodePage)
    ->ArgNames({"page", "writer", "threads"})
    ->ArgsProduct({{0, 1, 2}, {kOurs}, {1, 2, 4, 8}})
    ->ArgsProduct({{0, 1, 2}, {kEarlier, kLibpngDefault}, {1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// `varnel page` of a page at 150 dpi in process, as the command does it once
// its process is up: the package opened from its bytes, the page loaded,
// drawn with its seals through the host layer and encoded on up to four
// threads, each round afresh; against the command as a whole process below.
void BM_PageInProcess(benchmark::State& state) {
  const PageCase& page = kPages[state.range(0)];
  state.SetLabel(page.name);
  varnel::host::PlatformScope platform;
  const std::vector<unsigned char> bytes = ReadSource(page.path);
  varnel::host::DrawOptions options;
  options.dpi = 150;
  CA_PngEncodeOptions encoding;
  encoding.threads =
      static_cast<int>(std::min(4u, std::max(1u, std::thread::hardware_concurrency())));
  for (auto _ : state) {
    varnel::host::Error error;
    std::shared_ptr<varnel::host::Package> package =
        varnel::host::Package::FromBytes(bytes, page.path, error);
    std::shared_ptr<varnel::host::Document> document =
        package ? package->LoadDocument(0, error) : nullptr;
    varnel::host::PageDrawing drawing;
    if (document) drawing = varnel::host::DrawPageOf(*document, 0, options);
    CCA_BinaryBuf out;
    if (!drawing.ok() || !drawing.picture ||
        !CA_EncodePngWith(drawing.picture.get(), out, encoding)) {
      state.SkipWithError("page did not draw");
      break;
    }
    benchmark::DoNotOptimize(out.GetBuffer());
  }
}
BENCHMARK(BM_PageInProcess)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

#if defined(VARNEL_CLI)
// `varnel page` of the same pages at 150 dpi as a whole process, as a user
// runs it: start-up, library loading, loading, render, seals, PNG, the file
// written, exit.
void BM_PageCommand(benchmark::State& state) {
  const PageCase& page = kPages[state.range(0)];
  state.SetLabel(page.name);
  const std::string document = SourcePath(page.path);
  char out[] = "/tmp/varnel-bench-XXXXXX.png";
  const int fd = mkstemps(out, 4);
  if (fd < 0) {
    state.SkipWithError("no temporary file");
    return;
  }
  close(fd);
  std::vector<std::string> words = {VARNEL_CLI, "page", document, "--dpi", "150", "-o", out};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(&word[0]);
  argv.push_back(nullptr);
  for (auto _ : state) {
    pid_t pid = 0;
    int status = -1;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0) {
      waitpid(pid, &status, 0);
    }
    if (status != 0) {
      state.SkipWithError("varnel page failed");
      break;
    }
  }
  unlink(out);
}
BENCHMARK(BM_PageCommand)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace

BENCHMARK_MAIN();
