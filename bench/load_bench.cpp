// A page's content loaded (the page read from an open document, its content
// parsed into units) against the floor under it: the page's XML inflated
// from the same package by libzip and parsed by pugixml, nothing more. The
// ratio of the two is the loading's overhead.
// The big pages come from the hostile fixtures' generator:
//   /usr/bin/python3 tests/fixtures/hostile/make_hostile.py --big DIR
// and VARNEL_HOSTILE_DIR=DIR; the invoice is a committed fixture.
#include <benchmark/benchmark.h>
#include <zip.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "platform/cca_font.h"
#include "platform/cofd_document.h"
#include "platform/cofd_package.h"
#include "platform/cofd_page.h"
#include "platform/ica_streamreader.h"

namespace {

struct PageCase {
  const char* name;
  const char* file;  // in VARNEL_HOSTILE_DIR when `hostile`, else in the sources
  bool hostile;
  const char* contentPart;
};
const PageCase kPages[] = {
    {"10^5 paths", "paths-100000.ofd", true, "Doc_0/Pages/Page_0/Content.xml"},
    {"10^5 text objects", "texts-100000.ofd", true, "Doc_0/Pages/Page_0/Content.xml"},
    {"invoice", "tests/fixtures/sign/signed-invoice.ofd", false, "Doc_0/Pages/Page_0/Content.xml"},
};

std::vector<unsigned char> ReadCase(const PageCase& page) {
  std::string path;
  if (page.hostile) {
    const char* folder = std::getenv("VARNEL_HOSTILE_DIR");
    if (!folder || !*folder) return {};
    path = std::string(folder) + "/" + page.file;
  } else {
    const char* env = std::getenv("VARNEL_SOURCE_DIR");
    path = std::string(env && *env ? env : VARNEL_DEFAULT_SOURCE_DIR) + "/" + page.file;
  }
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// Ours: the package and document opened once; each round loads the first
// page and parses its content into units.
class OpenDocument {
 public:
  explicit OpenDocument(const std::vector<unsigned char>& bytes) {
    ICA_StreamReader* reader =
        ICA_StreamReader::CreateMemoryStreamReader(bytes.data(), bytes.size(), 0);
    if (!reader || package_.LoadFromStream(reader, 1) != 0 || !package_.GetDocument(0)) return;
    document_.reset(new COFD_Document);
    if (document_->LoadDocument(&package_, package_.GetDocument(0), -1) != 0) {
      document_.reset();
      return;
    }
    package_.AddRef();
  }
  ~OpenDocument() {
    document_.reset();
    package_.ClosePackage();
  }
  bool LoadPage() {
    if (!document_) return false;
    std::unique_ptr<COFD_Page> page(document_->LoadPage(0, 1));
    return page && page->ParseContents();
  }

 private:
  COFD_Package package_;
  std::unique_ptr<COFD_Document> document_;
};

// The floor: libzip opens the package once; each round inflates the content
// part, which pugixml parses in place with the flags the OFD reader uses.
class OpenArchive {
 public:
  explicit OpenArchive(const std::vector<unsigned char>& bytes) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    archive_ = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (!archive_ && source) zip_source_free(source);
    zip_error_fini(&error);
  }
  ~OpenArchive() {
    if (archive_) zip_close(archive_);
  }
  bool InflateAndParse(const char* part) {
    zip_stat_t stat;
    zip_file_t* file = nullptr;
    if (!archive_ || zip_stat(archive_, part, 0, &stat) != 0 ||
        !(file = zip_fopen(archive_, part, 0))) {
      return false;
    }
    std::vector<unsigned char> xml(stat.size);
    bool parsed = false;
    if (zip_fread(file, xml.data(), xml.size()) == zip_int64_t(xml.size())) {
      pugi::xml_document document;
      parsed = document.load_buffer_inplace(xml.data(), xml.size(),
                                            pugi::parse_default | pugi::parse_ws_pcdata_single);
      benchmark::DoNotOptimize(document.first_child());
    }
    zip_fclose(file);
    return parsed;
  }

 private:
  zip_t* archive_ = nullptr;
};

// Each round loads the page our way and then the floor's way, timing each,
// so that both see the same moment of a shared machine: the counters give
// both times per round and their ratio (x_floor, the goal being 1.5 at most).
void BM_LoadPageContent(benchmark::State& state) {
  const PageCase& page = kPages[state.range(0)];
  state.SetLabel(page.name);
  const std::vector<unsigned char> bytes = ReadCase(page);
  if (bytes.empty()) {
    state.SkipWithError("no such file (VARNEL_HOSTILE_DIR: make_hostile.py --big DIR)");
    return;
  }
  CCA_Context::Create();
  {
    OpenDocument document(bytes);
    OpenArchive archive(bytes);
    std::vector<double> ours;
    std::vector<double> floor;
    for (auto _ : state) {
      const auto start = std::chrono::steady_clock::now();
      const bool loaded = document.LoadPage();
      const auto middle = std::chrono::steady_clock::now();
      const bool parsed = archive.InflateAndParse(page.contentPart);
      const auto end = std::chrono::steady_clock::now();
      if (!loaded || !parsed) {
        state.SkipWithError("the page did not load");
        break;
      }
      ours.push_back(std::chrono::duration<double, std::milli>(middle - start).count());
      floor.push_back(std::chrono::duration<double, std::milli>(end - middle).count());
    }
    if (!ours.empty()) {
      // Medians: a round that another process interrupted counts once.
      std::sort(ours.begin(), ours.end());
      std::sort(floor.begin(), floor.end());
      const double oursMs = ours[ours.size() / 2];
      const double floorMs = floor[floor.size() / 2];
      state.counters["ours_ms"] = oursMs;
      state.counters["floor_ms"] = floorMs;
      state.counters["x_floor"] = floorMs > 0 ? oursMs / floorMs : 0;
    }
  }
  CCA_Context::Destroy();
}
BENCHMARK(BM_LoadPageContent)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
