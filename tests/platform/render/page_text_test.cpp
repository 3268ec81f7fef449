// The text device under the renderer: every character of a page with its
// Unicode, box, font and object, and the lines a reader makes of them.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "font/ca_font_internal.h"
#include "platform/ca_textdevice.h"
#include "platform/cca_font.h"
#include "platform/cofd_page.h"
#include "platform/cofd_render.h"
#include "render_support.h"
#include "support/fixtures.h"

namespace {

// The test font: 1000 units per em, ascender 880, descender 120; capitals
// advance 700, CJK 1000, digits 500.
const char kFontRes[] =
    "<ofd:Fonts><ofd:Font ID=\"4\" FontName=\"Varnel Test\">"
    "<ofd:FontFile>VarnelTest.ttf</ofd:FontFile></ofd:Font>"
    "<ofd:Font ID=\"5\" FontName=\"Varnel Glyphs\">"
    "<ofd:FontFile>VarnelGlyphs.ttf</ofd:FontFile></ofd:Font></ofd:Fonts>";

std::string Utf8(const CCA_WString& text) { return text.ToUTF8().c_str(); }

class PageText : public testing::Test {
 protected:
  void SetUp() override { CCA_Context::Create(); }
  void TearDown() override { CCA_Context::Destroy(); }

  // The characters of a 100 x 50 mm page holding `objects`, drawn at
  // `scale` pixels per millimetre.
  std::vector<CA_TextChar> Chars(const std::string& objects, float scale = 4) {
    ofdtest::Entries entries = rendertest::PagePackage(objects, 100, 50, kFontRes);
    for (const char* name : {"VarnelTest.ttf", "VarnelGlyphs.ttf"}) {
      std::vector<unsigned char> font =
          testsupport::ReadFile(testsupport::SourcePath(std::string("tests/fixtures/fonts/") + name));
      entries.push_back({std::string("Doc_0/Res/") + name, std::string(font.begin(), font.end())});
    }
    ofdtest::Loaded loaded(entries);
    COFD_Page* page = loaded.Page(0);
    std::vector<CA_TextChar> chars;
    if (!page) {
      ADD_FAILURE() << "page does not load";
      return chars;
    }
    CCA_Matrix toDevice(scale, 0, 0, scale, 0, 0);
    CCA_Matrix toPage = toDevice;
    toPage.Invert();
    std::unique_ptr<ICA_Device> device(CA_CreateTextDevice(400, 200, toPage, &chars));
    COFD_RenderContext context(0);
    context.AppendPage(page, &toDevice, 1);
    COFD_ProgressiveRender render(page, CA_CreateRasterDevice, nullptr, 0, 0, 0);
    render.StartRender(&context, device.get());
    while (render.Continue()) {
    }
    return chars;
  }
};

TEST_F(PageText, EachCharacterHasItsUnicodeBoxFontSizeAndObject) {
  std::vector<CA_TextChar> chars = Chars(
      "<ofd:TextObject ID=\"7\" Boundary=\"10 5 80 20\" Font=\"4\" Size=\"10\">"
      "<ofd:TextCode X=\"0\" Y=\"10\">A中 1</ofd:TextCode></ofd:TextObject>");
  ASSERT_EQ(chars.size(), 4u);
  struct Expected {
    const char* text;
    float left, right;
    bool drawn;
  };
  // Origins at 10, 17, 27 and 29.5 mm; the space advances by its own width
  // (the test font's space is 250).
  const Expected expected[] = {
      {"A", 10, 17, true}, {"中", 17, 27, true}, {" ", 27, 29.5f, false}, {"1", 29.5f, 34.5f, true}};
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Utf8(chars[i].text), expected[i].text);
    EXPECT_NEAR(chars[i].box.left, expected[i].left, 1e-3);
    EXPECT_NEAR(chars[i].box.right, expected[i].right, 1e-3);
    // Baseline at 15 mm: 8.8 above, 1.2 below.
    EXPECT_NEAR(chars[i].box.top, 15 - 8.8f, 1e-3);
    EXPECT_NEAR(chars[i].box.bottom, 15 + 1.2f, 1e-3);
    EXPECT_NEAR(chars[i].y, 15, 1e-4);
    EXPECT_NEAR(chars[i].size, 10, 1e-4);
    EXPECT_EQ(chars[i].drawn, expected[i].drawn);
    EXPECT_EQ(chars[i].objectId, 7u);
    EXPECT_EQ(std::string(chars[i].font.c_str()), "Varnel Test");
  }
}

TEST_F(PageText, GlyphIndexTextKeepsTheCharactersOfItsTextCode) {
  // Two characters drawn as one glyph: the glyph carries both.
  std::vector<CA_TextChar> chars = Chars(
      "<ofd:TextObject ID=\"3\" Boundary=\"0 0 100 40\" Font=\"5\" Size=\"10\">"
      "<ofd:CGTransform CodePosition=\"0\" CodeCount=\"1\" GlyphCount=\"1\">"
      "<ofd:Glyphs>5</ofd:Glyphs></ofd:CGTransform>"
      "<ofd:CGTransform CodePosition=\"1\" CodeCount=\"2\" GlyphCount=\"1\">"
      "<ofd:Glyphs>6500</ofd:Glyphs></ofd:CGTransform>"
      "<ofd:TextCode X=\"5\" Y=\"20\" DeltaX=\"g 3 20\">xfiz</ofd:TextCode></ofd:TextObject>");
  std::vector<std::string> texts;
  for (const CA_TextChar& ch : chars) texts.push_back(Utf8(ch.text));
  EXPECT_EQ(texts, (std::vector<std::string>{"x", "fi", "z"}));
}

TEST_F(PageText, GlyphIndicesOfPrivateCodesTakeTheirCharacterFromTheFontsMap) {
  std::unique_ptr<CCA_Font> font(CA_CreateFontFromFile(
      testsupport::SourcePath("tests/fixtures/fonts/VarnelTest.ttf").c_str()));
  ASSERT_TRUE(font);
  const std::string a = std::to_string(font->GlyphIndexFromCharCode(u'A'));
  const std::string b = std::to_string(font->GlyphIndexFromCharCode(u'B'));
  // A private-use code and a control code stand for glyphs of A; a real
  // character keeps its own text whatever glyph draws it.
  std::vector<CA_TextChar> chars = Chars(
      "<ofd:TextObject ID=\"3\" Boundary=\"0 0 100 40\" Font=\"4\" Size=\"10\">"
      "<ofd:CGTransform CodePosition=\"0\" CodeCount=\"3\" GlyphCount=\"3\">"
      "<ofd:Glyphs>" + a + " " + a + " " + b + "</ofd:Glyphs></ofd:CGTransform>"
      "<ofd:TextCode X=\"5\" Y=\"20\">\xEE\x80\x80&#x1;x</ofd:TextCode></ofd:TextObject>");
  std::vector<std::string> texts;
  for (const CA_TextChar& ch : chars) texts.push_back(Utf8(ch.text));
  EXPECT_EQ(texts, (std::vector<std::string>{"A", "A", "x"}));
}

TEST_F(PageText, BoxesAreInMillimetresAtAnyScaleAndTurn) {
  const std::string object =
      "<ofd:TextObject ID=\"1\" Boundary=\"0 0 100 50\" Font=\"4\" Size=\"10\" "
      "CTM=\"0 1 -1 0 50 0\"><ofd:TextCode X=\"10\" Y=\"10\">A</ofd:TextCode></ofd:TextObject>";
  for (float scale : {1.f, 3.7795f, 10.f}) {
    SCOPED_TRACE(scale);
    std::vector<CA_TextChar> chars = Chars(object, scale);
    ASSERT_EQ(chars.size(), 1u);
    // (10, 10) turned a quarter clockwise about the origin, then moved by 50:
    // the baseline runs down the page from (40, 10).
    EXPECT_NEAR(chars[0].x, 40, 1e-3);
    EXPECT_NEAR(chars[0].y, 10, 1e-3);
    EXPECT_NEAR(chars[0].dirX, 0, 1e-5);
    EXPECT_NEAR(chars[0].dirY, 1, 1e-5);
    EXPECT_NEAR(chars[0].box.left, 40 - 1.2f, 1e-3);
    EXPECT_NEAR(chars[0].box.right, 40 + 8.8f, 1e-3);
    EXPECT_NEAR(chars[0].box.top, 10, 1e-3);
    EXPECT_NEAR(chars[0].box.bottom, 17, 1e-3);
    EXPECT_NEAR(chars[0].size, 10, 1e-3);
  }
}

TEST_F(PageText, LinesReadTopToBottomAndLeftToRight) {
  // Drawn out of order: the second line first, then the first line's right
  // half, then its left half; a wide gap parts words.
  std::vector<CA_TextChar> chars = Chars(
      "<ofd:TextObject ID=\"1\" Boundary=\"0 0 100 50\" Font=\"4\" Size=\"5\">"
      "<ofd:TextCode X=\"10\" Y=\"30\">CD</ofd:TextCode></ofd:TextObject>"
      "<ofd:TextObject ID=\"2\" Boundary=\"0 0 100 50\" Font=\"4\" Size=\"5\">"
      "<ofd:TextCode X=\"40\" Y=\"10.5\">XY</ofd:TextCode></ofd:TextObject>"
      "<ofd:TextObject ID=\"3\" Boundary=\"0 0 100 50\" Font=\"4\" Size=\"5\">"
      "<ofd:TextCode X=\"10\" Y=\"10\">AB 12</ofd:TextCode></ofd:TextObject>");
  std::vector<CA_TextLine> lines = CA_GroupTextLines(chars);
  EXPECT_EQ(std::string(CA_TextOfLines(chars, lines).c_str()), "AB 12 XY\nCD\n");
  ASSERT_EQ(lines.size(), 2u);
  ASSERT_EQ(lines[0].words.size(), 3u);
  EXPECT_NEAR(lines[0].words[2].box.left, 40, 1e-3);
  EXPECT_NEAR(lines[0].box.left, 10, 1e-3);
  EXPECT_EQ(chars[lines[0].words[2].first].objectId, 2u);
}

TEST_F(PageText, TheDeviceRefusesWhatItCannotHold) {
  std::vector<CA_TextChar> chars;
  CCA_Matrix identity;
  EXPECT_EQ(CA_CreateTextDevice(0, 10, identity, &chars), nullptr);
  EXPECT_EQ(CA_CreateTextDevice(10, 10, identity, nullptr), nullptr);
  CCA_Matrix broken(1, 0, 0, 1, 0, 0);
  broken.e = std::numeric_limits<float>::infinity();
  EXPECT_EQ(CA_CreateTextDevice(10, 10, broken, &chars), nullptr);
}

}  // namespace
