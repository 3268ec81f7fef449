/*
 * Builds small OFD packages in memory, loads a page from them and checks the graphic units the
 * parser makes of it. Package() joins the page objects of a test with one shared resource part,
 * whose fixed IDs the tests refer to, and LayerUnits() walks from the parsed page down to the
 * units of its layer. Most results are compared as text dumps; what a dump does not show is read
 * from the unit after a cast to its type. Some tests change the package before loading it and find
 * the parts by position, so the order of the entries matters. The units belong to the loaded page,
 * so the Loaded object has to outlive every pointer taken from it.
 */
#include "ofd/ofd_contentparser.h"

#include <gtest/gtest.h>

#include <string>

#include "base/ca_implaccess.h"
#include "font/ca_font_internal.h"
#include "ofd/cofd_page_impl.h"
#include "ofd/cofd_pageblock_impl.h"
#include "ofd/ofd_graphicunit.h"
#include "platform/cca_binarybuf.h"
#include "platform/cca_dib.h"
#include "page_dump.h"
#include "support/fixtures.h"
#include "test_package.h"

namespace {

using Lines = std::vector<std::string>;
using ofdtest::DocumentXml;
using ofdtest::DumpPage;
using ofdtest::DumpUnits;
using ofdtest::Entries;
using ofdtest::Loaded;
using ofdtest::OfdXml;
using ofdtest::PageXml;

// Encodes a 2 by 2 ARGB picture, small enough to recognise by its size in the dumps. The string
// copies the bytes out of the buffer before the buffer goes away, and the bitmap is deleted here
// because this function created it.
std::string PngBytes() {
  CCA_Dib* dib = CCA_Dib::Create(2, 2, CA_DIB_ARGB32);
  dib->SetPixel(CCA_Point(0, 0), 0xFFFF0000u);
  CCA_BinaryBuf out;
  CA_EncodePng(dib, out);
  delete dib;
  return std::string(reinterpret_cast<const char*>(out.GetBuffer()), out.GetSize());
}

// Shared resources, with IDs chosen to cover special cases. DrawParam 21 builds on 20, while 22
// and 23 refer to each other in a loop. Image 30 names its file relative to BaseLoc, 31 names the
// same file by absolute path, and 32 names a file the package lacks. Composite unit 42 contains a
// reference to itself. Changing an ID or a value here affects several tests.
const char kRes[] =
    "<ofd:Res xmlns:ofd=\"http://www.ofdspec.org/2016\" BaseLoc=\"Res\">"
    "<ofd:ColorSpaces><ofd:ColorSpace ID=\"2\" Type=\"Gray\"/>"
    "<ofd:ColorSpace ID=\"3\" Type=\"RGB\"><ofd:Palette><ofd:CV>0 0 255</ofd:CV>"
    "<ofd:CV>0 128 0</ofd:CV></ofd:Palette></ofd:ColorSpace></ofd:ColorSpaces>"
    "<ofd:DrawParams>"
    "<ofd:DrawParam ID=\"20\" LineWidth=\"2\"><ofd:StrokeColor Value=\"255 0 0\"/></ofd:DrawParam>"
    "<ofd:DrawParam ID=\"21\" Relative=\"20\" Join=\"Round\"/>"
    "<ofd:DrawParam ID=\"22\" Relative=\"23\" LineWidth=\"5\"/>"
    "<ofd:DrawParam ID=\"23\" Relative=\"22\" Cap=\"Square\"/>"
    "<ofd:DrawParam ID=\"24\"><ofd:FillColor Value=\"0 0 255\"/></ofd:DrawParam>"
    "</ofd:DrawParams>"
    "<ofd:Fonts><ofd:Font ID=\"10\" FontName=\"DejaVu Sans\" FamilyName=\"DejaVu Sans\"/></ofd:Fonts>"
    "<ofd:Fonts><ofd:Font ID=\"11\" FontName=\"NoSuchFamily\"/></ofd:Fonts>"
    "<ofd:MultiMedias><ofd:MultiMedia ID=\"30\" Type=\"Image\"><ofd:MediaFile>pic.png"
    "</ofd:MediaFile></ofd:MultiMedia>"
    "<ofd:MultiMedia ID=\"31\" Type=\"Image\"><ofd:MediaFile>/Doc_0/Res/pic.png"
    "</ofd:MediaFile></ofd:MultiMedia>"
    "<ofd:MultiMedia ID=\"32\" Type=\"Image\"><ofd:MediaFile>gone.png</ofd:MediaFile>"
    "</ofd:MultiMedia></ofd:MultiMedias>"
    "<ofd:CompositeGraphicUnits><ofd:CompositeGraphicUnit ID=\"40\" Width=\"10\" Height=\"10\">"
    "<ofd:Content><ofd:PathObject ID=\"41\" Boundary=\"0 0 10 10\">"
    "<ofd:AbbreviatedData>M 0 0 L 10 10</ofd:AbbreviatedData></ofd:PathObject></ofd:Content>"
    "</ofd:CompositeGraphicUnit>"
    "<ofd:CompositeGraphicUnit ID=\"42\" Width=\"1\" Height=\"1\"><ofd:Content>"
    "<ofd:CompositeObject ID=\"43\" Boundary=\"0 0 1 1\" ResourceID=\"42\"/>"
    "</ofd:Content></ofd:CompositeGraphicUnit></ofd:CompositeGraphicUnits>"
    "</ofd:Res>";

// Keep the order of these entries: EmbeddedFontPackage edits PublicRes.xml as entry 2, and other
// tests edit the page content as the last one. The common text goes into the document's common
// data, and layerHead replaces the opening tag of the layer.
Entries Package(const std::string& objects, const std::string& common = "",
                const std::string& layerHead = "") {
  std::string page = PageXml(objects);
  // 19 is the length of the tag searched for, so exactly that tag is replaced. If PageXml wrote
  // the layer tag differently, find would give npos and replace would throw.
  if (!layerHead.empty()) page.replace(page.find("<ofd:Layer ID=\"50\">"), 19, layerHead);
  return {{"OFD.xml", OfdXml()},
          {"Doc_0/Document.xml",
           DocumentXml({"Pages/Page_0/Content.xml"}, "<ofd:PublicRes>PublicRes.xml</ofd:PublicRes>" + common)},
          {"Doc_0/PublicRes.xml", kRes},
          {"Doc_0/Res/pic.png", PngBytes()},
          {"Doc_0/Pages/Page_0/Content.xml", page}};
}

// The units of the page's only layer.
const std::vector<std::unique_ptr<OFD_GraphicUnit>>* LayerUnits(COFD_Page* page) {
  // Returns null when the page is absent or is not built as one body block with one layer in it.
  // Tests then stop at their ASSERT_NE and do not index into something that is not there.
  if (!page) return nullptr;
  const auto& body = CA_ImplAccess::Of(page)->body;
  if (body.size() != 1 || CA_ImplAccess::Of(body[0])->units.size() != 1) return nullptr;
  // The cast is not checked against the unit's kind; it relies on a layer being stored as a block
  // unit.
  const auto& layer = static_cast<const OFD_BlockUnit&>(*CA_ImplAccess::Of(body[0])->units[0]);
  return &CA_ImplAccess::Of(layer.block)->units;
}

TEST(OfdContentParser, PathFlagsAndDrawParamChain) {
  // The first path sets its own fill and takes the rest from the chain: 21 gives the round join,
  // 20 the width 2 and the red stroke. The second starts at 22, which refers to 23, which refers
  // back to 22. The parser has to stop there and still keep what it has met on the way, such as
  // the square cap of 23.
  Loaded loaded(Package(
      "<ofd:PathObject ID=\"1\" Boundary=\"10 20 30 30\" DrawParam=\"21\" Fill=\"true\" "
      "Rule=\"Even-Odd\"><ofd:FillColor Value=\"0 0 0 255\" ColorSpace=\"9\"/>"
      "<ofd:AbbreviatedData>M 0 0 L 30 0 L 30 30 C</ofd:AbbreviatedData></ofd:PathObject>"
      "<ofd:PathObject ID=\"2\" Boundary=\"0 0 1 1\" DrawParam=\"22\" LineWidth=\"0.5\" "
      "Stroke=\"false\"><ofd:AbbreviatedData>M 0 0 L 1 1</ofd:AbbreviatedData></ofd:PathObject>"
      "<ofd:PathObject ID=\"3\" Boundary=\"0 0 1 1\"><ofd:AbbreviatedData>bogus"
      "</ofd:AbbreviatedData></ofd:PathObject>"));
  const auto* units = LayerUnits(loaded.Page(0));
  ASSERT_NE(units, nullptr);
  // The path without data is left out. The first takes its width 2 from
  // DrawParam 20 through 21 and the join from 21; a fill colour in an unknown
  // space is read as RGB. The second's own width wins over its (looping) chain.
  EXPECT_EQ(DumpUnits(*units),
            (Lines{"path [10 20 30 30] ctm=[1 0 0 1 0 0] fill=FF000000 stroke=FFFF0000 width=2 "
                   "cap=0 join=1 rule=evenodd",
                   "path [0 0 1 1] ctm=[1 0 0 1 0 0]"}));
  // With stroke off, the dump prints neither width nor cap, so they are read from the unit. The
  // width is the object's own 0.5, not the 5 of DrawParam 22, and the cap comes from 23.
  const auto& second = static_cast<const OFD_PathUnit&>(*(*units)[1]);
  EXPECT_FLOAT_EQ(second.style.width, 0.5f);
  EXPECT_EQ(second.style.cap, CA_CAP_SQUARE);
}

// The layer's DrawParam 24 supplies a blue fill to objects that name none. The first path shows it
// as FF0000FF. The second has its own colour, which wins: palette indexes start at 0, so index 1
// in colour space 3 is "0 128 0", or FF008000.
TEST(OfdContentParser, LayerDrawParamIsInherited) {
  Loaded loaded(Package(
      "<ofd:PathObject ID=\"1\" Boundary=\"0 0 1 1\" Fill=\"true\">"
      "<ofd:AbbreviatedData>M 0 0 L 1 1</ofd:AbbreviatedData></ofd:PathObject>"
      "<ofd:PathObject ID=\"2\" Boundary=\"0 0 1 1\" Fill=\"true\">"
      "<ofd:FillColor ColorSpace=\"3\" Index=\"1\"/>"
      "<ofd:AbbreviatedData>M 0 0 L 1 1</ofd:AbbreviatedData></ofd:PathObject>",
      "", "<ofd:Layer ID=\"50\" DrawParam=\"24\">"));
  EXPECT_EQ(DumpPage(loaded.Page(0)),
            (Lines{"body:", "  block [0 0 0 0] ctm=[1 0 0 1 0 0]",
                   "    path [0 0 1 1] ctm=[1 0 0 1 0 0] fill=FF0000FF stroke=FF000000 width=0.353 "
                   "cap=0 join=0",
                   "    path [0 0 1 1] ctm=[1 0 0 1 0 0] fill=FF008000 stroke=FF000000 width=0.353 "
                   "cap=0 join=0"}));
}

// "g 2 5" in DeltaX stands for the value 5 twice, so "abc" starting at 1 lands on 1, 6 and 11. The
// next TextCode begins again at its own X of 20. The fill is a single grey value, 128, which
// becomes 808080 in RGB.
TEST(OfdContentParser, TextPositionsAndFonts) {
  Loaded loaded(Package(
      "<ofd:TextObject ID=\"1\" Boundary=\"10 10 50 10\" Font=\"10\" Size=\"5\">"
      "<ofd:FillColor Value=\"128\" ColorSpace=\"2\"/>"
      "<ofd:TextCode X=\"1\" Y=\"4\" DeltaX=\"g 2 5\">abc</ofd:TextCode>"
      "<ofd:TextCode X=\"20\">de</ofd:TextCode></ofd:TextObject>"
      // Undeclared and unloadable fonts draw in the substitute.
      "<ofd:TextObject ID=\"2\" Boundary=\"0 0 10 10\" Font=\"99\" Size=\"3\">"
      "<ofd:TextCode X=\"0\" Y=\"3\">x</ofd:TextCode></ofd:TextObject>"
      "<ofd:TextObject ID=\"3\" Boundary=\"0 0 10 10\" Font=\"11\" Size=\"3\">"
      "<ofd:TextCode X=\"0\" Y=\"3\"> </ofd:TextCode></ofd:TextObject>"
      "<ofd:TextObject ID=\"4\" Boundary=\"0 0 10 10\" Font=\"10\">"
      "<ofd:TextCode X=\"0\" Y=\"3\">no size</ofd:TextCode></ofd:TextObject>"));
  const auto* units = LayerUnits(loaded.Page(0));
  ASSERT_NE(units, nullptr);
  ASSERT_EQ(units->size(), 3u);  // the text without a size is left out
  const auto& text = static_cast<const OFD_TextUnit&>(*(*units)[0]);
  ASSERT_NE(text.font, nullptr);
  EXPECT_EQ(text.fillColor, 0xFF808080u);
  ASSERT_EQ(text.glyphs.size(), 5u);
  const float x[] = {1, 6, 11, 20};
  // Stops before the fifth glyph, whose position depends on the width of 'd' in whichever font was
  // loaded. That one has just a lower bound below.
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(text.glyphs[i].x, x[i]) << i;
  // The second TextCode keeps the Y of the first.
  EXPECT_FLOAT_EQ(text.glyphs[3].y, 4);
  EXPECT_GT(text.glyphs[4].x, 20);  // advanced by the font's width of 'd'
  EXPECT_NE(static_cast<const OFD_TextUnit&>(*(*units)[1]).font, nullptr);
  const auto& space = static_cast<const OFD_TextUnit&>(*(*units)[2]);
  EXPECT_NE(space.font, nullptr);
  // A space still makes a glyph entry, even in a font that had to be substituted.
  ASSERT_EQ(space.glyphs.size(), 1u);
  EXPECT_EQ(space.glyphs[0].code, u' ');
}

// Seven objects go in and four units come out: images 1 and 2, composite 5 and page block 7. Alpha
// runs from 0 to 255 in the file and from 0 to 1 in the unit, so 51 becomes 0.2.
TEST(OfdContentParser, ImagesAndComposites) {
  Loaded loaded(Package(
      "<ofd:ImageObject ID=\"1\" Boundary=\"0 0 20 20\" CTM=\"20 0 0 20 0 0\" ResourceID=\"30\"/>"
      "<ofd:ImageObject ID=\"2\" Boundary=\"0 0 20 20\" ResourceID=\"31\" Alpha=\"51\"/>"
      "<ofd:ImageObject ID=\"3\" Boundary=\"0 0 20 20\"/>"
      "<ofd:ImageObject ID=\"4\" Boundary=\"0 0 20 20\" ResourceID=\"32\"/>"
      "<ofd:CompositeObject ID=\"5\" Boundary=\"5 5 10 10\" ResourceID=\"40\"/>"
      "<ofd:CompositeObject ID=\"6\" Boundary=\"5 5 10 10\" ResourceID=\"42\"/>"
      "<ofd:PageBlock ID=\"7\"><ofd:PathObject ID=\"8\" Boundary=\"0 0 1 1\">"
      "<ofd:AbbreviatedData>M 0 0 L 1 1</ofd:AbbreviatedData></ofd:PathObject></ofd:PageBlock>"));
  const auto* units = LayerUnits(loaded.Page(0));
  ASSERT_NE(units, nullptr);
  // Without a resource ID, or with a missing file, an image is left out; a
  // composite unit that only refers to itself draws nothing.
  EXPECT_EQ(DumpUnits(*units),
            (Lines{"image [0 0 20 20] ctm=[20 0 0 20 0 0] bitmap=2x2",
                   "image [0 0 20 20] ctm=[1 0 0 1 0 0] bitmap=2x2 alpha=0.2",
                   "block [5 5 10 10] ctm=[1 0 0 1 0 0]",
                   "  path [0 0 10 10] ctm=[1 0 0 1 0 0] stroke=FF000000 width=0.353 cap=0 join=0",
                   "block [0 0 0 0] ctm=[1 0 0 1 0 0]",
                   "  path [0 0 1 1] ctm=[1 0 0 1 0 0] stroke=FF000000 width=0.353 cap=0 join=0"}));
  // Stops the test before the indexing below if the count is wrong; the dump comparison above
  // would let it go on.
  ASSERT_EQ(units->size(), 4u);
  const auto& image = static_cast<const OFD_ImageUnit&>(*(*units)[0]);
  ASSERT_NE(image.bitmap, nullptr);
  EXPECT_EQ(image.bitmap->GetWidth(), 2);
  EXPECT_EQ(image.bitmap->GetFormat(), CA_DIB_ARGB32);
  // Ordinary images are not drawn by multiplying, unlike the seal images checked in the signature
  // tests.
  EXPECT_FALSE(image.multiply);
  const auto& absolute = static_cast<const OFD_ImageUnit&>(*(*units)[1]);
  // Compares pointers, not pixels. Resources 30 and 31 have different IDs and spell the path
  // differently, so the sharing has to go by the resolved file.
  EXPECT_EQ(absolute.bitmap, image.bitmap);  // one decoded picture per file
  EXPECT_NEAR(absolute.alpha, 0.2f, 1e-6);
  EXPECT_EQ((*units)[2]->kind, OFD_UnitKind::kBlock);
  EXPECT_FLOAT_EQ((*units)[2]->boundary.left, 5);
  EXPECT_EQ((*units)[3]->kind, OFD_UnitKind::kBlock);
}

// The area's CTM doubles the clip path, so 5 0 becomes 10 0 and 5 5 becomes 10 10. The object's
// own offset of 10 10 is not added, because clip points count from the corner of its boundary.
TEST(OfdContentParser, ClipsAreInBoundarySpace) {
  Loaded loaded(Package(
      "<ofd:PathObject ID=\"1\" Boundary=\"10 10 20 20\"><ofd:Clips><ofd:Clip>"
      "<ofd:Area CTM=\"2 0 0 2 0 0\"><ofd:Path Boundary=\"0 0 5 5\">"
      "<ofd:AbbreviatedData>M 0 0 L 5 0 L 5 5 C</ofd:AbbreviatedData></ofd:Path></ofd:Area>"
      "</ofd:Clip><ofd:Clip><ofd:Area><ofd:Path><ofd:AbbreviatedData>"
      "</ofd:AbbreviatedData></ofd:Path></ofd:Area></ofd:Clip></ofd:Clips>"
      "<ofd:AbbreviatedData>M 0 0 L 20 20</ofd:AbbreviatedData></ofd:PathObject>"));
  const auto* units = LayerUnits(loaded.Page(0));
  ASSERT_NE(units, nullptr);
  // The empty clip is dropped, not made to hide all; the other went through
  // its area's CTM.
  EXPECT_EQ(DumpUnits(*units),
            (Lines{"path [10 10 20 20] ctm=[1 0 0 1 0 0] stroke=FF000000 width=0.353 cap=0 join=0 "
                   "clip=[M 0 0 L 10 0 L 10 10 Z]"}));
  ASSERT_EQ(units->size(), 1u);
  const OFD_GraphicUnit& unit = *(*units)[0];
  ASSERT_EQ(unit.clips.size(), 1u);
  const auto& points = unit.clips[0].path.points();
  // Closing the path adds no point of its own, so the triangle has three.
  ASSERT_EQ(points.size(), 3u);
  EXPECT_FLOAT_EQ(points[1].x, 10);  // through the area's CTM
}

// Four templates are referred to. 60 has no ZOrder and goes to the background, 61 asks for the
// foreground, 62 has no content part and 63 is not declared. The last two, like the missing
// DocumentRes, must not stop the page from loading.
TEST(OfdContentParser, TemplatesAndMissingParts) {
  Entries entries = Package(
      "<ofd:PathObject ID=\"1\" Boundary=\"0 0 1 1\"><ofd:AbbreviatedData>M 0 0 L 1 1"
      "</ofd:AbbreviatedData></ofd:PathObject>",
      "<ofd:TemplatePage ID=\"60\" BaseLoc=\"Tpls/Tpl_0/Content.xml\"/>"
      "<ofd:TemplatePage ID=\"61\" BaseLoc=\"Tpls/Tpl_1/Content.xml\" ZOrder=\"Foreground\"/>"
      "<ofd:TemplatePage ID=\"62\" BaseLoc=\"Tpls/Missing/Content.xml\"/>"
      "<ofd:DocumentRes>Missing.xml</ofd:DocumentRes>");
  // This reference points into the vector, and the push_back calls further down may move its
  // elements. It must not be used after them.
  std::string& page = entries.back().second;
  page.insert(page.find("<ofd:Content>"),
              "<ofd:Template TemplateID=\"60\"/><ofd:Template TemplateID=\"61\"/>"
              "<ofd:Template TemplateID=\"62\"/><ofd:Template TemplateID=\"63\"/>");
  // Part names differ in case from the entries (TPLS/ for Tpls/).
  entries.push_back({"Doc_0/TPLS/TPL_0/Content.xml", PageXml(
      "<ofd:PathObject ID=\"2\" Boundary=\"0 0 1 1\"><ofd:AbbreviatedData>M 0 0 L 1 1"
      "</ofd:AbbreviatedData></ofd:PathObject>")});
  // The foreground template draws with a DrawParam of its own PageRes.
  entries.push_back({"Doc_0/Tpls/Tpl_1/Content.xml", PageXml(
      "<ofd:PathObject ID=\"3\" Boundary=\"0 0 1 1\" DrawParam=\"70\"><ofd:AbbreviatedData>"
      "M 0 0 L 1 1</ofd:AbbreviatedData></ofd:PathObject>",
      "<ofd:PageRes>TplRes.xml</ofd:PageRes>")});
  // The page resource is named relative to the template's own folder, so it lies beside that
  // template's Content.xml. DrawParam 70 is declared nowhere else; a width of 7 therefore proves
  // that this part was read.
  entries.push_back({"Doc_0/Tpls/Tpl_1/TplRes.xml",
                     "<ofd:Res xmlns:ofd=\"http://www.ofdspec.org/2016\"><ofd:DrawParams>"
                     "<ofd:DrawParam ID=\"70\" LineWidth=\"7\"/></ofd:DrawParams></ofd:Res>"});
  Loaded loaded(entries);
  COFD_Page* p = loaded.Page(0);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(CA_ImplAccess::Of(p)->background.size(), 1u);
  ASSERT_EQ(CA_ImplAccess::Of(p)->foreground.size(), 1u);
  // The foreground entry is the template's whole content. Its units are layers, and the drawn
  // objects lie one level further down.
  const auto& layers = CA_ImplAccess::Of(CA_ImplAccess::Of(p)->foreground[0])->units;
  ASSERT_EQ(layers.size(), 1u);
  const auto& tplUnits = CA_ImplAccess::Of(static_cast<const OFD_BlockUnit&>(*layers[0]).block)->units;
  ASSERT_EQ(tplUnits.size(), 1u);
  EXPECT_FLOAT_EQ(static_cast<const OFD_PathUnit&>(*tplUnits[0]).style.width, 7);
  // The page's own body must still hold its one path, with nothing from the templates mixed in.
  ASSERT_NE(LayerUnits(p), nullptr);
  EXPECT_EQ(LayerUnits(p)->size(), 1u);
}

}  // namespace

namespace {

TEST(OfdContentParser, GbkEncodedPartsAreRead) {
  // "中国" in GBK, in a part that declares that encoding.
  std::string page = PageXml(
      "<ofd:TextObject ID=\"1\" Boundary=\"0 0 20 10\" Font=\"10\" Size=\"5\">"
      "<ofd:TextCode X=\"0\" Y=\"4\">\xD6\xD0\xB9\xFA</ofd:TextCode></ofd:TextObject>");
  // Changes the encoding named in the XML declaration to match the GBK bytes in the text. Left as
  // UTF-8, those four bytes would not be valid text.
  page.replace(page.find("UTF-8"), 5, "GBK");
  Entries entries = Package("");
  entries.back().second = page;
  Loaded loaded(entries);
  const auto* units = LayerUnits(loaded.Page(0));
  ASSERT_NE(units, nullptr);
  ASSERT_EQ(units->size(), 1u);
  const auto& text = static_cast<const OFD_TextUnit&>(*(*units)[0]);
  // Two bytes make one character here, so four bytes give two glyphs. Their codes are Unicode,
  // which shows that the conversion took place before the text was split up.
  ASSERT_EQ(text.glyphs.size(), 2u);
  EXPECT_EQ(text.glyphs[0].code, u'中');
  EXPECT_EQ(text.glyphs[1].code, u'国');
}

}  // namespace

namespace {

// Counts in a file must not set the amount of work. The repeats of 4000000000 stand against 50
// empty TextCodes and one of two characters, and a parser that expanded them would run out of time
// or memory before any check failed. The value also exceeds a signed 32-bit integer, whose maximum
// is 2147483647. One transform claims far more codes than exist, and the other starts far past the
// end of the text.
TEST(OfdContentParser, HostileCountsMakeNoWorkOfTheirOwn) {
  std::string codes;
  for (int i = 0; i < 50; ++i) {
    codes += "<ofd:TextCode X=\"0\" Y=\"4\" DeltaX=\"g 4000000000 1\" DeltaY=\"g 4000000000 1\"/>";
  }
  Loaded loaded(Package(
      "<ofd:TextObject ID=\"1\" Boundary=\"0 0 20 10\" Font=\"10\" Size=\"5\">"
      "<ofd:CGTransform CodePosition=\"0\" CodeCount=\"4000000000\" GlyphCount=\"1\">"
      "<ofd:Glyphs>3</ofd:Glyphs></ofd:CGTransform>"
      "<ofd:CGTransform CodePosition=\"4000000000\" CodeCount=\"2\"><ofd:Glyphs>1 2"
      "</ofd:Glyphs></ofd:CGTransform>" +
      codes + "<ofd:TextCode X=\"0\" Y=\"4\" DeltaX=\"g 4000000000 2\">ab</ofd:TextCode>"
      "</ofd:TextObject>"));
  const auto* units = LayerUnits(loaded.Page(0));
  ASSERT_NE(units, nullptr);
  ASSERT_EQ(units->size(), 1u);
  const auto& text = static_cast<const OFD_TextUnit&>(*(*units)[0]);
  ASSERT_EQ(text.glyphs.size(), 2u);
  // "ab" needs one delta, the first of the repeated 2s, so 'b' stands at 0 + 2.
  EXPECT_FLOAT_EQ(text.glyphs[1].x, 2);
}

}  // namespace

namespace {

// The test font embedded as font 12.
Entries EmbeddedFontPackage(const std::string& objects) {
  Entries entries = Package(objects);
  std::vector<unsigned char> font =
      testsupport::ReadFile(testsupport::SourcePath("tests/fixtures/fonts/VarnelTest.ttf"));
  entries.push_back({"Doc_0/Res/embedded.ttf", std::string(font.begin(), font.end())});
  // Taken after the push_back, which could have moved the entries. The font's file name is
  // relative to the BaseLoc "Res", hence the entry Doc_0/Res/embedded.ttf.
  std::string& res = entries[2].second;
  res.insert(res.find("</ofd:Res>"),
             "<ofd:Fonts><ofd:Font ID=\"12\" FontName=\"Embedded\"><ofd:FontFile>embedded.ttf"
             "</ofd:FontFile></ofd:Font></ofd:Fonts>");
  return entries;
}

// Maps characters of "xiyz" to glyph indices. The first transform covers x with one glyph. The
// second starts at position 2 and maps the two codes y and z to one glyph, so y draws it and z is
// left as a blank. The 'i' between them has no transform and is looked up as a character.
TEST(OfdContentParser, CgTransformDrawsGlyphIndices) {
  std::vector<unsigned char> bytes =
      testsupport::ReadFile(testsupport::SourcePath("tests/fixtures/fonts/VarnelTest.ttf"));
  std::unique_ptr<CCA_Font> probe(CA_CreateFontFromMemory(bytes.data(), bytes.size()));
  ASSERT_NE(probe, nullptr);
  // Asks the font for the index of W, so the test does not depend on how the font numbers its
  // glyphs.
  unsigned w = probe->GlyphIndexFromCharCode(u'W');
  // "xiy": x is drawn as W's glyph, i by its character, y as glyph 0 of a
  // many-to-one mapping's tail.
  Loaded loaded(EmbeddedFontPackage(
      "<ofd:TextObject ID=\"1\" Boundary=\"0 0 40 10\" Font=\"12\" Size=\"10\">"
      "<ofd:CGTransform CodePosition=\"0\" CodeCount=\"1\" GlyphCount=\"1\"><ofd:Glyphs>" +
      std::to_string(w) +
      "</ofd:Glyphs></ofd:CGTransform>"
      "<ofd:CGTransform CodePosition=\"2\" CodeCount=\"2\" GlyphCount=\"1\"><ofd:Glyphs>" +
      std::to_string(w) +
      "</ofd:Glyphs></ofd:CGTransform>"
      "<ofd:TextCode X=\"1\" Y=\"8\">xiyz</ofd:TextCode></ofd:TextObject>"));
  const auto* units = LayerUnits(loaded.Page(0));
  ASSERT_NE(units, nullptr);
  ASSERT_EQ(units->size(), 1u);
  const auto& text = static_cast<const OFD_TextUnit&>(*(*units)[0]);
  ASSERT_EQ(text.glyphs.size(), 4u);
  ASSERT_NE(text.glyphs[0].font, nullptr);
  // A glyph drawn by index carries a font of its own, different from the text's. A null font, as
  // 'i' has below, means that the glyph uses the font of the whole text.
  EXPECT_NE(text.glyphs[0].font, text.font);
  EXPECT_EQ(text.glyphs[0].code, w);
  EXPECT_TRUE(text.glyphs[0].byIndex);
  EXPECT_FALSE(text.glyphs[1].byIndex);
  EXPECT_EQ(text.glyphs[1].code, u'i');
  EXPECT_EQ(text.glyphs[1].font, nullptr);  // the embedded font has 'i'
  EXPECT_EQ(text.glyphs[3].code, u' ');
  // Without deltas the pen moves by each glyph's own advance: W 10 mm, i 2.5.
  EXPECT_FLOAT_EQ(text.glyphs[1].x, 11);
  // x starts at 1 and advances by W's 10, not by its own width, so i stands at 11. Its 2.5 then
  // puts y at 13.5.
  EXPECT_FLOAT_EQ(text.glyphs[2].x, 13.5f);
}

}  // namespace
