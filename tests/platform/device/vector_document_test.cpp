// The vector device's files read back by tools nobody here wrote: pdfinfo,
// pdfimages, pdftotext and qpdf.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "font/ca_font_internal.h"
#include "platform/ca_vectordevice.h"
#include "platform/cca_dib.h"
#include "platform/cca_font.h"
#include "support/fixtures.h"

namespace {

bool HaveTools() {
  return std::system("command -v pdfinfo pdfimages pdftotext qpdf > /dev/null 2>&1") == 0;
}

// A scratch PDF file and what a tool prints of it.
class PdfFile {
 public:
  explicit PdfFile(const std::vector<unsigned char>& bytes) {
    // An array and not a pointer to a literal, because mkstemp writes the unique name over the X's
    // in place; path_ is therefore copied only after the call.
    char name[] = "/tmp/varnel-vector-XXXXXX";
    const int fd = ::mkstemp(name);
    path_ = name;
    if (fd >= 0) {
      if (::write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size())) path_.clear();
      ::close(fd);
    }
  }
  ~PdfFile() { std::remove(path_.c_str()); }
  // Standard output of `TOOL FILE AFTER`; `status` its exit status.
  std::string Run(const std::string& tool, int* status = nullptr,
                  const std::string& after = "") const {
    std::string out;
    // `tool` may carry options of its own and `after` goes in unquoted, so it can hold further
    // arguments. Error output is merged in, so a tool's complaint ends up in the text that a
    // failed check prints.
    FILE* pipe = ::popen((tool + " '" + path_ + "' " + after + " 2>&1").c_str(), "r");
    // `status` is left untouched here, so a caller has to start it at a value that does not mean
    // success.
    if (!pipe) return out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    // pclose waits for the tool and returns a wait status, from which WEXITSTATUS takes the exit
    // code. The pipe has been read to its end by then, so the tool is not cut off while writing.
    const int code = ::pclose(pipe);
    if (status) *status = WEXITSTATUS(code);
    return out;
  }

 private:
  std::string path_;
};

// The left half is the given colour, the right half almost black with the row number in blue. Two
// calls with the same colour give equal pixels in separate bitmaps; two colours differ in the left
// half only.
std::unique_ptr<CCA_Dib> Picture(uint32_t color) {
  std::unique_ptr<CCA_Dib> dib(CCA_Dib::Create(8, 6, CA_DIB_ARGB32));
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 8; ++x) dib->SetPixel(CCA_Point(x, y), x < 4 ? color : 0xFF000000u | y);
  }
  return dib;
}

class VectorDocument : public testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, so a machine without the tools reports
    // these tests as skipped and not as failed.
    if (!HaveTools()) GTEST_SKIP() << "poppler-utils and qpdf are not installed";
  }
};

TEST_F(VectorDocument, PagesKeepTheirSizesAndEachPictureIsHeldOnce) {
  std::unique_ptr<CCA_VectorDocument> file(CCA_VectorDocument::Create(CA_VectorFormat::kPdf, 300));
  ASSERT_TRUE(file);
  std::unique_ptr<CCA_Dib> picture = Picture(0xFFCC2020u);
  // The same pixels again in a bitmap of their own: still the one picture.
  std::unique_ptr<CCA_Dib> copy = Picture(0xFFCC2020u);
  std::unique_ptr<CCA_Dib> other = Picture(0xFF2020CCu);
  const struct {
    float width, height;
  } pages[] = {{210, 297}, {100, 50}};
  for (const auto& page : pages) {
    ICA_Device* device = file->BeginPage(page.width, page.height);
    ASSERT_NE(device, nullptr);
    // Twice on one page, over and multiplied.
    EXPECT_TRUE(device->DrawImage(picture.get(), CCA_Matrix(200, 0, 0, 150, 10, 10), 1,
                                  CA_BLEND_NORMAL));
    // Another bitmap object, opacity and blend mode, yet the same pixels: sharing has to go by
    // content, and none of these may cause a second stored picture.
    EXPECT_TRUE(device->DrawImage(copy.get(), CCA_Matrix(200, 0, 0, 150, 300, 10), 0.5f,
                                  CA_BLEND_MULTIPLY));
    EXPECT_TRUE(device->DrawImage(other.get(), CCA_Matrix(20, 0, 0, 15, 30, 300), 1,
                                  CA_BLEND_NORMAL));
    ASSERT_TRUE(file->EndPage());
  }
  std::vector<unsigned char> bytes;
  ASSERT_TRUE(file->Finish(bytes));
  PdfFile pdf(bytes);

  const std::string sizes = pdf.Run("pdfinfo -f 1 -l 2");
  // Pages are given in millimetres and a PDF point is 1/72 inch: 210 * 72 / 25.4 = 595.276 and 100
  // * 72 / 25.4 = 283.465. The 300 passed to Create must not show in these sizes.
  EXPECT_NE(sizes.find("Page    1 size:  595.276 x 841.89 pts"), std::string::npos) << sizes;
  EXPECT_NE(sizes.find("Page    2 size:  283.465 x 141.732 pts"), std::string::npos) << sizes;
  // Object IDs of the pictures pdfimages lists: two pictures, whatever the
  // number of times they are drawn.
  const std::string images = pdf.Run("pdfimages -list");
  std::vector<std::string> ids;
  // The rows start after the dashed rule under the headings. If there is no rule, `at` becomes the
  // length of the text, the loop does not run and the count of ids fails the test.
  std::size_t at = images.find("---\n");
  for (at = at == std::string::npos ? images.size() : at + 4; at < images.size();) {
    const std::size_t end = images.find('\n', at);
    const std::string line = images.substr(at, end - at);
    at = end == std::string::npos ? images.size() : end + 1;
    // pdfimages lists soft masks as rows of their own with the type smask; these are not pictures
    // and must not be counted.
    if (line.find(" image ") == std::string::npos) continue;
    char id[32] = {};
    // page num type width height color comp bpc enc interp object ...
    if (std::sscanf(line.c_str(), "%*d %*d %*s %*d %*d %*s %*d %*d %*s %*s %31s", id) == 1) {
      if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    }
  }
  EXPECT_EQ(ids.size(), 2u) << images;
  // A picture drawn twice on a page is listed once among its resources.
  int status = -1;
  // qpdf exits with 0 only when it has neither errors nor warnings to report, so this is stricter
  // than being able to open the file.
  const std::string check = pdf.Run("qpdf --check", &status);
  EXPECT_EQ(status, 0) << check;
}

TEST_F(VectorDocument, MetadataComesFromTheDocumentAndNeverFromTheClock) {
  for (bool dated : {true, false}) {
    SCOPED_TRACE(dated);
    std::unique_ptr<CCA_VectorDocument> file(
        CCA_VectorDocument::Create(CA_VectorFormat::kPdf, 96));
    CA_VectorMetadata metadata;
    metadata.title = "电子发票";
    metadata.author = "Varnel";
    if (dated) metadata.creationDate = "2020-02-20T08:30:00";
    file->SetMetadata(metadata);
    std::vector<CA_OutlineEntry> outline(2);
    outline[0].title = "第一页";
    outline[0].page = 0;
    outline[1].title = "past the end";
    outline[1].parent = 0;
    // The document has a single page, so this target does not exist. The entry must still keep its
    // title in the outline, below its parent, entry 0.
    outline[1].page = 7;
    file->SetOutline(outline);
    ASSERT_NE(file->BeginPage(100, 100), nullptr);
    std::vector<unsigned char> bytes;
    // The page is still open, as EndPage was not called; Finish has to cope with that.
    ASSERT_TRUE(file->Finish(bytes));
    PdfFile pdf(bytes);
    const std::string info = pdf.Run("pdfinfo");
    EXPECT_NE(info.find("Title:           电子发票"), std::string::npos) << info;
    EXPECT_NE(info.find("Author:          Varnel"), std::string::npos) << info;
    // The date must be present exactly when it was given. The check below goes further for the
    // undated file: no creation date of any value may appear.
    EXPECT_EQ(info.find("CreationDate:    Thu Feb 20 08:30:00 2020") != std::string::npos, dated)
        << info;
    if (!dated) {
      EXPECT_EQ(info.find("CreationDate"), std::string::npos) << info;
    }
    const std::string outlines = pdf.Run("qpdf --json --json-key=outlines");
    EXPECT_NE(outlines.find("\"title\": \"第一页\""), std::string::npos) << outlines;
    // Pages count from 0 in CA_OutlineEntry and from 1 in qpdf's output, so page 0 is expected as
    // 1.
    EXPECT_NE(outlines.find("\"destpageposfrom1\": 1"), std::string::npos) << outlines;
    EXPECT_NE(outlines.find("\"title\": \"past the end\""), std::string::npos) << outlines;
  }
}

// Documents write months, days and hours without a leading zero too
// ("2016-3-23"); cairo reads fixed columns, so these came out as other dates.
TEST_F(VectorDocument, DatesWrittenWithoutLeadingZerosKeepTheirDay) {
  // In "2016-3-23" the two columns of the month hold "3-" and the day sits one place too far left;
  // "2016-12-5" is one digit short in the day, and "T8:30:00" in the hour. A date without a time
  // is shown as midnight.
  const struct {
    const char* written;
    const char* shown;  // by pdfinfo
  } cases[] = {
      {"2016-3-23", "Wed Mar 23 00:00:00 2016"},
      {"2016-03-23", "Wed Mar 23 00:00:00 2016"},
      {"2016-12-5", "Mon Dec  5 00:00:00 2016"},
      {"2020-2-20T8:30:00", "Thu Feb 20 08:30:00 2020"},
      {"2020-02-20T08:05:09", "Thu Feb 20 08:05:09 2020"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    std::unique_ptr<CCA_VectorDocument> file(
        CCA_VectorDocument::Create(CA_VectorFormat::kPdf, 96));
    CA_VectorMetadata metadata;
    metadata.creationDate = c.written;
    metadata.modDate = c.written;
    file->SetMetadata(metadata);
    ASSERT_NE(file->BeginPage(100, 100), nullptr);
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(file->Finish(bytes));
    // The temporary PdfFile lives until the end of this statement, so its file is still there
    // while pdfinfo reads it.
    const std::string info = PdfFile(bytes).Run("pdfinfo");
    EXPECT_NE(info.find(std::string("CreationDate:    ") + c.shown), std::string::npos) << info;
    EXPECT_NE(info.find(std::string("ModDate:         ") + c.shown), std::string::npos) << info;
  }
}

TEST_F(VectorDocument, GlyphsCarryTheTextTheyStandFor) {
  std::unique_ptr<CCA_Font> font(CA_CreateFontFromFile(
      testsupport::SourcePath("tests/fixtures/fonts/VarnelTest.ttf").c_str()));
  ASSERT_TRUE(font);
  std::unique_ptr<CCA_VectorDocument> file(CCA_VectorDocument::Create(CA_VectorFormat::kPdf, 72));
  ICA_Device* device = file->BeginPage(100, 40);
  ASSERT_NE(device, nullptr);
  const CCA_Matrix at(1, 0, 0, 1, 20, 60);
  const CA_WCHAR codes[] = {u'A', u'B'};
  // Two glyphs standing for three characters, then a run of plain text.
  const CA_WCHAR text[] = {u'x', u'y', u'z'};
  // `codes` is what gets drawn and `text` what a reader should extract. With two against three
  // there is no pairing one to one, so the run has to be mapped as a whole, and "xyz" must come
  // out instead of "AB".
  CA_TextRun run;
  run.codes = codes;
  run.count = 2;
  run.text = text;
  run.textCount = 3;
  run.font = font.get();
  run.size = 20;
  run.matrix = &at;
  EXPECT_EQ(device->DrawTextRun(run), 1);
  const CCA_Matrix below(1, 0, 0, 1, 20, 100);
  const CA_WCHAR plain[] = {u'中', u'国'};
  EXPECT_EQ(device->DrawText(plain, 2, font.get(), 20, &below, 0xFF000000u), 1);
  std::vector<unsigned char> bytes;
  ASSERT_TRUE(file->Finish(bytes));
  PdfFile pdf(bytes);
  // The "-" after the file name sends the text to standard output; without it pdftotext would
  // write a file of its own.
  const std::string text_out = pdf.Run("pdftotext -raw", nullptr, "-");
  EXPECT_NE(text_out.find("xyz"), std::string::npos) << text_out;
  EXPECT_NE(text_out.find("中国"), std::string::npos) << text_out;
  const std::string fonts = pdf.Run("pdffonts");
  // An embedded subset has a tag in front of its font name, so the name is searched for and not
  // compared whole.
  EXPECT_NE(fonts.find("VarnelTest"), std::string::npos) << fonts;
}

// Each text element of an SVG is placed by its transform, so its first
// character sits at the element's own origin however far the line before it
// lay (a line once began where the one before it ended).
TEST_F(VectorDocument, SvgTextLinesStartAtTheirOwnPlace) {
  std::unique_ptr<CCA_Font> font(CA_CreateFontFromFile(
      testsupport::SourcePath("tests/fixtures/fonts/VarnelTest.ttf").c_str()));
  ASSERT_TRUE(font);
  std::unique_ptr<CCA_VectorDocument> file(CCA_VectorDocument::Create(CA_VectorFormat::kSvg, 72));
  ICA_Device* device = file->BeginPage(100, 60);
  ASSERT_NE(device, nullptr);
  const CA_WCHAR plain[] = {u'A', u'B'};
  // The starts lie to the right and to the left of one another, so a position carried over from
  // the line before would show up as an x other than 0.
  const CCA_Matrix lines[] = {{1, 0, 0, 1, 20, 40}, {1, 0, 0, 1, 90, 100}, {1, 0, 0, 1, 5, 150}};
  for (const CCA_Matrix& at : lines) {
    EXPECT_EQ(device->DrawText(plain, 2, font.get(), 20, &at, 0xFF000000u), 1);
  }
  std::vector<unsigned char> bytes;
  ASSERT_TRUE(file->Finish(bytes));
  const std::string svg(bytes.begin(), bytes.end());
  int elements = 0;
  for (std::size_t at = svg.find("<text "); at != std::string::npos;
       at = svg.find("<text ", at + 1)) {
    ++elements;
    const std::size_t x = svg.find(" x=\"", at);
    ASSERT_NE(x, std::string::npos);
    // Skips the four characters of ` x="`. The attribute lists one position per character, so with
    // two characters a space follows the first; comparing "0 " therefore also rejects values such
    // as 0.5.
    EXPECT_EQ(svg.compare(x + 4, 2, "0 "), 0) << svg.substr(at, svg.find('>', at) - at);
  }
  // Guards the loop above, which would pass without checking anything if no text element were
  // found.
  EXPECT_EQ(elements, 3) << svg;
}

TEST(VectorDocumentUse, RefusesWhatAFileCannotHold) {
  EXPECT_EQ(CCA_VectorDocument::Create(CA_VectorFormat::kPdf, 0), nullptr);
  EXPECT_EQ(CCA_VectorDocument::Create(CA_VectorFormat::kPdf, 9000), nullptr);
  std::unique_ptr<CCA_VectorDocument> svg(CCA_VectorDocument::Create(CA_VectorFormat::kSvg, 96));
  EXPECT_EQ(svg->BeginPage(0, 10), nullptr);
  EXPECT_EQ(svg->BeginPage(10, std::numeric_limits<float>::infinity()), nullptr);
  // Succeeds after two refused sizes, so a refusal must not use up the one page an SVG has.
  ASSERT_NE(svg->BeginPage(10, 10), nullptr);
  EXPECT_EQ(svg->BeginPage(10, 10), nullptr);  // an SVG holds one page
  std::vector<unsigned char> bytes;
  EXPECT_TRUE(svg->Finish(bytes));
  // Finish works once; after it the document takes neither another Finish nor a new page.
  EXPECT_FALSE(svg->Finish(bytes));
  EXPECT_EQ(svg->BeginPage(10, 10), nullptr);
  std::unique_ptr<CCA_VectorDocument> empty(CCA_VectorDocument::Create(CA_VectorFormat::kPdf));
  // No page was ever begun, and a document without pages cannot be finished.
  EXPECT_FALSE(empty->Finish(bytes));
}

}  // namespace
