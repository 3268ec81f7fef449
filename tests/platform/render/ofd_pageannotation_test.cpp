/*
 * Builds small OFD packages in memory, loads them, and checks how annotations on a page are drawn.
 * Square and Annot produce XML fragments, AnnotatedPackage wraps them into a document, and
 * ofdtest::Loaded opens it and hands out the page. InkAt renders that page at 10 px/mm and counts
 * ink in one 10 mm square, while other tests read single pixels from the bitmap. Stamp annotations
 * are left out of the page drawing and are checked through the page's list of seal annotations.
 * The library context must exist before a package is loaded, which the fixture sees to.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/cca_dib.h"
#include "platform/cca_font.h"
#include "platform/cofd_annotationseal.h"
#include "platform/cofd_page.h"
#include "render_support.h"

namespace {

using rendertest::CountInk;
using rendertest::Options;
using rendertest::RenderPage;

class OfdPageAnnotation : public testing::Test {
 protected:
  void SetUp() override { CCA_Context::Create(); }
  void TearDown() override { CCA_Context::Destroy(); }
};

// A 10 mm square at (x, y) of the appearance's space.
std::string Square(int x, int y, const std::string& color) {
  // The path data starts at 0 0, so only the Boundary moves the square: Square(10, 20, ...) covers
  // 10..20 by 20..30 when nothing else shifts it.
  return "<ofd:PathObject ID=\"9\" Boundary=\"" + std::to_string(x) + " " + std::to_string(y) +
         " 10 10\" Fill=\"true\" Stroke=\"false\"><ofd:FillColor Value=\"" + color +
         "\"/><ofd:AbbreviatedData>M 0 0 L 10 0 L 10 10 L 0 10 C</ofd:AbbreviatedData>"
         "</ofd:PathObject>";
}

// Both attribute strings are pasted straight after what precedes them, so each must begin with a
// space when it is not empty.
std::string Annot(const std::string& attributes, const std::string& appearance,
                  const std::string& objects) {
  return "<ofd:Annot ID=\"5\"" + attributes + "><ofd:Appearance" + appearance + ">" + objects +
         "</ofd:Appearance></ofd:Annot>";
}

// A 40 mm page whose content is `content` and whose one annotation part
// holds `annots`.
ofdtest::Entries AnnotatedPackage(const std::string& content, const std::string& annots) {
  // The reader follows a chain here: Document.xml names Annotations.xml, whose FileLoc is relative
  // to its own folder and so leads to Doc_0/Annots/Page_0/Annot_0.xml. The entry names and these
  // paths must change together.
  return {
      {"OFD.xml", ofdtest::OfdXml()},
      {"Doc_0/Document.xml",
       ofdtest::DocumentXml({"Pages/Page_0/Content.xml"}, "",
                            "<ofd:Annotations>Annots/Annotations.xml</ofd:Annotations>")},
      {"Doc_0/Pages/Page_0/Content.xml",
       ofdtest::PageXml(content, "<ofd:Area><ofd:PhysicalBox>0 0 40 40</ofd:PhysicalBox></ofd:Area>")},
      {"Doc_0/Annots/Annotations.xml",
       "<ofd:Annotations xmlns:ofd=\"http://www.ofdspec.org/2016\"><ofd:Page PageID=\"1\">"
       "<ofd:FileLoc>Page_0/Annot_0.xml</ofd:FileLoc></ofd:Page></ofd:Annotations>"},
      {"Doc_0/Annots/Page_0/Annot_0.xml",
       "<ofd:PageAnnot xmlns:ofd=\"http://www.ofdspec.org/2016\">" + annots + "</ofd:PageAnnot>"},
  };
}

// Ink of the 10 mm square at (x, y) mm, drawn at 10 px/mm for display
// (flag 0) or print (flag 1).
int InkAt(COFD_Page* page, int flag, int x, int y) {
  Options options;
  options.contextFlag = flag;
  // A failed render gives -1, which matches neither a full nor an empty square. The counted window
  // is inset by 5 px on each side to keep antialiased edges out: for x 10 it runs from 105 to 195,
  // 90 px wide.
  std::unique_ptr<CCA_Dib> dib = RenderPage(page, 10, options);
  if (!dib) return -1;
  return CountInk(*dib, x * 10 + 5, y * 10 + 5, x * 10 + 95, y * 10 + 95);
}

TEST_F(OfdPageAnnotation, RenderModeDecidesWhichAnnotationsShow) {
  // Every pixel of InkAt's inset window, so a square that is cropped or only partly covered fails
  // too.
  const int kFull = 90 * 90;
  struct {
    const char* attributes;
    bool display;
    bool print;
  } cases[] = {
      {" Type=\"Watermark\"", true, true},
      {" Type=\"Highlight\" Visible=\"true\" Print=\"true\" NoView=\"false\"", true, true},
      {" Type=\"Watermark\" Visible=\"false\"", false, false},
      {" Type=\"Watermark\" NoView=\"true\"", false, true},
      {" Type=\"Watermark\" Print=\"false\"", true, false},
      {" Type=\"Link\" Print=\"false\" NoView=\"true\"", false, false},
      // A seal annotation is its host's to draw.
      {" Type=\"Stamp\"", false, false},
      {" Type=\"stamp\"", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.attributes);
    ofdtest::Loaded loaded(
        AnnotatedPackage("", Annot(c.attributes, " Boundary=\"0 0 40 40\"", Square(10, 20, "0 0 0"))));
    COFD_Page* page = loaded.Page(0);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(InkAt(page, 0, 10, 20), c.display ? kFull : 0);
    EXPECT_EQ(InkAt(page, 1, 10, 20), c.print ? kFull : 0);
  }
}

// A Stamp annotation becomes a seal annotation that says where it shows,
// for its host to honour.
TEST_F(OfdPageAnnotation, StampAnnotationsSayWhenTheyShow) {
  // An invisible stamp is not listed at all, hence count 0, whereas one hidden both on screen and
  // in print is still listed and merely answers false twice.
  struct {
    const char* attributes;
    int count;
    bool display;
    bool print;
  } cases[] = {
      {" Type=\"Stamp\"", 1, true, true},
      {" Type=\"Stamp\" NoView=\"true\"", 1, false, true},
      {" Type=\"Stamp\" Print=\"false\"", 1, true, false},
      {" Type=\"Stamp\" NoView=\"true\" Print=\"false\"", 1, false, false},
      {" Type=\"Stamp\" NoView=\"false\" Print=\"true\"", 1, true, true},
      {" Type=\"Stamp\" Visible=\"false\"", 0, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.attributes);
    ofdtest::Loaded loaded(
        AnnotatedPackage("", Annot(c.attributes, " Boundary=\"0 0 40 40\"", Square(10, 20, "0 0 0"))));
    COFD_Page* page = loaded.Page(0);
    ASSERT_NE(page, nullptr);
    // Must stop the test on a mismatch, since index 0 below is valid only when the list has an
    // entry.
    ASSERT_EQ(page->GetSealAnnotationCount(), c.count);
    if (c.count == 0) continue;
    // The argument of IsShown asks about printing: false is the display, true the printer.
    EXPECT_EQ(page->GetSealAnnotation(0)->IsShown(false), c.display);
    EXPECT_EQ(page->GetSealAnnotation(0)->IsShown(true), c.print);
  }
}

TEST_F(OfdPageAnnotation, DrawnOverTheContentInOrder) {
  // Red content, a blue annotation over it, a green one over both halves.
  ofdtest::Loaded loaded(AnnotatedPackage(
      Square(10, 10, "255 0 0"),
      Annot(" Type=\"Watermark\"", " Boundary=\"0 0 40 40\"", Square(10, 10, "0 0 255")) +
          Annot(" Type=\"Highlight\"", " Boundary=\"15 0 25 40\"", Square(0, 10, "0 255 0"))));
  COFD_Page* page = loaded.Page(0);
  ASSERT_NE(page, nullptr);
  std::unique_ptr<CCA_Dib> dib = RenderPage(page, 10, Options());
  ASSERT_NE(dib, nullptr);
  // At 12 mm blue covers the red content; at 18 mm green, placed at 15..25 by its Boundary, covers
  // the blue because it comes later; at 24 mm green lies on bare paper; 25 mm down nothing is
  // drawn.
  EXPECT_TRUE(rendertest::Near(dib->GetPixel(CCA_Point(120, 150)), 0xFF0000FFu));
  EXPECT_TRUE(rendertest::Near(dib->GetPixel(CCA_Point(180, 150)), 0xFF00FF00u));
  EXPECT_TRUE(rendertest::Near(dib->GetPixel(CCA_Point(240, 150)), 0xFF00FF00u));
  EXPECT_TRUE(rendertest::Near(dib->GetPixel(CCA_Point(120, 250)), 0xFFFFFFFFu));
}

TEST_F(OfdPageAnnotation, AppearancePlacedByItsBoundaryAndCtm) {
  // The CTM acts inside the appearance and the Boundary's origin is added after it: 5 + 10 gives x
  // 15, and 5 + 15 gives y 20.
  struct {
    const char* what;
    std::string appearance;
    int x, y;  // where the square lands, in millimetres
  } cases[] = {
      {"boundary", " Boundary=\"20 10 20 20\"", 20, 10},
      {"boundary and CTM", " Boundary=\"5 5 30 30\" CTM=\"1 0 0 1 10 15\"", 15, 20},
      // The origin stays where written; the area spans back from it.
      {"negative extent", " Boundary=\"30 40 -20 -20\"", 30, 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ofdtest::Loaded loaded(
        AnnotatedPackage("", Annot(" Type=\"Path\"", c.appearance, Square(0, 0, "0 0 0"))));
    COFD_Page* page = loaded.Page(0);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(InkAt(page, 0, c.x, c.y), 90 * 90);
    // The page corner must stay empty, which shows that the square was moved and not drawn a
    // second time at its unplaced position.
    EXPECT_EQ(InkAt(page, 0, 0, 0), 0);
  }
}

TEST_F(OfdPageAnnotation, TranslucentWatermarkTextShows) {
  // Alpha 76 of 255 over white: light grey, not black and not nothing.
  ofdtest::Loaded loaded(AnnotatedPackage(
      "", Annot(" Type=\"Watermark\"", " Boundary=\"0 0 40 40\"",
                "<ofd:TextObject ID=\"7\" Boundary=\"0 0 40 40\" Font=\"99\" Size=\"10\" "
                "Alpha=\"76\" CTM=\"0.866 -0.5 0.5 0.866 5 20\"><ofd:TextCode X=\"0\" Y=\"5\" "
                "DeltaX=\"10 10\">测试水</ofd:TextCode></ofd:TextObject>")));
  COFD_Page* page = loaded.Page(0);
  ASSERT_NE(page, nullptr);
  std::unique_ptr<CCA_Dib> dib = RenderPage(page, 10, Options());
  ASSERT_NE(dib, nullptr);
  int tinted = 0;
  int dark = 0;
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 400; ++x) {
      // One coat of black at 76 / 255 leaves 255 - 76 = 179, which counts as tinted but not dark.
      // Two coats on one pixel would leave about 126 and be caught as dark.
      uint32_t g = (dib->GetPixel(CCA_Point(x, y)) >> 8) & 0xFF;
      if (g < 240) ++tinted;
      if (g < 128) ++dark;
    }
  }
  EXPECT_GT(tinted, 500);
  EXPECT_EQ(dark, 0);
}

TEST_F(OfdPageAnnotation, BrokenAnnotationPartsDrawTheRest) {
  struct {
    const char* what;
    std::string annots;
  } cases[] = {
      {"no appearance", "<ofd:Annot ID=\"5\" Type=\"Link\"/>"},
      {"empty appearance", Annot(" Type=\"Link\"", " Boundary=\"0 0 10 10\"", "")},
      {"bad boundary", Annot(" Type=\"Watermark\"", " Boundary=\"x\"", Square(0, 0, "0 0 0"))},
      {"not XML", "<ofd:Annot"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ofdtest::Loaded loaded(AnnotatedPackage(Square(20, 20, "0 0 0"), c.annots));
    COFD_Page* page = loaded.Page(0);
    ASSERT_NE(page, nullptr);
    // The page's own square must be complete in each case; what becomes of the damaged annotation
    // itself is not checked.
    EXPECT_EQ(InkAt(page, 0, 20, 20), 90 * 90);
  }
}

}  // namespace
