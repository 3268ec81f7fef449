/*
 * Checks how CCA_Font loads a face, maps a UTF-16 unit to a glyph index and measures that glyph in
 * thousandths of the em. The lookups run in two steps: the character code gives an index, with 0
 * for no glyph, and the index gives width and height. Loading is tested from file, memory and
 * family name, and a failed load must leave the earlier face in use. The Regular and Bold fixtures
 * give 'm' different advances, 800 and 900, so that one number tells which face is active.
 */
#include "platform/cca_font.h"

#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "support/fixtures.h"
#include "test_fonts.h"
#include "support/allocation_walk.h"

namespace {

using fonttest::W;

struct MetricCase {
  char16_t unit;
  int advance;
  int height;
};

// The README table of tests/fixtures/fonts.
const MetricCase kRegularMetrics[] = {
    {u'中', 1000, 800}, {u'国', 1000, 800}, {u'章', 1000, 800}, {u'一', 1000, 800},
    {u'A', 700, 700},   {u'Z', 700, 700},   {u'W', 1000, 700},  {u'0', 500, 700},
    {u'1', 500, 720},   {u'a', 500, 600},   {u'b', 500, 610},   {u'i', 250, 750},
    {u'm', 800, 500},   {u'_', 500, 0},     {u' ', 250, 0},     {0x3000, 1000, 0},
};

class FontMetricsTest : public testing::Test {
 protected:
  // A fatal failure in SetUp makes GoogleTest skip the test body, so no test here measures an
  // unloaded font.
  void SetUp() override { ASSERT_TRUE(font_.LoadFontFile(fonttest::Regular().c_str())); }
  CCA_Font font_;
};

TEST_F(FontMetricsTest, MatchTheFixtureTable) {
  for (const MetricCase& c : kRegularMetrics) {
    SCOPED_TRACE(testing::Message() << "U+" << std::hex << int(c.unit));
    const unsigned int glyph = font_.GlyphIndexFromCharCode(c.unit);
    // Index 0 means no glyph and measures zero, so a missing character is reported here and not as
    // a wrong width.
    ASSERT_NE(glyph, 0u);
    EXPECT_EQ(font_.GetGlyphWidth(glyph), c.advance);
    EXPECT_EQ(font_.GetGlyphHeight(glyph), c.height);
  }
}

TEST_F(FontMetricsTest, UnitsWithoutAGlyphGiveZero) {
  // 乙 is not in the font; surrogates never name a glyph, although U+20000
  // (D840 DC00) is in the font; values past U+FFFF are no UTF-16 unit.
  const unsigned int codes[] = {0x4E59, u'c', 0xD800, 0xD840, 0xDBFF, 0xDC00, 0xDFFF,
                                0x20000, 0x110000, 0xFFFFFFFFu};
  for (unsigned int code : codes) {
    EXPECT_EQ(font_.GlyphIndexFromCharCode(code), 0u) << std::hex << code;
  }
}

TEST_F(FontMetricsTest, GlyphZeroAndOutOfRangeGlyphsMeasureZero) {
  CA_FontFace face = font_.GetFontFace();
  ASSERT_NE(face, nullptr);
  // Valid indices run from 0 to 61, so 62 is the first one past the end. The largest value would
  // turn into -1 if it were narrowed to a signed int.
  const unsigned int glyphs[] = {0u, 62u, 1000u, 0xFFFFFFFFu};  // the font has 62 glyphs
  for (unsigned int glyph : glyphs) {
    EXPECT_EQ(font_.GetGlyphWidth(glyph), 0) << glyph;
    EXPECT_EQ(font_.GetGlyphHeight(glyph), 0) << glyph;
  }
  EXPECT_NE(font_.GetGlyphWidth(61), 0);  // the last glyph is real
}

TEST(FontScalingTest, OtherUnitsPerEmScaleToThousandthsRoundingHalfUp) {
  CCA_Font font;
  ASSERT_TRUE(font.LoadFontFile(fonttest::Scaled().c_str()));
  const MetricCase cases[] = {{u'A', 600, 700}, {u'B', 63, 63}, {u'C', 1000, 0}};
  for (const MetricCase& c : cases) {
    SCOPED_TRACE(char(c.unit));
    const unsigned int glyph = font.GlyphIndexFromCharCode(c.unit);
    ASSERT_NE(glyph, 0u);
    EXPECT_EQ(font.GetGlyphWidth(glyph), c.advance);
    EXPECT_EQ(font.GetGlyphHeight(glyph), c.height);
  }
}

TEST(FontTest, UnloadedFontHasNoFaceAndMeasuresZero) {
  CCA_Font font(nullptr);
  EXPECT_EQ(font.GetFontFace(), nullptr);
  EXPECT_EQ(font.GlyphIndexFromCharCode(u'A'), 0u);
  // Glyph 1 is asked for because glyph 0 measures zero even in a loaded font.
  EXPECT_EQ(font.GetGlyphWidth(1), 0);
  EXPECT_EQ(font.GetGlyphHeight(1), 0);
  EXPECT_TRUE(font.GetLoadedFamily().IsEmpty());
}

TEST(FontTest, MemoryFontIsACopy) {
  std::vector<unsigned char> bytes = testsupport::ReadFile(fonttest::Regular());
  ASSERT_FALSE(bytes.empty());
  CCA_Font font;
  ASSERT_TRUE(font.LoadFontMemory(bytes.data(), bytes.size()));
  // Zeroing comes before freeing: released memory often keeps its old contents, and a font still
  // pointing at it could then pass by luck. clear() alone keeps the capacity, hence
  // shrink_to_fit().
  std::fill(bytes.begin(), bytes.end(), 0);
  bytes.clear();
  bytes.shrink_to_fit();
  EXPECT_EQ(fonttest::AdvanceOf(font, u'm'), 800);
  EXPECT_EQ(font.GetGlyphHeight(font.GlyphIndexFromCharCode(u'i')), 750);
  EXPECT_STREQ(font.GetLoadedFamily().c_str(), "Varnel Test");
}

TEST(FontTest, UnreadableFontsFailAndKeepTheLoadedFace) {
  CCA_Font font;
  ASSERT_TRUE(font.LoadFontFile(fonttest::Regular().c_str()));
  CA_FontFace face = font.GetFontFace();

  // Bold's bytes are used for the bad sizes and face indices, so a load that wrongly succeeded
  // would change the advance of 'm' from 800 to 900.
  std::vector<unsigned char> bytes = testsupport::ReadFile(fonttest::Bold());
  ASSERT_GT(bytes.size(), 64u);
  const std::vector<unsigned char> truncated(bytes.begin(), bytes.begin() + 12);
  const std::vector<unsigned char> garbage(4096, 0xA5);
  EXPECT_FALSE(font.LoadFontMemory(truncated.data(), truncated.size()));
  EXPECT_FALSE(font.LoadFontMemory(garbage.data(), garbage.size()));
  EXPECT_FALSE(font.LoadFontMemory(nullptr, 100));
  EXPECT_FALSE(font.LoadFontMemory(bytes.data(), 0));
  EXPECT_FALSE(font.LoadFontMemory(bytes.data(), bytes.size(), 1));  // no second face
  EXPECT_FALSE(font.LoadFontMemory(bytes.data(), bytes.size(), -1));
  EXPECT_FALSE(font.LoadFontFile("/nonexistent/font.ttf"));
  EXPECT_FALSE(font.LoadFontFile(nullptr));
  EXPECT_FALSE(font.LoadFontFile(""));
  EXPECT_EQ(font.LoadFont(W("Varnel No Such Family"), W("Varnel No Such Family"), 3, 700, 0), 0);

  // The handle must be the same one as before; the advance then shows that the face behind it
  // still works.
  EXPECT_EQ(font.GetFontFace(), face);
  EXPECT_EQ(fonttest::AdvanceOf(font, u'm'), 800);
}

TEST(FontTest, ReloadingReplacesTheFace) {
  CCA_Font font;
  ASSERT_TRUE(font.LoadFontFile(fonttest::Regular().c_str()));
  ASSERT_TRUE(font.LoadFontFile(fonttest::Bold().c_str()));
  EXPECT_EQ(fonttest::AdvanceOf(font, u'm'), 900);
}

TEST(FontTest, ExhaustedMemoryAtAnyPointLeavesTheFontAsItWas) {
  const std::vector<unsigned char> bytes = testsupport::ReadFile(fonttest::Bold());
  ASSERT_FALSE(bytes.empty());
  CCA_Font font;
  ASSERT_TRUE(font.LoadFontFile(fonttest::Regular().c_str()));
  // The check after a failed run expects Regular's 800. The run that finally succeeds puts Bold in
  // place, which is why the last line of the test expects 900.
  testsupport::AllocationWalk walk = testsupport::WalkAllocationFailures(
      [&] { return font.LoadFontMemory(bytes.data(), bytes.size()); },
      [&](long n) { ASSERT_EQ(fonttest::AdvanceOf(font, u'm'), 800) << "after " << n; }, 10000,
      // A failed load may keep a couple of allocations until the font goes
      // (the leak check at the end of the test still holds).
      false);
  ASSERT_TRUE(walk.completed());
  // Without this, a walk whose first run succeeded would pass with no failure ever tried.
  EXPECT_GT(walk.failedRuns, 0);  // the walk did pass through failures
  EXPECT_EQ(fonttest::AdvanceOf(font, u'm'), 900);
}

}  // namespace
