// Pages whose box does not start at 0, 0: bookmarks of a converted document
// lead to the point they name (read back by qpdf), and the page's text is
// placed from the page's corner, as its picture and PDF page are.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "support/zip_writer.h"
#include "varnel/host.h"
#include "varnel/host_convert.h"

namespace {

// Builds a one-page OFD package in memory, with the page box as a parameter, and checks that
// positions come out relative to that box's corner. One test converts the package to PDF, has the
// qpdf program list the outlines and parses the bookmark's destination from that JSON. The other
// reads characters and lines straight from the loaded document. Both run the same three boxes: one
// from 0 0, one with a negative corner and one with a positive corner.
const char kNs[] = "xmlns:ofd=\"http://www.ofdspec.org/2016\"";

// The parts refer to each other by path and ID: OFD.xml names Doc_0/Document.xml, the bookmark
// there targets page 1, and font 3 in PublicRes.xml is the one a text object passed in objects can
// use. box is "x y width height" in millimetres; both arguments go into the XML unescaped.
std::vector<unsigned char> OutlinedPackage(const std::string& box,
                                           const std::string& objects = "") {
  testsupport::ZipWriter zip;
  zip.Add("OFD.xml", std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ofd:OFD ") + kNs +
                         " Version=\"1.0\" DocType=\"OFD\"><ofd:DocBody><ofd:DocInfo><ofd:DocID>"
                         "1</ofd:DocID></ofd:DocInfo><ofd:DocRoot>Doc_0/Document.xml"
                         "</ofd:DocRoot></ofd:DocBody></ofd:OFD>");
  zip.Add("Doc_0/Document.xml",
          std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ofd:Document ") + kNs +
              "><ofd:CommonData><ofd:MaxUnitID>10</ofd:MaxUnitID><ofd:PageArea><ofd:PhysicalBox>" +
              box +
              "</ofd:PhysicalBox></ofd:PageArea><ofd:PublicRes>PublicRes.xml</ofd:PublicRes>"
              "</ofd:CommonData><ofd:Pages><ofd:Page ID=\"1\" "
              "BaseLoc=\"Pages/Page_0/Content.xml\"/></ofd:Pages><ofd:Outlines><ofd:OutlineElem "
              "Title=\"here\"><ofd:Actions><ofd:Action Event=\"CLICK\"><ofd:Goto><ofd:Dest "
              "Type=\"XYZ\" PageID=\"1\" Left=\"10\" Top=\"50\"/></ofd:Goto></ofd:Action>"
              "</ofd:Actions></ofd:OutlineElem></ofd:Outlines></ofd:Document>");
  zip.Add("Doc_0/PublicRes.xml",
          std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ofd:Res ") + kNs +
              "><ofd:Fonts><ofd:Font ID=\"3\" FontName=\"宋体\" FamilyName=\"宋体\"/></ofd:Fonts>"
              "</ofd:Res>");
  zip.Add("Doc_0/Pages/Page_0/Content.xml",
          std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ofd:Page ") + kNs +
              "><ofd:Content><ofd:Layer ID=\"2\">" + objects +
              "</ofd:Layer></ofd:Content></ofd:Page>");
  return zip.Finish();
}

// Hands the bytes to qpdf through a temporary file, removed again on every path once it exists. No
// file, an incomplete write or no pipe all give an empty string, on which DestinationOf then
// returns false.
std::string OutlinesOf(const std::vector<unsigned char>& pdf) {
  // A writable array, because mkstemp replaces the X's in place with the name it created.
  char name[] = "/tmp/varnel-outline-XXXXXX";
  const int fd = ::mkstemp(name);
  if (fd < 0) return "";
  const bool written = ::write(fd, pdf.data(), pdf.size()) == ssize_t(pdf.size());
  ::close(fd);
  std::string out;
  if (written) {
    if (FILE* pipe = ::popen(("qpdf --json --json-key=outlines " + std::string(name)).c_str(), "r")) {
      char buffer[4096];
      for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
      ::pclose(pipe);
    }
  }
  ::unlink(name);
  return out;
}

// The first "dest" array's x and y, in points from the page's lower left.
bool DestinationOf(const std::string& outlines, double& x, double& y) {
  // The 7 steps over the searched text itself, quotes and comma included. A space in the sscanf
  // format matches any run of whitespace, so the numbers may stand on separate lines; a null in
  // place of a number gives false.
  const std::size_t at = outlines.find("\"/XYZ\",");
  return at != std::string::npos &&
         std::sscanf(outlines.c_str() + at + 7, " %lf , %lf", &x, &y) == 2;
}

TEST(PageCorner, BookmarksLeadToTheirPointWhereverThePageBoxStarts) {
  if (std::system("command -v qpdf > /dev/null 2>&1") != 0) GTEST_SKIP() << "qpdf is missing";
  varnel::host::PlatformScope platform;
  const double pt = 72 / 25.4;
  // PDF measures y upwards, so the expected y is the box height less the distance from the top.
  // For the box -50 -50 150 150, x is 10 + 50 = 60 mm, the distance from the top is 50 + 50 = 100
  // mm and y is 50 mm, about 141.73 points. In the last case x is 10 - 20 = -10: a point left of
  // the page keeps its negative value.
  const struct {
    const char* box;
    double x, y;  // the point Left 10, Top 50 in the file's page, points
  } cases[] = {
      {"0 0 150 150", 10 * pt, (150 - 50) * pt},
      {"-50 -50 150 150", 60 * pt, (150 - 100) * pt},
      {"20 30 100 100", -10 * pt, (100 - 20) * pt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    varnel::host::Error error;
    std::shared_ptr<varnel::host::Package> package =
        varnel::host::Package::FromBytes(OutlinedPackage(c.box), "outlined.ofd", error);
    ASSERT_NE(package, nullptr) << error.message;
    std::shared_ptr<varnel::host::Document> document = package->LoadDocument(0, error);
    ASSERT_NE(document, nullptr) << error.message;
    const varnel::host::Conversion pdf =
        varnel::host::ConvertToPdf(*document, {}, varnel::host::DrawOptions());
    ASSERT_FALSE(pdf.bytes.empty());
    const std::string outlines = OutlinesOf(pdf.bytes);
    double x = 0, y = 0;
    ASSERT_TRUE(DestinationOf(outlines, x, y)) << outlines;
    EXPECT_NEAR(x, c.x, 0.01) << outlines;
    EXPECT_NEAR(y, c.y, 0.01) << outlines;
  }
}

TEST(PageCorner, TextIsPlacedFromThePageCorner) {
  varnel::host::PlatformScope platform;
  // The text object's boundary starts at 30 40, so left is 30 less the box's x: 30 + 50 = 80, or
  // 30 - 20 = 10. down is the box's y negated, so a box starting at y 30 moves the text 30 mm up.
  const struct {
    const char* box;
    float left;  // of the first character, mm from the page's left edge
    float down;  // how much lower than on a page from 0, 0
  } cases[] = {
      {"0 0 150 150", 30, 0},
      {"-50 -50 150 150", 80, 50},
      {"20 30 100 100", 10, -30},
  };
  // Set by the case whose down is 0, which has to come first: the later cases compare against it.
  // Only differences are checked, so no absolute top is needed.
  float top = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    varnel::host::Error error;
    std::shared_ptr<varnel::host::Package> package = varnel::host::Package::FromBytes(
        OutlinedPackage(c.box,
                        "<ofd:TextObject ID=\"5\" Boundary=\"30 40 60 10\" Font=\"3\" "
                        "Size=\"5\"><ofd:TextCode X=\"0\" Y=\"6\">页角</ofd:TextCode>"
                        "</ofd:TextObject>"),
        "text.ofd", error);
    ASSERT_NE(package, nullptr) << error.message;
    std::shared_ptr<varnel::host::Document> document = package->LoadDocument(0, error);
    ASSERT_NE(document, nullptr) << error.message;
    const varnel::host::PageText text =
        varnel::host::ReadPageText(*document, 0, varnel::host::DrawOptions());
    ASSERT_TRUE(text.ok());
    ASSERT_EQ(text.chars.size(), 2u);
    EXPECT_NEAR(text.chars[0].box.left, c.left, 0.01);
    EXPECT_NEAR(text.chars[0].x, c.left, 0.01);
    if (c.down == 0) top = text.chars[0].box.top;
    EXPECT_NEAR(text.chars[0].box.top - top, c.down, 0.01);
    ASSERT_EQ(text.lines.size(), 1u);
    EXPECT_NEAR(text.lines[0].box.left, c.left, 0.01);
  }
}

}  // namespace
