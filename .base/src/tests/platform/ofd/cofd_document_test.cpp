/*
 * Checks loading an OFD document from packages built in memory: page count, page sizes, failure on
 * missing or malformed parts, and the matrix from page to device. Loading a page and parsing its
 * contents are separate steps, so a page can exist while its parsing fails.
 */
#include "platform/cofd_document.h"

#include <gtest/gtest.h>

#include "platform/cofd_page.h"
#include "test_package.h"

namespace {

using ofdtest::DocumentXml;
using ofdtest::Entries;
using ofdtest::Loaded;
using ofdtest::OfdXml;
using ofdtest::PageXml;

TEST(CofdDocument, PagesAndTheirAreas) {
  Loaded loaded({{"OFD.xml", OfdXml("/Doc_0/Document.xml")},
                 {"Doc_0/Document.xml",
                  DocumentXml({"Pages/Page_0/Content.xml", "Pages/Page_1/Content.xml",
                               "Pages/Missing/Content.xml", "../../outside.xml"})},
                 {"Doc_0/Pages/Page_0/Content.xml",
                  PageXml("", "<ofd:Area><ofd:PhysicalBox>0 0 40 30</ofd:PhysicalBox></ofd:Area>")},
                 {"Doc_0/Pages/Page_1/Content.xml", PageXml("")}});
  ASSERT_TRUE(loaded.ok());
  // The count is of the pages the document lists, including the two whose contents can't be found
  // in the package.
  EXPECT_EQ(loaded.document()->GetPageCount(), 4);
  COFD_Page* own = loaded.Page(0);
  ASSERT_NE(own, nullptr);
  EXPECT_FLOAT_EQ(own->GetWidth(), 40);
  EXPECT_FLOAT_EQ(own->GetHeight(), 30);
  COFD_Page* inherited = loaded.Page(1);
  ASSERT_NE(inherited, nullptr);
  // This page is built without an area of its own, so its size has to come from elsewhere.
  EXPECT_FLOAT_EQ(inherited->GetWidth(), 210);
  EXPECT_FLOAT_EQ(inherited->GetHeight(), 297);
  // A page whose contents are missing loads (its size is known) but does not
  // parse; one past the end does not load.
  COFD_Page* missing = loaded.Page(2, false);
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->ParseContents(), 0);
  // Its path climbs out of the package, yet the page still loads, like the missing one; parsing is
  // not tried here.
  ASSERT_NE(loaded.Page(3, false), nullptr);
  EXPECT_EQ(loaded.Page(4, false), nullptr);
  EXPECT_EQ(loaded.Page(-1, false), nullptr);
}

TEST(CofdDocument, MalformedContentDoesNotParse) {
  Loaded loaded({{"OFD.xml", OfdXml()},
                 {"Doc_0/Document.xml", DocumentXml({"Pages/Page_0/Content.xml"})},
                 {"Doc_0/Pages/Page_0/Content.xml", "<ofd:Page><ofd:Content>"}});
  ASSERT_TRUE(loaded.ok());
  COFD_Page* page = loaded.Page(0, false);
  ASSERT_NE(page, nullptr);
  // The XML is cut off with both elements still open, so loading succeeds and parsing reports 0.
  EXPECT_EQ(page->ParseContents(), 0);
}

TEST(CofdDocument, MissingDocumentFails) {
  Loaded loaded({{"OFD.xml", OfdXml("Doc_0/Document.xml")}});
  EXPECT_FALSE(loaded.ok());
  // A failed load must not leave a reference held on the package.
  EXPECT_EQ(loaded.package()->GetRefCount(), 0);
}

// One point and where it should land. The rotation counts clockwise quarter turns, 0 to 3.
struct MatrixCase {
  int rotate;
  float u, v;    // page point
  float x, y;    // expected device point
};

TEST(CofdDocument, DisplayMatrix) {
  Loaded loaded({{"OFD.xml", OfdXml()},
                 {"Doc_0/Document.xml", DocumentXml({"Pages/Page_0/Content.xml"})},
                 {"Doc_0/Pages/Page_0/Content.xml",
                  PageXml("", "<ofd:Area><ofd:PhysicalBox>10 20 40 20</ofd:PhysicalBox></ofd:Area>")}});
  COFD_Page* page = loaded.Page(0);
  ASSERT_NE(page, nullptr);
  // The page area (10, 20)-(50, 40) onto 400 x 200 pixels at (5, 7), or
  // turned clockwise onto 200 x 400.
  const MatrixCase cases[] = {
      {0, 10, 20, 5, 7},    {0, 50, 40, 405, 207}, {0, 30, 30, 205, 107},
      {1, 10, 20, 205, 7},  {1, 50, 20, 205, 407}, {1, 10, 40, 5, 7},
      {2, 10, 20, 405, 207}, {2, 50, 40, 5, 7},
      {3, 10, 20, 5, 407},  {3, 50, 20, 5, 7},
  };
  for (const MatrixCase& c : cases) {
    // Odd turns swap the target's width and height, which keeps the scale at 10 pixels per unit on
    // both axes. Unturned, (30, 30) gives 5 + 20 * 10 = 205 and 7 + 10 * 10 = 107. With one turn,
    // x falls as v grows: (10, 40) gives 205 - 20 * 10 = 5.
    bool turned = c.rotate % 2 == 1;
    CCA_Matrix m = page->GetDisplayMatrix(5, 7, turned ? 200 : 400, turned ? 400 : 200, c.rotate);
    float x = c.u;
    float y = c.v;
    // The point is transformed in place, hence the copies of the constant case values.
    m.TransformPoint(x, y);
    EXPECT_NEAR(x, c.x, 1e-3) << c.rotate << " " << c.u << "," << c.v;
    EXPECT_NEAR(y, c.y, 1e-3) << c.rotate << " " << c.u << "," << c.v;
  }
}

}  // namespace
