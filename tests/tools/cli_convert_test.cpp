// `varnel convert` and `varnel text` checked with tools nobody here wrote:
// poppler draws our PDF and reads its text and fonts, qpdf checks its
// structure, librsvg draws our SVG; each drawing is held against `varnel
// page` at the same resolution, region by region.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cli_process.h"
#include "platform/cca_dib.h"
#include "platform/ica_streamreader.h"
#include "support/fixtures.h"

namespace {

using clitest::Result;

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool HaveTool(const char* name) {
  return std::system((std::string("command -v ") + name + " > /dev/null 2>&1").c_str()) == 0;
}

// A scratch folder, removed with what it holds.
class Scratch {
 public:
  Scratch() {
    char name[] = "/tmp/varnel-convert-XXXXXX";
    path_ = ::mkdtemp(name) ? name : "";
  }
  ~Scratch() {
    if (!path_.empty()) std::system(("rm -rf '" + path_ + "'").c_str());
  }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::unique_ptr<CCA_Dib> LoadPng(const std::string& path) {
  std::string bytes = Slurp(path);
  if (bytes.empty()) return nullptr;
  ICA_StreamReader* reader = ICA_StreamReader::CreateMemoryStreamReader(
      reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), 0);
  std::unique_ptr<CCA_Dib> dib(CA_LoadBitmapFromStream(reader, 0, nullptr, nullptr, nullptr));
  reader->Release();
  if (dib && dib->GetFormat() != CA_DIB_ARGB32) dib.reset(dib->CloneConvert(CA_DIB_ARGB32));
  return dib;
}

// Grey level of a pixel over white.
int Grey(const CCA_Dib& dib, int x, int y) {
  const uint32_t p = dib.GetPixel(CCA_Point(x, y));
  const int a = p >> 24;
  const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
  const int grey = (r * 30 + g * 59 + b * 11) / 100;
  return (grey * a + 255 * (255 - a)) / 255;
}

// Summed grey levels of a drawing, for the sum of any box in four reads.
class GreySums {
 public:
  explicit GreySums(const CCA_Dib& dib)
      : width_(dib.GetWidth()), height_(dib.GetHeight()),
        sums_(std::size_t(width_ + 1) * (height_ + 1), 0) {
    for (int y = 0; y < height_; ++y) {
      long row = 0;
      for (int x = 0; x < width_; ++x) {
        row += Grey(dib, x, y);
        At(x + 1, y + 1) = At(x + 1, y) + row;
      }
    }
  }
  // Of [left, right) x [top, bottom), clamped to the drawing.
  long Box(int left, int top, int right, int bottom) const {
    left = std::max(0, std::min(left, width_));
    right = std::max(0, std::min(right, width_));
    top = std::max(0, std::min(top, height_));
    bottom = std::max(0, std::min(bottom, height_));
    return At(right, bottom) - At(left, bottom) - At(right, top) + At(left, top);
  }

 private:
  long& At(int x, int y) { return sums_[std::size_t(y) * (width_ + 1) + x]; }
  long At(int x, int y) const { return sums_[std::size_t(y) * (width_ + 1) + x]; }
  int width_;
  int height_;
  std::vector<long> sums_;
};

// Regions of about 3 mm whose mean grey differs by more than `tolerance`
// between two drawings of one page, however the other is moved by up to a
// pixel (readers place glyphs and edges on their own pixel grid): "x,y" of
// each, in mm. Sizes may differ by a pixel of rounding.
std::vector<std::string> DifferingRegions(const CCA_Dib& a, const CCA_Dib& b, int dpi,
                                          int tolerance) {
  std::vector<std::string> regions;
  if (std::abs(a.GetWidth() - b.GetWidth()) > 1 || std::abs(a.GetHeight() - b.GetHeight()) > 1) {
    regions.push_back("size " + std::to_string(a.GetWidth()) + "x" + std::to_string(a.GetHeight()) +
                      " against " + std::to_string(b.GetWidth()) + "x" +
                      std::to_string(b.GetHeight()));
    return regions;
  }
  // The last column and row are the page edge, which each rounds its own way.
  const int width = std::min(a.GetWidth(), b.GetWidth()) - 1;
  const int height = std::min(a.GetHeight(), b.GetHeight()) - 1;
  const GreySums sumsA(a);
  const GreySums sumsB(b);
  const int cell = std::max(4, dpi * 3 / 25);
  for (int top = 0; top + cell / 2 < height; top += cell) {
    for (int left = 0; left + cell / 2 < width; left += cell) {
      const int right = std::min(left + cell, width);
      const int bottom = std::min(top + cell, height);
      const long count = long(right - left) * (bottom - top);
      const long sumA = sumsA.Box(left, top, right, bottom);
      long best = -1;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const long difference =
              std::abs(sumA - sumsB.Box(left + dx, top + dy, right + dx, bottom + dy));
          if (best < 0 || difference < best) best = difference;
        }
      }
      if (best > long(tolerance) * count) {
        regions.push_back(std::to_string(left * 254 / dpi / 10) + "," +
                          std::to_string(top * 254 / dpi / 10) + " mm (" +
                          std::to_string(best / count) + ")");
      }
    }
  }
  return regions;
}

// Non-space characters and how often each comes.
std::map<std::string, int> Characters(const std::string& utf8) {
  std::map<std::string, int> counts;
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t length = 1;
    const unsigned char lead = utf8[i];
    if (lead >= 0xF0) length = 4;
    else if (lead >= 0xE0) length = 3;
    else if (lead >= 0xC0) length = 2;
    std::string ch = utf8.substr(i, length);
    i += length;
    if (ch == " " || ch == "\n" || ch == "\f" || ch == "\r" || ch == "\t" || ch == "\xE3\x80\x80") {
      continue;
    }
    ++counts[ch];
  }
  return counts;
}

int PageCount(const std::string& pdf) {
  Result info = clitest::Run({pdf}, "", "/usr/bin/pdfinfo");
  std::size_t at = info.out.find("Pages:");
  return at == std::string::npos ? 0 : std::atoi(info.out.c_str() + at + 6);
}

// The documents to convert: the committed fixtures that draw something of
// every kind, and every public sample when present.
std::vector<std::string> Documents() {
  std::vector<std::string> documents;
  for (const char* name : {"sealed-pages.ofd", "features.ofd", "a4-page.ofd", "glyph-indices.ofd",
                           "riding-seal.ofd", "page-annotations.ofd", "synthetic-styles.ofd",
                           "two-fonts-blocks.ofd", "stamp-annotation.ofd", "nested-blocks.ofd",
                           "unit-boxes.ofd", "amounts.ofd", "background-clip.ofd",
                           "unfilled-mark.ofd", "picture-alpha.ofd", "stamp-print.ofd"}) {
    documents.push_back(testsupport::SourcePath(std::string("tests/fixtures/ofd/") + name));
  }
  const std::string samples = testsupport::SamplesPath("documents");
  if (DIR* dir = samples.empty() ? nullptr : ::opendir(samples.c_str())) {
    std::vector<std::string> found;
    while (dirent* entry = ::readdir(dir)) {
      std::string name = entry->d_name;
      if (name.size() > 4 && name.substr(name.size() - 4) == ".ofd") found.push_back(samples + "/" + name);
    }
    ::closedir(dir);
    std::sort(found.begin(), found.end());
    documents.insert(documents.end(), found.begin(), found.end());
  }
  return documents;
}

class ConvertCheck : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"pdftoppm", "pdftotext", "pdffonts", "qpdf", "rsvg-convert"}) {
      if (!HaveTool(tool)) GTEST_SKIP() << tool << " is not installed (scripts/install-deps.sh)";
    }
  }
  Scratch scratch_;
};

TEST_F(ConvertCheck, EveryDocumentConvertsToAFileThatOthersReadAsWeDrawIt) {
  for (const std::string& document : Documents()) {
    SCOPED_TRACE(document);
    const std::string pdf = scratch_ / "doc.pdf";
    Result converted = clitest::Run({"convert", document, "-o", pdf});
    ASSERT_EQ(converted.code, 0) << converted.err;
    const std::string bytes = Slurp(pdf);
    // Two runs, the same bytes.
    ASSERT_EQ(clitest::Run({"convert", document, "-o", scratch_ / "again.pdf"}).code, 0);
    EXPECT_TRUE(bytes == Slurp(scratch_ / "again.pdf")) << "two runs differ";

    Result check = clitest::Run({"--check", pdf}, "", "/usr/bin/qpdf");
    EXPECT_EQ(check.code, 0) << check.out << check.err;

    // Every font embedded: the "emb" column of each font line says yes.
    Result fonts = clitest::Run({pdf}, "", "/usr/bin/pdffonts");
    ASSERT_EQ(fonts.code, 0) << fonts.err;
    std::size_t header = fonts.out.find("---\n");
    std::string lines = header == std::string::npos ? "" : fonts.out.substr(header + 4);
    for (std::size_t at = 0; at < lines.size();) {
      std::size_t end = lines.find('\n', at);
      std::string line = lines.substr(at, end - at);
      at = end == std::string::npos ? lines.size() : end + 1;
      // name type... emb sub uni object generation: "emb" is fifth from the end.
      std::vector<std::string> fields;
      for (std::size_t f = 0; f < line.size();) {
        std::size_t space = line.find(' ', f);
        if (space == std::string::npos) space = line.size();
        if (space > f) fields.push_back(line.substr(f, space - f));
        f = space + 1;
      }
      if (fields.size() >= 6) {
        EXPECT_EQ(fields[fields.size() - 5], "yes") << line;
      }
    }

    // The text poppler reads holds what varnel text reads, character for
    // character.
    Result ours = clitest::Run({"text", document});
    ASSERT_EQ(ours.code, 0) << ours.err;
    Result theirs = clitest::Run({pdf, "-"}, "", "/usr/bin/pdftotext");
    ASSERT_EQ(theirs.code, 0) << theirs.err;
    std::map<std::string, int> expected = Characters(ours.out);
    std::map<std::string, int> found = Characters(theirs.out);
    int total = 0;
    int missing = 0;
    std::string lost;
    for (const auto& [ch, count] : expected) {
      total += count;
      const int short_by = std::max(0, count - found[ch]);
      missing += short_by;
      if (short_by) lost += ch;
    }
    EXPECT_LE(missing * 100, total) << "lost: " << lost;

    // Poppler's drawing against ours, page by page, at two resolutions.
    const int pages = PageCount(pdf);
    ASSERT_GT(pages, 0);
    for (int dpi : {96, 150}) {
      SCOPED_TRACE(dpi);
      const std::string dpiText = std::to_string(dpi);
      ASSERT_EQ(clitest::Run({"-r", dpiText, "-png", pdf, scratch_ / "poppler"}, "",
                             "/usr/bin/pdftoppm")
                    .code,
                0);
      for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        const std::string ourPng = scratch_ / "ours.png";
        Result drawn = clitest::Run({"page", document, "--page", std::to_string(page), "--dpi",
                                     dpiText, "-o", ourPng});
        ASSERT_EQ(drawn.code, 0) << drawn.err;
        // pdftoppm numbers its files with as many digits as the last page has.
        std::string number = std::to_string(page);
        number.insert(0, std::to_string(pages).size() - number.size(), '0');
        std::unique_ptr<CCA_Dib> a = LoadPng(ourPng);
        std::unique_ptr<CCA_Dib> b = LoadPng(scratch_ / ("poppler-" + number + ".png"));
        ASSERT_TRUE(a && b);
        std::vector<std::string> regions = DifferingRegions(*a, *b, dpi, 24);
        EXPECT_TRUE(regions.empty()) << regions.size() << " regions differ, first "
                                     << regions.front();
      }
    }
  }
}

TEST_F(ConvertCheck, SvgPagesDrawAsThePageDoes) {
  for (const std::string& document : Documents()) {
    SCOPED_TRACE(document);
    Result converted =
        clitest::Run({"convert", document, "--pages", "1", "-o", scratch_ / "page.svg"});
    ASSERT_EQ(converted.code, 0) << converted.err;
    Result drawn = clitest::Run({"-d", "96", "-p", "96", "-b", "white", "-o",
                                 scratch_ / "theirs.png", scratch_ / "page.svg"},
                                "", "/usr/bin/rsvg-convert");
    ASSERT_EQ(drawn.code, 0) << drawn.err;
    ASSERT_EQ(clitest::Run({"page", document, "--dpi", "96", "-o", scratch_ / "ours.png"}).code, 0);
    std::unique_ptr<CCA_Dib> a = LoadPng(scratch_ / "ours.png");
    std::unique_ptr<CCA_Dib> b = LoadPng(scratch_ / "theirs.png");
    ASSERT_TRUE(a && b);
    std::vector<std::string> regions = DifferingRegions(*a, *b, 96, 24);
    EXPECT_TRUE(regions.empty()) << regions.size() << " regions differ, first " << regions.front();

    // Its text elements hold the page's text.
    const std::string svg = Slurp(scratch_ / "page.svg");
    std::string layer;
    for (std::size_t at = svg.find("<text "); at != std::string::npos;
         at = svg.find("<text ", at + 1)) {
      const std::size_t open = svg.find('>', at);
      const std::size_t close = svg.find("</text>", open);
      if (open == std::string::npos || close == std::string::npos) break;
      layer += svg.substr(open + 1, close - open - 1);
    }
    for (const char* entity : {"&amp;", "&lt;", "&gt;"}) {
      const std::string plain = entity[1] == 'a' ? "&" : entity[1] == 'l' ? "<" : ">";
      for (std::size_t at; (at = layer.find(entity)) != std::string::npos;) {
        layer.replace(at, std::strlen(entity), plain);
      }
    }
    Result text = clitest::Run({"text", document, "--pages", "1"});
    ASSERT_EQ(text.code, 0) << text.err;
    std::map<std::string, int> expected = Characters(text.out);
    std::map<std::string, int> found = Characters(layer);
    int total = 0;
    int missing = 0;
    for (const auto& [ch, count] : expected) {
      total += count;
      missing += std::max(0, count - found[ch]);
    }
    EXPECT_LE(missing * 100, total) << layer;
  }
}

}  // namespace
