// A sealed invoice converted to PDF beside the same page rendered to PNG at
// 150 dpi, interleaved in one run so that the ratio of the two holds on a
// shared machine; and, per document, the PDF's size beside its OFD
// package's (counters "pdf_bytes", "ofd_bytes", "pdf_per_ofd").
#include <benchmark/benchmark.h>

#include <dirent.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "varnel/host.h"

namespace {

std::string SourcePath(const std::string& relative) {
  const char* env = std::getenv("VARNEL_SOURCE_DIR");
  return std::string(env && *env ? env : VARNEL_DEFAULT_SOURCE_DIR) + "/" + relative;
}

// A real sealed invoice from the public samples when present, else the
// committed sealed pages.
std::string Invoice() {
  const std::string sample = SourcePath("../shared/samples/documents/999.ofd");
  varnel::host::Error error;
  if (varnel::host::Package::Open(sample, error)) return sample;
  return SourcePath("tests/fixtures/ofd/sealed-pages.ofd");
}

std::shared_ptr<varnel::host::Document> Load(const std::string& path) {
  varnel::host::Error error;
  std::shared_ptr<varnel::host::Package> package = varnel::host::Package::Open(path, error);
  return package ? package->LoadDocument(0, error) : nullptr;
}

// range(0): 0 the first page to PDF, 1 the first page to PNG at 150 dpi.
void BM_InvoicePage(benchmark::State& state) {
  varnel::host::PlatformScope platform;
  std::shared_ptr<varnel::host::Document> document = Load(Invoice());
  if (!document) {
    state.SkipWithError("the invoice does not load");
    return;
  }
  const bool pdf = state.range(0) == 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    varnel::host::DrawOptions options;
    options.dpi = 150;
    if (pdf) {
      varnel::host::Conversion file = varnel::host::ConvertToPdf(*document, {0}, options);
      if (!file.ok()) state.SkipWithError("the conversion failed");
      bytes = file.bytes.size();
    } else {
      varnel::host::PageDrawing drawing = varnel::host::DrawPageOf(*document, 0, options);
      std::vector<unsigned char> png;
      if (!drawing.ok() || !varnel::host::EncodePng(*drawing.picture, png)) {
        state.SkipWithError("the render failed");
      }
      bytes = png.size();
    }
    benchmark::DoNotOptimize(bytes);
  }
  state.SetLabel(pdf ? "PDF" : "PNG 150 dpi");
  state.counters["file_bytes"] = double(bytes);
}
BENCHMARK(BM_InvoicePage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

std::vector<std::string> Documents() {
  std::vector<std::string> found;
  const std::string folder = SourcePath("../shared/samples/documents");
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".ofd") == 0) {
        found.push_back(folder + "/" + name);
      }
    }
    ::closedir(dir);
  }
  std::sort(found.begin(), found.end());
  for (const char* name : {"sealed-pages.ofd", "a4-page.ofd"}) {
    found.push_back(SourcePath(std::string("tests/fixtures/ofd/") + name));
  }
  return found;
}

// The whole document to PDF; the counters give its size beside the OFD's.
void BM_DocumentToPdf(benchmark::State& state, const std::string& path) {
  varnel::host::PlatformScope platform;
  std::shared_ptr<varnel::host::Document> document = Load(path);
  if (!document) {
    state.SkipWithError("the document does not load");
    return;
  }
  std::size_t bytes = 0;
  for (auto _ : state) {
    varnel::host::Conversion file =
        varnel::host::ConvertToPdf(*document, {}, varnel::host::DrawOptions());
    bytes = file.bytes.size();
    benchmark::DoNotOptimize(bytes);
  }
  const double ofd = double(document->package().bytes().size());
  state.counters["pdf_bytes"] = double(bytes);
  state.counters["ofd_bytes"] = ofd;
  state.counters["pdf_per_ofd"] = ofd > 0 ? double(bytes) / ofd : 0;
}

const bool kRegistered = [] {
  for (const std::string& path : Documents()) {
    const std::string name = path.substr(path.find_last_of('/') + 1);
    benchmark::RegisterBenchmark(("BM_DocumentToPdf/" + name).c_str(), BM_DocumentToPdf, path)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
