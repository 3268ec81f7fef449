/*
 * Checks how the glyphs of a text run get their positions. OFD_ParseDeltas expands the compact
 * delta text into a list of distances, and OFD_LayoutTextCode walks the characters with a pen,
 * moving it by the deltas while there are some and by the glyph's advance after that. The pen
 * position is passed by reference, so one run can go on where the last one ended.
 */
#include "ofd/ofd_textcode.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct DeltaCase {
  const char* text;
  bool ok;
  std::vector<float> expected;
};

// "g n v" stands for n copies of v, so "1 g 2 0.5 7" gives 1, 0.5, 0.5, 7. A count of 0 still
// consumes its value: "g 0 5 1" leaves only the 1.
TEST(OfdTextCode, DeltasWithGroups) {
  const DeltaCase cases[] = {
      {"1 2 3", true, {1, 2, 3}},
      {"g 3 4.5", true, {4.5f, 4.5f, 4.5f}},
      {"1 g 2 0.5 7", true, {1, 0.5f, 0.5f, 7}},
      {"g 2 1 g 2 2", true, {1, 1, 2, 2}},
      {"  ", true, {}},
      {"g 0 5 1", true, {1}},
      {"g 2", false, {}},        // a group without its value
      {"1 x 2", false, {1}},     // malformed token: the deltas before it stay
      {"g -1 5", false, {}},
  };
  for (const DeltaCase& c : cases) {
    std::vector<float> deltas;
    EXPECT_EQ(OFD_ParseDeltas(c.text, deltas, 1000), c.ok) << c.text;
    EXPECT_EQ(deltas, c.expected) << c.text;
  }
}

// The cap applies while the group is being expanded, so the huge count neither fills memory nor
// counts as an error. The list stops at 100 entries.
TEST(OfdTextCode, HostileRepeatIsCapped) {
  std::vector<float> deltas;
  EXPECT_TRUE(OFD_ParseDeltas("g 4000000000 1 2", deltas, 100));
  EXPECT_EQ(deltas.size(), 100u);
}

TEST(OfdTextCode, LayoutUsesDeltasThenAdvances) {
  std::vector<OFD_Glyph> glyphs;
  float x = 10;
  float y = 20;
  auto advance = [](CA_WCHAR) { return 3.f; };
  // Two deltas for four glyphs: the third and fourth move by the advance.
  OFD_LayoutTextCode(CCA_WString(u"abcd"), {5, 6}, {1}, advance, x, y, glyphs);
  ASSERT_EQ(glyphs.size(), 4u);
  const float expectX[] = {10, 15, 21, 24};
  const float expectY[] = {20, 21, 21, 21};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(glyphs[i].x, expectX[i]) << i;
    EXPECT_FLOAT_EQ(glyphs[i].y, expectY[i]) << i;
  }
  EXPECT_EQ(glyphs[2].code, u'c');
  // The pen ends after the last glyph, where a following TextCode goes on.
  EXPECT_FLOAT_EQ(x, 27);
  EXPECT_FLOAT_EQ(y, 21);
}

// The third of three glyphs lies two advances from the start, so an advance of 4 puts it 8 units
// along the direction.
TEST(OfdTextCode, ReadingDirectionSteersGlyphsWithoutDeltas) {
  auto advance = [](CA_WCHAR) { return 4.f; };
  struct {
    float dirX, dirY;
    float lastX, lastY;
  } cases[] = {{1, 0, 8, 0}, {0, 1, 0, 8}, {-1, 0, -8, 0}, {0, -1, 0, -8}};
  for (const auto& c : cases) {
    std::vector<OFD_Glyph> glyphs;
    float x = 0;
    float y = 0;
    OFD_LayoutTextCode(CCA_WString(u"abc"), {}, {}, advance, x, y, glyphs, c.dirX, c.dirY);
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_FLOAT_EQ(glyphs[2].x, c.lastX);
    EXPECT_FLOAT_EQ(glyphs[2].y, c.lastY);
  }
  // Given deltas win over the direction.
  std::vector<OFD_Glyph> glyphs;
  float x = 0;
  float y = 0;
  // The y delta of 6 replaces the advance of 4 that the downward direction would have given.
  OFD_LayoutTextCode(CCA_WString(u"ab"), {}, {6}, advance, x, y, glyphs, 0, 1);
  EXPECT_FLOAT_EQ(glyphs[1].x, 0);
  EXPECT_FLOAT_EQ(glyphs[1].y, 6);
}

}  // namespace
