// The laid-out stamp text of a seal annotation, as text objects.
#include "stamp/stamp_text_rect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <new>
#include <ostream>
#include <string>
#include <vector>

#include "platform/ca_object.h"
#include "stamp/stamp_on_page.h"
#include "stamp_fixture.h"
#include "support/recording_device.h"

#ifdef VARNEL_TEST_HAVE_OFD
#include "platform/cofd_annotationseal.h"
#include "support/allocation_walk.h"
#endif

namespace varnel {
namespace {

using stamptest::BaselineCentre;
using stamptest::Param;
using stamptest::RotationOf;

// Points to millimetres in double, narrowed to float once at the end: 72 points give 25.4 mm.
// Tests that compare floats exactly take their size from here, so another rounding in this line
// could fail them.
float SizeOf(unsigned int points) { return static_cast<float>(points * 25.4 / 72.0); }
// Turns a metric in thousandths of an em into millimetres in two float steps, multiply then
// divide: 700 at a size of 25.4 gives 17.78. Dividing first could round to a different float and
// break the exact comparisons.
float Mm(int metric, float size) {
  float scaled = static_cast<float>(metric) * size;
  return scaled / 1000.0f;
}

// Metrics chosen per unit; units not listed have no glyph.
class FakeMetrics : public PageGlyphMetrics {
 public:
  struct Glyph {
    int advance;
    int height;
  };
  explicit FakeMetrics(std::map<char16_t, Glyph> glyphs) : glyphs_(std::move(glyphs)) {}
  // The unit doubles as its own glyph index, which lets Advance and Height cast the index back and
  // find the same map entry. An unlisted unit yields 0.
  unsigned int GlyphIndex(CA_WCHAR unit) override {
    auto it = glyphs_.find(unit);
    return it == glyphs_.end() ? 0 : static_cast<unsigned int>(unit);
  }
  // at() throws std::out_of_range for an index without an entry, so a layout that asked for the
  // advance of glyph 0 would fail the test instead of quietly getting a width.
  int Advance(unsigned int glyph) override { return glyphs_.at(static_cast<char16_t>(glyph)).advance; }
  int Height(unsigned int glyph) override { return glyphs_.at(static_cast<char16_t>(glyph)).height; }

 private:
  std::map<char16_t, Glyph> glyphs_;
};

// At an em of 1000 mm a metric in thousandths is that many millimetres.
struct StraightCase {
  const char* name;
  const char16_t* text;
  int horizontalAlign, verticalAlign, outside;
  CCA_GRect boundary;
  // Expected band; its top is also the y expected of every unit.
  CCA_GRect rect;
  // One x per unit of `text`, units without a glyph included.
  std::vector<float> xs;
};

// a 2 mm, b 3 mm, c 4 mm, d 4 mm tall and 4 wide, e 6 wide; '?' has no glyph.
const std::map<char16_t, FakeMetrics::Glyph> kMmGlyphs = {
    {u'a', {2, 0}}, {u'b', {3, 0}}, {u'c', {4, 0}}, {u'd', {4, 4}}, {u'e', {6, 0}}};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of a dump
// of its bytes.
void PrintTo(const StraightCase& c, std::ostream* os) { *os << c.name; }

// The band is the tallest glyph plus 1 mm, so text of height 0 still gets 1 mm. Right-aligned "de"
// is 10 mm wide in a 6 mm box and starts at 10 - (10 - 6) = 6; centred "abc" starts at 10 + (30 -
// 9) / 2 = 20.5. A 4 mm glyph takes 20 to 25 inside the top edge and 15 to 20 outside it. Vertical
// centring gives the same band for either value of `outside`.
const StraightCase kStraightCases[] = {
    {"AdvancesTwoThreeFour", u"abc", 0, 0, 0, {10, 20, 40, 50}, {10, 20, 19, 21}, {10, 12, 15}},
    {"RightOverhang", u"de", 1, 0, 0, {10, 20, 16, 50}, {6, 20, 16, 25}, {6, 10}},
    {"CentreOfBox", u"abc", 2, 0, 0, {10, 20, 40, 50}, {20.5f, 20, 29.5f, 21}, {20.5f, 22.5f, 25.5f}},
    {"OtherCodeCentres", u"abc", 9, 0, 0, {10, 20, 40, 50}, {20.5f, 20, 29.5f, 21}, {20.5f, 22.5f, 25.5f}},
    {"TopInside", u"d", 0, 0, 0, {10, 20, 40, 50}, {10, 20, 14, 25}, {10}},
    {"TopOutside", u"d", 0, 0, 1, {10, 20, 40, 50}, {10, 15, 14, 20}, {10}},
    {"BottomInside", u"d", 0, 1, 0, {10, 20, 40, 50}, {10, 45, 14, 50}, {10}},
    {"BottomOutside", u"d", 0, 1, 1, {10, 20, 40, 50}, {10, 50, 14, 55}, {10}},
    // c = (40 * 0.5 + 100) + 4 * 0.5 = 122; bottom 122 - 4 - 1.
    {"Centre", u"d", 0, 2, 0, {10, 100, 40, 140}, {10, 122, 14, 117}, {10}},
    {"CentreOutside", u"d", 0, 2, 1, {10, 100, 40, 140}, {10, 122, 14, 117}, {10}},
    {"UnknownVerticalSetsNoBand", u"da", 0, 5, 0, {10, 20, 40, 50}, {10, 0, 16, 0}, {10, 14}},
    {"NoGlyphAtAll", u"???", 2, 0, 0, {10, 20, 40, 50}, {25, 20, 25, 21}, {25, 25, 25}},
    {"UnitWithoutGlyphSharesTheNextX", u"a?b", 0, 0, 0, {10, 20, 40, 50}, {10, 20, 15, 21}, {10, 12, 12}},
    // Width is |right - left|, the start still counts from `left`: 40 - (9 - 30).
    {"MirroredBoundary", u"abc", 1, 0, 0, {40, 20, 10, 50}, {61, 20, 70, 21}, {61, 63, 66}},
};

class StraightRects : public stamptest::StampTest,
                      public testing::WithParamInterface<StraightCase> {};

TEST_P(StraightRects, BandAndPositions) {
  const StraightCase& c = GetParam();
  FakeMetrics metrics(kMmGlyphs);
  RenderSealParam::TextParam param = Param(c.text);
  param.horizontalAlign = c.horizontalAlign;
  param.verticalAlign = c.verticalAlign;
  param.outside = c.outside;
  const TextObject line = LayoutStraightTextRect(c.boundary, param, 1000.0f, metrics);
  // The expected numbers are whole or end in a half, which floats hold exactly, so no tolerance is
  // needed.
  EXPECT_EQ(line.rect.left, c.rect.left);
  EXPECT_EQ(line.rect.top, c.rect.top);
  EXPECT_EQ(line.rect.right, c.rect.right);
  EXPECT_EQ(line.rect.bottom, c.rect.bottom);
  EXPECT_TRUE(line.matrix.IsIdentity());
  // Fatal on a mismatch, because the loop indexes both vectors with the same i.
  ASSERT_EQ(line.chars.size(), c.xs.size());
  for (size_t i = 0; i < c.xs.size(); ++i) {
    // A unit without a glyph keeps its code and its place in `chars`; it only adds no width.
    EXPECT_EQ(line.chars[i].code, c.text[i]) << i;
    EXPECT_EQ(line.chars[i].x, c.xs[i]) << i;
    EXPECT_EQ(line.chars[i].y, c.rect.top) << i;
  }
}

// The name becomes part of the test's name, so each must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Layouts, StraightRects, testing::ValuesIn(kStraightCases),
                         [](const testing::TestParamInfo<StraightCase>& info) {
                           return std::string(info.param.name);
                         });

// A glyph replaces the tallest height only when it exceeds it by more than 0.1 mm. At a 5 mm em,
// 600 is 3 mm and 610 is 3.05 mm: 600 then 610 keeps 3, while 610 then 600 keeps 3.05. The
// comparison is with the height held, not with the previous glyph, so 600, 610, 620, 630 stays at
// 3 until 3.15 replaces it.
TEST(StraightRectHeights, WithinATenthKeepTheMaximum) {
  struct Row {
    const char* name;
    std::vector<int> heights;  // thousandths of a 5 mm em
    float maxH;
  };
  const Row rows[] = {
      {"ThreeThenThreeOhFive", {600, 610}, 3.0f},
      {"ThreeOhFiveThenThree", {610, 600}, Mm(610, 5.0f)},
      {"MoreThanATenthTaller", {600, 630}, Mm(630, 5.0f)},
      {"FirstMustExceedATenth", {18}, 0.0f},  // 0.09 mm
      {"CreepingUpReplacesOncePastATenth", {600, 610, 620, 630}, Mm(630, 5.0f)},
  };
  for (const Row& row : rows) {
    std::map<char16_t, FakeMetrics::Glyph> glyphs;
    std::u16string text;
    for (size_t i = 0; i < row.heights.size(); ++i) {
      // Consecutive units from 'A' give each height a glyph of its own, even if two heights were
      // equal.
      const char16_t unit = static_cast<char16_t>(u'A' + i);
      glyphs[unit] = {500, row.heights[i]};
      text += unit;
    }
    FakeMetrics metrics(glyphs);
    RenderSealParam::TextParam param = Param(text.c_str());
    param.verticalAlign = 0;
    const TextObject line = LayoutStraightTextRect(CCA_GRect(0, 20, 50, 60), param, 5.0f, metrics);
    // The top stays on the box's edge at 20, so the bottom alone reveals the height that was kept.
    // The parentheses fix the order of the float additions.
    EXPECT_EQ(line.rect.bottom, (20.0f + row.maxH) + 1.0f) << row.name;
  }
}

class SealTextRectTest : public stamptest::StampTest {};

// The exported path on the test font: "Ai" at 72 pt over (10, 20)-(60, 80).
TEST_F(SealTextRectTest, StraightOnTheTestFont) {
  const float size = SizeOf(72);
  const float advA = Mm(700, size), advI = Mm(250, size);
  const float maxH = Mm(750, size);
  RenderSealParam::TextParam param = Param(u"Ai");
  param.fontSize = 72;
  param.horizontalAlign = 1;
  param.verticalAlign = 0;
  std::vector<TextObject> objects;
  ASSERT_TRUE(LayoutSealTextRects(CCA_GRect(10, 20, 60, 80), param, objects));
  ASSERT_EQ(objects.size(), 1u);
  const TextObject& line = objects[0];
  // Right alignment counted from the left edge: "Ai" is 17.78 + 6.35 = 24.13 mm wide, so it starts
  // at 10 - (24.13 - 50) = 35.87. Writing it as 60 - 24.13 could round differently.
  const float left = 10.0f - ((advA + advI) - 50.0f);
  EXPECT_EQ(line.rect.left, left);
  EXPECT_EQ(line.rect.right, left + (advA + advI));
  EXPECT_EQ(line.rect.top, 20.0f);
  EXPECT_EQ(line.rect.bottom, (20.0f + maxH) + 1.0f);
  ASSERT_EQ(line.chars.size(), 2u);
  EXPECT_EQ(line.chars[0].x, left);
  EXPECT_EQ(line.chars[1].x, left + advA);
  // The band matches the line that AddStampOnPage draws: its baseline
  // maxH below the top.
  testsupport::RecordingDevice device(100, 100);
  // An identity page matrix leaves e and f of the drawn text in layout coordinates, so they
  // compare directly with the band.
  AddStampOnPage(&device, CCA_GRect(10, 20, 60, 80), CCA_Matrix(), param);
  ASSERT_EQ(device.TextCalls().size(), 1u);
  EXPECT_EQ(device.TextCalls()[0].matrix.e, line.rect.left);
  // The baseline leaves out the extra 1 mm: it lies at 20 + 19.05 = 39.05, while the band ends at
  // 40.05.
  EXPECT_EQ(device.TextCalls()[0].matrix.f, line.rect.top + maxH);
}

TEST_F(SealTextRectTest, FailuresAppendNothing) {
  struct Row {
    const char* name;
    unsigned int fontSize;
    const char16_t* text;
    const char16_t* family;
    CCA_GRect boundary;
  };
  const CCA_GRect box(10, 20, 60, 80);
  // Each row spoils one input and keeps the others usable, so a failure can be traced to that
  // input.
  const Row rows[] = {
      {"FontSizeZero", 0, u"中国", stamptest::kFamily, box},
      {"EmptyText", 12, u"", stamptest::kFamily, box},
      {"LeftEqualsRight", 12, u"中国", stamptest::kFamily, CCA_GRect(10, 20, 10, 80)},
      {"TopEqualsBottom", 12, u"中国", stamptest::kFamily, CCA_GRect(10, 20, 60, 20)},
      {"UnknownFamily", 12, u"中国", u"No Such Family Anywhere", box},
  };
  for (int layout : {0, 1}) {
    for (const Row& row : rows) {
      RenderSealParam::TextParam param = Param(row.text);
      param.fontSize = row.fontSize;
      param.fontName = CCA_WString(row.family);
      param.layout = layout;
      // An entry already in the vector shows both kinds of damage: a failing call that clears the
      // vector and one that writes over what it holds.
      std::vector<TextObject> objects(1);
      objects[0].rect = CCA_GRect(1, 2, 3, 4);
      objects[0].chars.resize(2);
      EXPECT_FALSE(LayoutSealTextRects(row.boundary, param, objects)) << row.name;
      ASSERT_EQ(objects.size(), 1u) << row.name;
      EXPECT_EQ(objects[0].rect.right, 3.0f);
      EXPECT_EQ(objects[0].chars.size(), 2u);
    }
  }
}

TEST_F(SealTextRectTest, NoPlatformContext) {
  // Text and box are those that succeed in CallsAppend, so the missing context is what makes both
  // layouts fail here.
  CCA_Context::Destroy();
  for (int layout : {0, 1}) {
    RenderSealParam::TextParam param = Param(u"中国");
    param.layout = layout;
    std::vector<TextObject> objects;
    EXPECT_FALSE(LayoutSealTextRects(CCA_GRect(0, 0, 40, 40), param, objects));
    EXPECT_TRUE(objects.empty());
  }
}

TEST_F(SealTextRectTest, CallsAppend) {
  RenderSealParam::TextParam param = Param(u"中国");
  std::vector<TextObject> objects;
  ASSERT_TRUE(LayoutSealTextRects(CCA_GRect(0, 0, 40, 40), param, objects));
  ASSERT_TRUE(LayoutSealTextRects(CCA_GRect(0, 0, 40, 40), param, objects));
  param.layout = 1;
  ASSERT_TRUE(LayoutSealTextRects(CCA_GRect(0, 0, 40, 40), param, objects));
  // Straight text adds one object holding both units, round text one object per unit: 1 + 1 + 2 =
  // 4.
  ASSERT_EQ(objects.size(), 4u);
  EXPECT_EQ(objects[0].chars.size(), 2u);
  EXPECT_EQ(objects[1].chars.size(), 2u);
  EXPECT_EQ(objects[2].chars.size(), 1u);
  EXPECT_EQ(objects[3].chars.size(), 1u);
}

TEST_F(SealTextRectTest, AngleDoesNotTurnTheRects) {
  RenderSealParam::TextParam param = Param(u"中国A");
  param.verticalAlign = 2;
  std::vector<TextObject> flat, turned;
  ASSERT_TRUE(LayoutSealTextRects(CCA_GRect(0, 0, 40, 40), param, flat));
  param.angle = 45;
  ASSERT_TRUE(LayoutSealTextRects(CCA_GRect(0, 0, 40, 40), param, turned));
  ASSERT_EQ(flat.size(), 1u);
  ASSERT_EQ(turned.size(), 1u);
  // Comparing bytes is stricter than ==, which would let 0 and -0 pass as equal.
  EXPECT_EQ(std::memcmp(&flat[0].rect, &turned[0].rect, sizeof(CCA_GRect)), 0);
  // The angle doesn't go into the matrix either, so the result carries no trace of param.angle.
  EXPECT_TRUE(turned[0].matrix.IsIdentity());
  for (size_t i = 0; i < flat[0].chars.size(); ++i) {
    EXPECT_EQ(flat[0].chars[i].x, turned[0].chars[i].x);
    EXPECT_EQ(flat[0].chars[i].y, turned[0].chars[i].y);
  }
}

// Four units round a 100 mm square: at 9, 12, 3 and 6 o'clock turned by
// -90, 0, 90 and 180 degrees; no band, one (unit, 0, 0) each.
TEST_F(SealTextRectTest, RoundFourUnits) {
  const float size = SizeOf(72);
  // The glyphs stand on an ellipse set in from the box by two thirds of the size: 16.93 mm at
  // 25.4, which leaves a semi-axis of 50 - 16.93 = 33.07.
  const double g2 = size / 3.0f + size / 3.0f;
  RenderSealParam::TextParam param = Param(stamptest::kFourCjk);
  param.fontSize = 72;
  param.layout = 1;
  std::vector<TextObject> objects;
  ASSERT_TRUE(LayoutSealTextRects(CCA_GRect(0, 0, 100, 100), param, objects));
  ASSERT_EQ(objects.size(), 4u);
  // Each row is the x and y of the baseline's middle and the rotation in degrees, in the order of
  // the units.
  const double expected[4][3] = {{g2, 50, -90}, {50, g2, 0}, {100 - g2, 50, 90}, {50, 100 - g2, 180}};
  for (int i = 0; i < 4; ++i) {
    const TextObject& object = objects[i];
    EXPECT_TRUE(object.rect.IsRectNull());
    ASSERT_EQ(object.chars.size(), 1u);
    EXPECT_EQ(object.chars[0].code, stamptest::kFourCjk[i]);
    // Round text keeps its whole position in the matrix, so the unit itself sits at the origin.
    EXPECT_EQ(object.chars[0].x, 0.0f);
    EXPECT_EQ(object.chars[0].y, 0.0f);
    double x = 0, y = 0;
    // The second argument is the glyph's advance, here a full em.
    BaselineCentre(object.matrix, size, x, y);
    EXPECT_NEAR(x, expected[i][0], 1e-4) << i;
    EXPECT_NEAR(y, expected[i][1], 1e-4) << i;
    const double rotation = RotationOf(object.matrix);
    // 180 and -180 are the same turn, and rounding may give either sign, so the bottom glyph is
    // compared without it.
    EXPECT_NEAR(expected[i][2] == 180 ? std::fabs(rotation) : rotation, expected[i][2], 1e-3);
  }
}

// The placements are exactly those AddStampOnPage draws, before the page
// matrix; every ray 360 / n degrees on from the one before.
TEST_F(SealTextRectTest, RoundMatchesThePageDrawing) {
  // Every layout value tried here, -7 included, must give the round form with one object per unit.
  for (int layout : {1, 2, 3, -7}) {
    RenderSealParam::TextParam param = Param(u"中A国i测试乙");
    param.fontSize = 20;
    param.layout = layout;
    param.offsetX = 3;
    param.offsetY = -2;
    param.horizontalAlign = 2;
    param.verticalAlign = 0;
    const CCA_GRect box(12, 30, 72, 70);
    std::vector<TextObject> objects;
    ASSERT_TRUE(LayoutSealTextRects(box, param, objects));
    ASSERT_EQ(objects.size(), 7u);
    testsupport::RecordingDevice device(100, 100);
    AddStampOnPage(&device, box, CCA_Matrix(), param);
    const auto calls = device.TextCalls();
    ASSERT_EQ(calls.size(), 7u);
    double previous = 0;
    for (int i = 0; i < 7; ++i) {
      // The rotation terms may differ by a few units in the last place, but the positions must
      // match exactly.
      EXPECT_FLOAT_EQ(objects[i].matrix.a, calls[i].matrix.a);
      EXPECT_FLOAT_EQ(objects[i].matrix.b, calls[i].matrix.b);
      EXPECT_EQ(objects[i].matrix.e, calls[i].matrix.e);
      EXPECT_EQ(objects[i].matrix.f, calls[i].matrix.f);
      // Ray angle of the glyph's point, on a circle-normalised ellipse.
      const float size = SizeOf(20);
      const float g2 = size / 3.0f + size / 3.0f;
      // offsetY shortens the horizontal semi-axis and offsetX the vertical one. The box is 60 by
      // 40, so these are 30 + 2 - 4.70 = 27.30 and 20 - 3 - 4.70 = 12.30.
      const double a = 30.0 - (-2) - g2, b = 20.0 - 3 - g2;
      const char16_t unit = param.text[i];
      const int advance = unit == u'A' ? 700 : unit == u'i' ? 250 : unit == u'乙' ? 0 : 1000;
      double x = 0, y = 0;
      BaselineCentre(objects[i].matrix, Mm(advance, size), x, y);
      // (42, 50) is the centre of the box.
      const double dx = x - 42, dy = y - 50;
      EXPECT_NEAR((dx / a) * (dx / a) + (dy / b) * (dy / b), 1.0, 1e-4) << i;
      const double ray = std::atan2(dy, dx) * 180.0 / M_PI;  // clockwise from 3 o'clock
      if (i > 0) {
        // Adding 360 before fmod carries the step over the jump of atan2 from 180 to -180: from
        // 167.14 to -141.43 is -308.57, which becomes 51.43, or 360 / 7.
        double step = std::fmod(ray - previous + 360.0, 360.0);
        EXPECT_NEAR(step, 360.0 / 7, 2e-3) << i;
      }
      previous = ray;
    }
  }
}

// The page round layout written out step by step, to compare bit for bit.
CCA_Matrix ReferencePagePlacement(const CCA_GRect& box, int offsetX, int offsetY, int k, float size,
                                  int n, int i, int advance) {
  const double pi180 = 0.017453292519943295;
  // The absolute value lets a box with swapped edges, such as {40, 40, 0, 0}, give the same
  // semi-axes as the upright one.
  float W = std::fabs(box.right - box.left);
  float H = std::fabs(box.bottom - box.top);
  float cx = (box.left + box.right) * 0.5f;
  float cy = (box.top + box.bottom) * 0.5f;
  float g2 = size / 3.0f + size / 3.0f;
  float a = W * 0.5f - static_cast<float>(offsetY) - g2;
  float b = H * 0.5f - static_cast<float>(offsetX) - g2;
  float step = 360.0f / static_cast<float>(n);
  // Integer division: 7 units give the bounds 1, 3 and 5, so j is 0 for units 0 and 1, 1 for 2 and
  // 3, 2 for 4 and 5, and 3 for unit 6.
  int q1 = n / 4, q2 = n / 2, q3 = 3 * n / 4;
  float A2 = a * a, B2 = b * b;
  float AB2 = (A2 * b) * b;
  int j = i <= q1 ? 0 : (i <= q2 ? 1 : (i <= q3 ? 2 : 3));
  float phi = static_cast<float>(i) * step;
  bool horizontalStart = k == 0 || k == 180;
  // Only the square of the tangent is used below, so neither its sign nor a shift by 180 degrees
  // matters here; `e` supplies the signs. A start at 90 or 270 measures from the vertical axis,
  // hence 90 - phi.
  float arg = (j == 0 || j == 2) ? (horizontalStart ? phi : 90.0f - phi)
                                 : (horizontalStart ? phi - 180.0f : phi - 90.0f);
  float t = static_cast<float>(std::tan(static_cast<double>(arg) * pi180));
  // Quadrant of the point, clockwise: 0 upper left, 1 upper right, 2 lower right, 3 lower left. A
  // start of 90 with j = 3 wraps to (1 + 3) % 4 = 0.
  int e = (k / 90 + j) % 4;
  // Where the ray meets the ellipse: a * b / sqrt(a * a * t * t + b * b), which is `a` itself when
  // t is 0.
  float absX = static_cast<float>(std::sqrt(static_cast<double>(AB2 / ((A2 * t) * t + B2))));
  float x = (e == 1 || e == 2) ? absX : -absX;
  // Near the ends of the horizontal axis rounding can push the difference just below zero; without
  // fabs the square root would then be NaN.
  float absY = static_cast<float>(std::sqrt(static_cast<double>(std::fabs(AB2 - (B2 * x) * x) / A2)));
  float y = (e == 0 || e == 1) ? absY : -absY;
  // Slope of the tangent at the point. At 9 o'clock with y = 0 the division gives infinity, whose
  // arc tangent is 90 degrees, so r becomes -90.
  float q = -(B2 * x) / (A2 * y);
  float atanQ = static_cast<float>(std::atan(static_cast<double>(q)));
  float d = static_cast<float>(static_cast<double>(atanQ) * 57.29577951308232);
  // The arc tangent covers only -90 to 90 degrees. In the lower half the turn is carried on to
  // between 90 and 180 on the right and between -180 and -90 on the left, which keeps the glyphs'
  // feet towards the centre.
  float r = (e == 0 || e == 1) ? -d : (e == 2 ? 180.0f - std::fabs(d) : std::fabs(d) - 180.0f);
  float w = static_cast<float>(advance) * size / 1000.0f;
  // The position uses this float radian, the rotation terms below a double one. Sharing one
  // conversion could change the last bits that are compared.
  float rho = r * 0.017453292f;
  // Steps back half the advance along the turned baseline, so that the glyph's middle, not its
  // left end, lies on the ellipse. y points up until cy - y turns it into page coordinates.
  float X = (cx + x) - (w * 0.5f) * static_cast<float>(std::cos(static_cast<double>(rho)));
  float Y = (cy - y) - (w * 0.5f) * static_cast<float>(std::sin(static_cast<double>(rho)));
  double R = static_cast<double>(r) * pi180;
  float cosR = static_cast<float>(std::cos(R));
  float sinR = static_cast<float>(std::sin(R));
  return CCA_Matrix(cosR, sinR, -sinR, cosR, X, Y);
}

TEST_F(SealTextRectTest, RoundBitExactAgainstTheRulesWrittenOut) {
  struct Row {
    CCA_GRect box;
    int offsetX, offsetY;
    unsigned int fontSize;
    int horizontalAlign, verticalAlign, start;
    int n;
  };
  // The rows cover all four starting angles, a box with swapped edges, negative offsets, and 361
  // units, where the step falls below one degree. `start` is the angle that the two alignments in
  // the same row must select.
  const Row rows[] = {{{0, 0, 100, 100}, 0, 0, 72, 1, 2, 0, 4},
                      {{12.5f, 30.25f, 72.75f, 70.5f}, 3, -2, 20, 2, 0, 90, 7},
                      {{40, 40, 0, 0}, 1, 1, 9, 0, 2, 180, 16},
                      {{-20, 5, 33, 41}, -4, 6, 11, 2, 1, 270, 25},
                      {{0, 0, 30, 20}, 0, 0, 7, 4, 4, 0, 361}};
  for (const Row& row : rows) {
    std::u16string text;
    // Cycles through three advances, 1000, 700 and 0; the choice of `advance` in the loop below
    // must follow the same pattern.
    for (int i = 0; i < row.n; ++i) text += (i % 3 == 1) ? u'A' : (i % 3 == 2 ? u'乙' : u'中');
    RenderSealParam::TextParam param = Param(text.c_str());
    param.layout = 1;
    param.fontSize = row.fontSize;
    param.offsetX = row.offsetX;
    param.offsetY = row.offsetY;
    param.horizontalAlign = row.horizontalAlign;
    param.verticalAlign = row.verticalAlign;
    std::vector<TextObject> objects;
    ASSERT_TRUE(LayoutSealTextRects(row.box, param, objects));
    ASSERT_EQ(objects.size(), static_cast<size_t>(row.n));
    for (int i = 0; i < row.n; ++i) {
      const int advance = (i % 3 == 1) ? 700 : (i % 3 == 2 ? 0 : 1000);
      const CCA_Matrix expected = ReferencePagePlacement(row.box, row.offsetX, row.offsetY,
                                                         row.start, SizeOf(row.fontSize), row.n,
                                                         i, advance);
      const CCA_Matrix& m = objects[i].matrix;
      // Exact equality on all six terms: regrouping a float expression in the layout can fail here
      // even when the result looks the same on the page.
      EXPECT_EQ(m.a, expected.a) << row.n << " " << i;
      EXPECT_EQ(m.b, expected.b) << row.n << " " << i;
      EXPECT_EQ(m.c, expected.c) << row.n << " " << i;
      EXPECT_EQ(m.d, expected.d) << row.n << " " << i;
      EXPECT_EQ(m.e, expected.e) << row.n << " " << i;
      EXPECT_EQ(m.f, expected.f) << row.n << " " << i;
    }
  }
}

TEST_F(SealTextRectTest, RoundWithAZeroSemiAxisAppendsNothing) {
  const float size = SizeOf(36);
  const float g2 = size / 3.0f + size / 3.0f;
  RenderSealParam::TextParam param = Param(u"中国");
  param.fontSize = 36;
  param.layout = 1;
  std::vector<TextObject> objects;
  // Doubling g2 is exact in float, so half the width less g2 is exactly 0. The next call does the
  // same to the height.
  EXPECT_FALSE(LayoutSealTextRects(CCA_GRect(0, 0, g2 * 2.0f, 50), param, objects));
  EXPECT_FALSE(LayoutSealTextRects(CCA_GRect(0, 0, 50, g2 * 2.0f), param, objects));
  EXPECT_TRUE(objects.empty());
}

TEST(TextObjectTest, CopyMoveAndDefault) {
  TextObject empty;
  EXPECT_TRUE(empty.rect.IsRectNull());
  EXPECT_TRUE(empty.matrix.IsIdentity());
  EXPECT_TRUE(empty.chars.empty());

  TextObject source;
  source.rect = CCA_GRect(1, 2, 3, 4);
  source.matrix = CCA_Matrix(0, 1, -1, 0, 5, 6);
  // Spare capacity in the source tells a copy sized to its three entries from one that takes over
  // the reserve of 16.
  source.chars.reserve(16);
  source.chars.resize(3);
  source.chars[2].code = u'中';
  TextObject copy(source);
  EXPECT_EQ(copy.chars.size(), 3u);
  EXPECT_EQ(copy.chars.capacity(), 3u);
  EXPECT_NE(copy.chars.data(), source.chars.data());
  EXPECT_EQ(copy.chars[2].code, u'中');
  EXPECT_EQ(copy.rect.bottom, 4.0f);
  EXPECT_EQ(copy.matrix.f, 6.0f);

  const TextChar* storage = source.chars.data();
  TextObject moved(std::move(source));
  // The same storage address proves that the move took the buffer over instead of copying the
  // entries.
  EXPECT_EQ(moved.chars.data(), storage);
  EXPECT_TRUE(source.chars.empty());  // NOLINT: moving leaves the source without entries
}

#ifdef VARNEL_TEST_HAVE_OFD
TEST_F(SealTextRectTest, ReadsTheAnnotationBoundary) {
  COFD_AnnotationSeal seal;
  seal.SetBoundary(CCA_GRect(10, 20, 60, 80));
  RenderSealParam::TextParam param = Param(u"Ai");
  std::vector<TextObject> fromSeal, fromBox;
  ASSERT_TRUE(GetSealImageTextRect(&seal, param, fromSeal));
  ASSERT_TRUE(LayoutSealTextRects(seal.GetBoundary(), param, fromBox));
  ASSERT_EQ(fromSeal.size(), 1u);
  EXPECT_EQ(std::memcmp(&fromSeal[0].rect, &fromBox[0].rect, sizeof(CCA_GRect)), 0);
  // A null seal must fail without touching the entry left by the successful call.
  EXPECT_FALSE(GetSealImageTextRect(nullptr, param, fromSeal));
  EXPECT_EQ(fromSeal.size(), 1u);
}
#endif

}  // namespace
}  // namespace varnel

namespace varnel {
namespace {

TEST_F(SealTextRectTest, AllocationFailuresReleaseEverything) {
  for (int layout : {0, 1}) {
    RenderSealParam::TextParam param = Param(stamptest::kFourCjk);
    param.layout = layout;
    SCOPED_TRACE(layout);
    std::vector<TextObject> objects;
    testsupport::AllocationWalk walk = testsupport::WalkAllocationFailures(
        [&] {
          objects.clear();
          testsupport::RecordingDevice device(100, 100);
          AddStampOnPage(&device, CCA_GRect(0, 0, 40, 40), CCA_Matrix(), param);
          // The layout's result ends the walk, while the live allocation count taken around each
          // run covers the drawing as well.
          return LayoutSealTextRects(CCA_GRect(0, 0, 40, 40), param, objects);
        },
        [&](long) { EXPECT_TRUE(objects.empty()); }, 200);
    // Zero would mean that the first run got through although its allocation was set to fail, so
    // nothing would have been tested.
    EXPECT_GT(walk.failedRuns, 0) << "no allocation failure was walked";
  }
}

}  // namespace
}  // namespace varnel
