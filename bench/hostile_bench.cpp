// The XML pre-scan beside the parse it guards, a real page loaded whole, and
// the refusal of a 200 KB package whose page inflates to 200 MB of <x/>
// (goal: well under 2 s and 512 MiB).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ofd/ofd_xmlbudget.h"
#include "ofd/ofd_xmlpart.h"
#include "platform/cca_font.h"
#include "platform/cofd_document.h"
#include "platform/cofd_package.h"
#include "platform/cofd_page.h"
#include "platform/ica_streamreader.h"

namespace {

// A non-empty VARNEL_SOURCE_DIR takes the place of the built-in root. A file that cannot be opened
// gives an empty vector rather than an error, so the failure first shows when the bytes are
// loaded.
std::vector<unsigned char> ReadSource(const std::string& relative) {
  const char* env = std::getenv("VARNEL_SOURCE_DIR");
  std::string root = env && *env ? env : VARNEL_DEFAULT_SOURCE_DIR;
  std::ifstream in(root + "/" + relative, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// Package, first document, first page parsed; true when all of it loaded.
bool LoadPage(const std::vector<unsigned char>& bytes) {
  COFD_Package package;
  ICA_StreamReader* reader =
      ICA_StreamReader::CreateMemoryStreamReader(bytes.data(), bytes.size(), 0);
  bool parsed = false;
  // The order matters: the first document is asked for once LoadFromStream has returned 0, and a
  // null reader stops the chain before it is used.
  if (reader && package.LoadFromStream(reader, 1) == 0 && package.GetDocument(0)) {
    // Declared ahead of the page and inside this block, so that the page is destroyed first, then
    // the document, and both are gone before ClosePackage runs.
    std::unique_ptr<COFD_Document> document(new COFD_Document);
    if (document->LoadDocument(&package, package.GetDocument(0), -1) == 0) {
      package.AddRef();
      std::unique_ptr<COFD_Page> page(document->LoadPage(0, 1));
      parsed = page && page->ParseContents();
    }
  }
  package.ClosePackage();
  return parsed;
}

// On Linux ru_maxrss is in KiB, so dividing by 1024 gives MiB. It is the high-water mark of the
// whole process and does not fall again, so benchmarks run earlier in the same process count too;
// run one alone to get its own figure.
void PeakMemory(benchmark::State& state) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024;
}

// The A4 fixture's page part, repeated to some 1 MB.
std::string BigContent() {
  std::string objects;
  for (int i = 0; i < 4000; ++i) {
    // IDs run from 10 to 4009, clear of the layer's ID 2. Three elements per object make 12000,
    // and Page, Content and Layer bring the total to 12003, nested five deep.
    objects += "<ofd:PathObject ID=\"" + std::to_string(i + 10) +
               "\" Boundary=\"25 40 160 0.5\" LineWidth=\"0.3\"><ofd:StrokeColor Value=\"0 0 "
               "0\"/><ofd:AbbreviatedData>M 0 0.25 L 160 0.25</ofd:AbbreviatedData>"
               "</ofd:PathObject>\n";
  }
  return "<ofd:Page xmlns:ofd=\"http://www.ofdspec.org/2016\"><ofd:Content><ofd:Layer ID=\"2\">" +
         objects + "</ofd:Layer></ofd:Content></ofd:Page>";
}

void BM_XmlScan(benchmark::State& state) {
  const std::string xml = BigContent();
  for (auto _ : state) {
    // Made inside the loop so that a pass does not start from the state the previous one left.
    OFD_XmlScan scan;
    scan.Feed(reinterpret_cast<const unsigned char*>(xml.data()), xml.size());
    benchmark::DoNotOptimize(scan.EstimatedBytes());
  }
  // Counted in bytes of the same BigContent text as BM_XmlParse, so the two throughputs can be
  // compared directly.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(BM_XmlScan)->Unit(benchmark::kMicrosecond);

void BM_XmlParse(benchmark::State& state) {
  const std::string xml = BigContent();
  const OFD_XmlLimits limits{OFD_MAX_XML_DEPTH, OFD_MAX_XML_ELEMENTS, nullptr};
  for (auto _ : state) {
    std::string error;
    // The text is copied into a new vector inside the timed loop, so the figure includes that
    // allocation and copy, as well as freeing the parsed part at the end of the pass.
    auto part = OFD_XmlPart::Parse(std::vector<unsigned char>(xml.begin(), xml.end()), limits,
                                   error);
    benchmark::DoNotOptimize(part.get());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(BM_XmlParse)->Unit(benchmark::kMicrosecond);

void BM_LoadA4Page(benchmark::State& state) {
  // The context is set up and torn down outside the loop; a pass times opening the package,
  // loading the document, parsing the page and freeing them.
  CCA_Context::Create();
  const std::vector<unsigned char> bytes = ReadSource("tests/fixtures/ofd/a4-page.ofd");
  for (auto _ : state) {
    if (!LoadPage(bytes)) state.SkipWithError("a4-page.ofd does not load");
  }
  CCA_Context::Destroy();
}
BENCHMARK(BM_LoadA4Page)->Unit(benchmark::kMillisecond);

// tree-amplification.ofd as the hostile fixtures' generator writes it:
//   /usr/bin/python3 tests/fixtures/hostile/make_hostile.py --big DIR
// and VARNEL_HOSTILE_DIR=DIR.
void BM_RefuseTreeAmplification(benchmark::State& state) {
  const char* folder = std::getenv("VARNEL_HOSTILE_DIR");
  std::vector<unsigned char> bytes;
  if (folder && *folder) {
    std::ifstream in(std::string(folder) + "/tree-amplification.ofd", std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // One test covers an unset or empty variable, a file that cannot be opened and an empty file.
  if (bytes.empty()) {
    state.SkipWithError("set VARNEL_HOSTILE_DIR to the folder of make_hostile.py --big");
    return;
  }
  state.counters["package_KiB"] = static_cast<double>(bytes.size()) / 1024;
  for (auto _ : state) {
    // The sense is reversed from BM_LoadA4Page: false is the wanted result here, and a page that
    // loads is reported as an error.
    if (LoadPage(bytes)) state.SkipWithError("the page was not refused");
  }
  // Read after the loop so that the peak includes the loads just made.
  PeakMemory(state);
}
BENCHMARK(BM_RefuseTreeAmplification)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
