// A document's outline and DocInfo as the model reads them.
#include <gtest/gtest.h>

#include <string>

#include "platform/ofd_outline.h"
#include "test_package.h"

namespace {

const char kPage[] = "<ofd:Page xmlns:ofd=\"http://www.ofdspec.org/2016\"><ofd:Content/></ofd:Page>";

// The page argument is a PageID as written in the document, not a page index.
std::string Goto(const char* page, const char* left, const char* top) {
  return std::string("<ofd:Actions><ofd:Action Event=\"CLICK\"><ofd:Goto><ofd:Dest Type=\"XYZ\" "
                     "PageID=\"") +
         page + "\" Left=\"" + left + "\" Top=\"" + top +
         "\"/></ofd:Goto></ofd:Action></ofd:Actions>";
}

ofdtest::Entries Package(const std::string& outlines, const std::string& info) {
  std::string ofd = ofdtest::OfdXml();
  // The info is placed just inside DocInfo, ahead of what OfdXml puts there. The 13 is the length
  // of the opening tag being replaced, so it must change along with the searched text.
  ofd.replace(ofd.find("<ofd:DocInfo>"), 13, "<ofd:DocInfo>" + info);
  return {{"OFD.xml", ofd},
          {"Doc_0/Document.xml",
           ofdtest::DocumentXml({"Pages/P1/Content.xml", "Pages/P2/Content.xml"}, "", outlines)},
          {"Doc_0/Pages/P1/Content.xml", kPage},
          {"Doc_0/Pages/P2/Content.xml", kPage}};
}

TEST(OfdOutline, ItemsComeDepthFirstWithTheirPlaceAndParent) {
  ofdtest::Loaded loaded(Package(
      "<ofd:Outlines><ofd:OutlineElem Title=\"一\">" + Goto("2", "10", "50.5") +
          "<ofd:OutlineElem Title=\"a &amp; b\">" + Goto("1", "0", "0") +
          "</ofd:OutlineElem><ofd:OutlineElem Title=\"nowhere\">" + Goto("99", "1", "1") +
          "</ofd:OutlineElem></ofd:OutlineElem><ofd:OutlineElem Title=\"two\"/></ofd:Outlines>",
      ""));
  ASSERT_TRUE(loaded.ok());
  const std::vector<OFD_OutlineItem> items = OFD_GetOutline(loaded.document());
  struct Expected {
    const char* title;
    int parent, depth, page;
    float left, top;
  };
  // The parent is an index into the same flat list, and -1 marks a top-level item. Pages are given
  // by index: PageID 2 is the second page, so 1. PageID 99 matches no page and gives -1, but its
  // left and top are kept. The item without an action also has page -1, with both positions 0.
  const Expected expected[] = {{"一", -1, 0, 1, 10, 50.5f},
                               {"a & b", 0, 1, 0, 0, 0},
                               {"nowhere", 0, 1, -1, 1, 1},
                               {"two", -1, 0, -1, 0, 0}};
  // Must hold before the loop, which indexes the expected rows by the number of items returned.
  ASSERT_EQ(items.size(), 4u);
  for (std::size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(items[i].title, expected[i].title);
    EXPECT_EQ(items[i].parent, expected[i].parent);
    EXPECT_EQ(items[i].depth, expected[i].depth);
    EXPECT_EQ(items[i].pageIndex, expected[i].page);
    // An exact comparison is fine here, as 50.5 and the whole numbers have exact float forms.
    EXPECT_EQ(items[i].left, expected[i].left);
    EXPECT_EQ(items[i].top, expected[i].top);
  }
  EXPECT_TRUE(OFD_GetOutline(nullptr).empty());
}

TEST(OfdOutline, DocInfoGivesTheFileItsFacts) {
  ofdtest::Loaded loaded(Package(
      "", "<ofd:Title>发票</ofd:Title><ofd:Author>A</ofd:Author><ofd:CreationDate>2020-02-20"
          "</ofd:CreationDate><ofd:Keywords><ofd:Keyword>x</ofd:Keyword><ofd:Keyword>y"
          "</ofd:Keyword></ofd:Keywords>"));
  ASSERT_TRUE(loaded.ok());
  // A document without outlines gives an empty list, the same answer as a null document.
  EXPECT_TRUE(OFD_GetOutline(loaded.document()).empty());
  const OFD_DocumentFacts facts = OFD_GetDocumentFacts(loaded.package(), 0);
  EXPECT_EQ(facts.title, "发票");
  EXPECT_EQ(facts.author, "A");
  EXPECT_EQ(facts.creationDate, "2020-02-20");
  // Separate Keyword elements are joined with a comma and a space, in the order written.
  EXPECT_EQ(facts.keywords, "x, y");
  // A fact that DocInfo does not state is an empty text, and so is the title asked for with an
  // index that has no document.
  EXPECT_EQ(facts.modDate, "");
  EXPECT_EQ(OFD_GetDocumentFacts(loaded.package(), 5).title, "");
}

}  // namespace
