// Stamp text drawn in page millimetres through the page matrix.
#include "stamp/stamp_on_page.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "stamp/page_glyph_metrics.h"
#include "stamp/page_line.h"
#include "stamp_fixture.h"
#include "support/recording_device.h"

namespace varnel {
namespace {

using stamptest::BaselineCentre;
using stamptest::Param;
using stamptest::RotationOf;
using testsupport::RecordedCall;
using testsupport::RecordingDevice;

// fontSize in points as the em in millimetres, and a metric at that size.
float SizeOf(unsigned int points) { return static_cast<float>(points * 25.4 / 72.0); }
// Multiplies first and divides second, each rounded to float, because the tests compare the
// results exactly.
float Mm(int metric, float size) {
  float scaled = static_cast<float>(metric) * size;
  return scaled / 1000.0f;
}

class StampOnPageTest : public stamptest::StampTest {
 protected:
  // The device lives only for this call, so the recorded calls are returned by value. The default
  // page matrix leaves placements in page units.
  std::vector<RecordedCall> Draw(const RenderSealParam::TextParam& param, const CCA_GRect& box,
                                 const CCA_Matrix& page = CCA_Matrix()) {
    RecordingDevice device(1000, 1000);
    AddStampOnPage(&device, box, page, param);
    return device.TextCalls();
  }
};

// Each row breaks one precondition and keeps the others valid, so an empty log can be traced to
// that one cause. Both the straight and the round layout have to pass every row.
TEST_F(StampOnPageTest, NothingIsDrawnWithoutWhatTheTextNeeds) {
  struct Row {
    const char* name;
    unsigned int fontSize;
    const char16_t* text;
    const char16_t* family;
    CCA_GRect box;
  };
  const CCA_GRect box(10, 20, 60, 80);
  const Row rows[] = {
      {"FontSizeZero", 0, u"中国", stamptest::kFamily, box},
      {"ZeroWidth", 12, u"中国", stamptest::kFamily, CCA_GRect(10, 20, 10, 80)},
      {"ZeroHeight", 12, u"中国", stamptest::kFamily, CCA_GRect(10, 20, 60, 20)},
      {"EmptyText", 12, u"", stamptest::kFamily, box},
      {"UnknownFamily", 12, u"中国", u"No Such Family Anywhere", box},
  };
  for (int layout : {0, 1}) {
    for (const Row& row : rows) {
      RenderSealParam::TextParam param = Param(row.text);
      param.fontSize = row.fontSize;
      param.fontName = CCA_WString(row.family);
      param.layout = layout;
      RecordingDevice device(100, 100);
      AddStampOnPage(&device, row.box, CCA_Matrix(), param);
      // Compares the whole log, not just the text calls, so nothing else may be recorded either.
      EXPECT_EQ(device.Log(), "") << row.name << " layout " << layout;
    }
    // Everything but the device is valid here, so the call cannot return early for one of the
    // reasons in the table.
    RenderSealParam::TextParam param = Param(u"中国");
    param.layout = layout;
    AddStampOnPage(nullptr, box, CCA_Matrix(), param);  // must not crash
  }
}

TEST_F(StampOnPageTest, NoPlatformContextDrawsNothing) {
  // Undoes what SetUp built; TearDown calls Destroy once more afterwards, so that second call has
  // to be harmless.
  CCA_Context::Destroy();
  for (int layout : {0, 1}) {
    RenderSealParam::TextParam param = Param(u"中国");
    param.layout = layout;
    EXPECT_TRUE(Draw(param, CCA_GRect(0, 0, 40, 40)).empty());
  }
}

TEST_F(StampOnPageTest, PointsBecomeMillimetresAtTheDevice) {
  for (int layout : {0, 1}) {
    RenderSealParam::TextParam param = Param(u"中国测");
    param.fontSize = 12;
    param.layout = layout;
    const std::vector<RecordedCall> calls = Draw(param, CCA_GRect(0, 0, 40, 40));
    // A straight line is a single call with all units, round text is one call per unit.
    ASSERT_EQ(calls.size(), layout ? 3u : 1u);
    for (const RecordedCall& call : calls) {
      // The exact comparison pins the rounding, a double product narrowed once; the next one pins
      // the value itself.
      EXPECT_EQ(call.size, static_cast<float>(12 * 25.4 / 72));
      EXPECT_NEAR(call.size, 4.2333, 1e-4);
      EXPECT_EQ(call.color, 0xFF000000u);
    }
  }
}

// "Ai" at 72 pt (25.4 mm) in the box (10, 20)-(60, 80): A advances 700 and
// stands 700 high, i advances 250 and stands 750 high.
TEST_F(StampOnPageTest, StraightPlacement) {
  // In numbers: size 25.4, total 24.13 and maxH 19.05. The sums below repeat the order of the
  // float steps because e and f are compared exactly.
  const float size = SizeOf(72);
  const float total = Mm(700, size) + Mm(250, size);
  const float maxH = Mm(750, size);
  const float W = 50, H = 60, left = 10, top = 20, bottom = 80;
  struct Row {
    int horizontalAlign, verticalAlign, outside;
    float e, f;
  };
  // Right alignment moves the start by 50 - 24.13 = 25.87 to 35.87, so the text ends at 60.
  // Hanging from the top gives f = 39.05, and the middle gives 50 + 9.525 = 59.525. The horizontal
  // codes 7 and -1 are unknown and act as centred.
  const Row rows[] = {
      {0, 0, 0, left, top + maxH},                  // hangs inside from the top
      {0, 0, 1, left, top},                         // stands on the top edge (no heights)
      {1, 1, 0, left - (total - W), bottom},        // stands on the bottom edge (no heights)
      {1, 1, 1, left - (total - W), bottom + maxH}, // hangs below the box
      {2, 2, 0, left - (total - W) * 0.5f, (H * 0.5f + top) + maxH * 0.5f},
      {2, 2, 1, left - (total - W) * 0.5f, (H * 0.5f + top) + maxH * 0.5f},
      {7, 5, 0, left - (total - W) * 0.5f, bottom + maxH},  // 5 acts as bottom, heights measured
      {-1, 5, 1, left - (total - W) * 0.5f, bottom + maxH},
  };
  for (const Row& row : rows) {
    RenderSealParam::TextParam param = Param(u"Ai");
    param.fontSize = 72;
    param.horizontalAlign = row.horizontalAlign;
    param.verticalAlign = row.verticalAlign;
    param.outside = row.outside;
    param.offsetX = 33;  // a straight line ignores the offsets
    param.offsetY = -12;
    const std::vector<RecordedCall> calls = Draw(param, CCA_GRect(left, top, 60, bottom));
    ASSERT_EQ(calls.size(), 1u);
    // Names the failing row by its three codes, since the rows carry no name.
    const std::string where = std::to_string(row.horizontalAlign) + "/" +
                              std::to_string(row.verticalAlign) + "/" +
                              std::to_string(row.outside);
    EXPECT_EQ(calls[0].units, u"Ai") << where;
    EXPECT_EQ(calls[0].count, 2) << where;
    EXPECT_EQ(calls[0].size, size) << where;
    EXPECT_EQ(calls[0].matrix.a, 1.0f) << where;
    EXPECT_EQ(calls[0].matrix.b, 0.0f) << where;
    EXPECT_EQ(calls[0].matrix.e, row.e) << where;
    EXPECT_EQ(calls[0].matrix.f, row.f) << where;
  }
}

// The surplus is positive here, so the same formula moves the start out of the box instead of into
// it. The text is 50.8 wide and the box 46.8, which puts the start at 10 - 4 = 6 and the end on
// the right edge.
TEST_F(StampOnPageTest, RightAlignedTextWiderThanTheBoxOverhangsLeft) {
  const float size = SizeOf(72);
  const float total = Mm(1000, size) * 2.0f;  // two full-width glyphs
  const float left = 10;
  const float right = left + (total - 4.0f);  // 4 mm narrower than the text
  RenderSealParam::TextParam param = Param(u"中国");
  param.fontSize = 72;
  param.horizontalAlign = 1;
  const std::vector<RecordedCall> calls = Draw(param, CCA_GRect(left, 20, right, 80));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_NEAR(calls[0].matrix.e, left - 4.0f, 1e-4);
  EXPECT_NEAR(calls[0].matrix.e + total, right, 1e-4);
}

// Draws the same line at 0 and at 90 degrees and expects the same origin, which holds only if the
// alignment is worked out before the turn and is not itself rotated.
TEST_F(StampOnPageTest, AngleTurnsTheLineAboutItsStart) {
  RenderSealParam::TextParam param = Param(u"中国");
  param.fontSize = 36;
  param.verticalAlign = 0;
  // Copies the call, since the vector Draw returns is gone after this statement.
  const RecordedCall flat = Draw(param, CCA_GRect(10, 20, 60, 80))[0];
  param.angle = 90;
  const std::vector<RecordedCall> calls = Draw(param, CCA_GRect(10, 20, 60, 80));
  ASSERT_EQ(calls.size(), 1u);
  // The cosine of this angle in double is tiny but not zero, so a is compared with the same
  // narrowed value and not with 0.
  const double theta = 90.0 * 0.017453292519943295;
  EXPECT_EQ(calls[0].matrix.a, static_cast<float>(std::cos(theta)));
  EXPECT_EQ(calls[0].matrix.b, 1.0f);  // the text runs down the page
  EXPECT_EQ(calls[0].matrix.c, -1.0f);
  EXPECT_EQ(calls[0].matrix.e, flat.matrix.e);
  EXPECT_EQ(calls[0].matrix.f, flat.matrix.f);
}

// The placement maps text space to the page, the page matrix the page to
// the device: the baseline origin (e, f) lands where the page matrix puts it.
TEST_F(StampOnPageTest, PageMatrixComesAfterThePlacement) {
  // Param's left and bottom alignment puts the origin at (10, 80), which the page matrix sends to
  // (20, 10). With the two matrices in the other order the origin would land elsewhere.
  RenderSealParam::TextParam param = Param(u"中国");
  param.fontSize = 36;
  param.angle = 30;
  const CCA_GRect box(10, 20, 60, 80);
  // Already holds the 30 degree turn; only the page matrix is missing.
  const RecordedCall flat = Draw(param, box)[0];
  // A quarter turn and a shift: (x, y) -> (100 - y, x).
  const CCA_Matrix page(0, 1, -1, 0, 100, 0);
  const std::vector<RecordedCall> calls = Draw(param, box, page);
  ASSERT_EQ(calls.size(), 1u);
  const CCA_Matrix& m = calls[0].matrix;
  EXPECT_FLOAT_EQ(m.e, 100.0f - flat.matrix.f);
  EXPECT_FLOAT_EQ(m.f, flat.matrix.e);
  // The run's direction (a, b) turned a further 90 degrees.
  EXPECT_NEAR(RotationOf(m), 120.0, 1e-3);
  EXPECT_EQ(calls[0].size, flat.size);  // the size stays in text space
}

// Runs the measuring step alone at size 5, where the heights of a and b differ by only 0.05. The
// first of the two then wins, so "ab" and "ba" have different maxima, while i is 0.7 taller than b
// and takes over.
TEST_F(StampOnPageTest, HeightsWithinATenthOfAMillimetreKeepTheMaximum) {
  CCA_Font font(nullptr);
  const CCA_WString family(stamptest::kFamily);
  // The metrics below use this font's face, so the load has to succeed first and the font has to
  // stay in scope.
  ASSERT_NE(font.LoadFont(family, family, 3, 400, 0), 0);
  ContextGlyphMetrics metrics(CCA_Context::Get()->fontEngine, font.GetFontFace());
  struct Row {
    const char16_t* text;
    float maxH;
  };
  // At 5 mm: a 3.00 mm, b 3.05 mm, i 3.75 mm.
  for (const Row& row : {Row{u"ab", 3.0f}, Row{u"ba", Mm(610, 5.0f)}, Row{u"abi", Mm(750, 5.0f)},
                         Row{u"乙", 0.0f}}) {
    const PageLineMeasure line = MeasurePageLine(CCA_WString(row.text), 5.0f, metrics, true, nullptr);
    // Prints the length of the text, which an output stream can show, unlike a char16_t string.
    EXPECT_EQ(line.maxH, row.maxH) << std::u16string(row.text).size();
  }
  // Without height measuring maxH stays 0, but the advances still add up: 2.5 + 2.5 + 1.25 = 6.25.
  const PageLineMeasure unmeasured = MeasurePageLine(CCA_WString(u"abi"), 5.0f, metrics, false, nullptr);
  EXPECT_EQ(unmeasured.maxH, 0.0f);
  EXPECT_EQ(unmeasured.total, Mm(500, 5.0f) + Mm(500, 5.0f) + Mm(250, 5.0f));
}

// Four full-width units round a 100 mm square at 72 pt: centred at 9, 12, 3
// and 6 o'clock on the ellipse inset by two thirds of the em.
TEST_F(StampOnPageTest, RoundFourUnits) {
  // g2 is about 16.93. Param's left and bottom codes match no start pair, so the walk begins at 9
  // o'clock.
  const float size = SizeOf(72);
  const double g2 = size / 3.0f + size / 3.0f;
  RenderSealParam::TextParam param = Param(stamptest::kFourCjk);
  param.fontSize = 72;
  param.layout = 1;
  param.angle = 45;    // ignored when round
  param.outside = 1;   // ignored when round
  const std::vector<RecordedCall> calls = Draw(param, CCA_GRect(0, 0, 100, 100));
  ASSERT_EQ(calls.size(), 4u);
  // Centre x, centre y and rotation for each unit, clockwise. Rotations grow by 90 per unit, from
  // text running up on the left to text upside down at the bottom.
  const double expected[4][3] = {{g2, 50, -90}, {50, g2, 0}, {100 - g2, 50, 90}, {50, 100 - g2, 180}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(calls[i].count, 1);
    EXPECT_EQ(calls[i].units, std::u16string(1, stamptest::kFourCjk[i]));
    double x = 0, y = 0;
    // The full-width glyphs advance by one em, so size is also the width of the run.
    BaselineCentre(calls[i].matrix, size, x, y);
    EXPECT_NEAR(x, expected[i][0], 1e-4) << i;
    EXPECT_NEAR(y, expected[i][1], 1e-4) << i;
    const double rotation = RotationOf(calls[i].matrix);
    // Half a turn may come out as 180 or -180 depending on rounding, so only its size is compared.
    EXPECT_NEAR(std::fabs(expected[i][2]) == 180 ? std::fabs(rotation) : rotation,
                expected[i][2], 1e-3) << i;
  }
}

// A single unit sits exactly at the start of the walk, so its position shows which start the
// alignment codes chose. The box is wider than high to keep the two axes apart.
TEST_F(StampOnPageTest, RoundStartsAndOneUnit) {
  const float size = SizeOf(36);
  const double g2 = size / 3.0f + size / 3.0f;
  struct Row {
    int horizontalAlign, verticalAlign;
    double x, y;
  };
  // g2 is about 8.47. The first four rows start at 9, 12, 3 and 6 o'clock; the last two have no
  // start of their own and fall back to 9 o'clock.
  const Row rows[] = {{1, 2, g2, 40}, {2, 0, 50, g2}, {0, 2, 100 - g2, 40}, {2, 1, 50, 80 - g2},
                      {0, 0, g2, 40}, {9, 9, g2, 40}};
  for (const Row& row : rows) {
    RenderSealParam::TextParam param = Param(u"中");
    param.fontSize = 36;
    // Layout 2 takes the round path as well, not only layout 1.
    param.layout = 2;
    param.horizontalAlign = row.horizontalAlign;
    param.verticalAlign = row.verticalAlign;
    const std::vector<RecordedCall> calls = Draw(param, CCA_GRect(0, 0, 100, 80));
    ASSERT_EQ(calls.size(), 1u);
    double x = 0, y = 0;
    BaselineCentre(calls[0].matrix, size, x, y);
    EXPECT_NEAR(x, row.x, 1e-4) << row.horizontalAlign << "/" << row.verticalAlign;
    EXPECT_NEAR(y, row.y, 1e-4) << row.horizontalAlign << "/" << row.verticalAlign;
  }
}

// On the page offsetX insets the vertical semi-axis and offsetY the
// horizontal one.
TEST_F(StampOnPageTest, RoundOffsetsInsetTheOtherAxis) {
  // The box is square, so without offsets both axes would be equal and any difference comes from
  // the crossed insets.
  const float size = SizeOf(36);
  const double g2 = size / 3.0f + size / 3.0f;
  struct Row {
    int offsetX, offsetY;
    double leftX, topY;
  };
  // In the last row offsetX = -5 lengthens the vertical semi-axis, so the top unit moves up to g2
  // - 5, about 3.47, while offsetY = 3 brings the left unit in to about 11.47.
  for (const Row& row : {Row{10, 0, g2, 10 + g2}, Row{0, 10, 10 + g2, g2}, Row{-5, 3, 3 + g2, g2 - 5}}) {
    RenderSealParam::TextParam param = Param(u"中国测试");
    param.fontSize = 36;
    param.layout = 1;
    param.offsetX = row.offsetX;
    param.offsetY = row.offsetY;
    const std::vector<RecordedCall> calls = Draw(param, CCA_GRect(0, 0, 100, 100));
    ASSERT_EQ(calls.size(), 4u);
    double x = 0, y = 0;
    // Unit 0 at 9 o'clock shows the horizontal semi-axis and unit 1 at 12 o'clock the vertical
    // one, so the other two calls are not needed.
    BaselineCentre(calls[0].matrix, size, x, y);
    EXPECT_NEAR(x, row.leftX, 1e-4);
    BaselineCentre(calls[1].matrix, size, x, y);
    EXPECT_NEAR(y, row.topY, 1e-4);
  }
}

// The same parameter is read differently by the two entry points: the page treats layout 3 as
// round and draws four calls, the device as straight and draws one.
TEST_F(StampOnPageTest, LayoutThreeIsRoundOnThePage) {
  RenderSealParam::TextParam param = Param(stamptest::kFourCjk);
  param.layout = 3;
  EXPECT_EQ(Draw(param, CCA_GRect(0, 0, 100, 100)).size(), 4u);
  RecordingDevice device(200, 200);
  ASSERT_TRUE(AddStampOnDevice(&device, param));
  EXPECT_EQ(device.TextCalls().size(), 1u);  // straight on a device
}

TEST_F(StampOnPageTest, UnitWithoutGlyphIsCentredAsZeroWidth) {
  const float size = SizeOf(36);
  const double g2 = size / 3.0f + size / 3.0f;
  // kNoGlyph is a single unit, so the array adds the zero that ends the text.
  const char16_t text[] = {stamptest::kNoGlyph, 0};
  RenderSealParam::TextParam param = Param(text);
  param.fontSize = 36;
  param.layout = 1;
  const std::vector<RecordedCall> calls = Draw(param, CCA_GRect(0, 0, 100, 100));
  ASSERT_EQ(calls.size(), 1u);
  // With width 0 there is no half advance to step back, so the origin itself lies on the ellipse
  // at 9 o'clock.
  EXPECT_NEAR(calls[0].matrix.e, g2, 1e-4);
  EXPECT_NEAR(calls[0].matrix.f, 50, 1e-4);
}

// Covers both ways a bad number can get in, through the inputs and through the ellipse arithmetic.
// A NaN compares unequal to zero, so a check for an empty box does not catch it.
TEST_F(StampOnPageTest, NothingNonFiniteReachesTheDevice) {
  const float size = SizeOf(36);
  // Computed in float with the same steps as the inset. Only then does half of the box width g2 *
  // 2 cancel it to exactly zero.
  const float g2 = size / 3.0f + size / 3.0f;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Row {
    const char* name;
    int layout;
    CCA_GRect box;
    CCA_Matrix page;
    float angle;
  };
  const Row rows[] = {
      // Semi-axis exactly zero: every position would be 0 / 0.
      {"ZeroSemiAxis", 1, CCA_GRect(0, 0, g2 * 2.0f, 100), CCA_Matrix(), 0},
      {"NanBoxRound", 1, CCA_GRect(0, 0, nan, 100), CCA_Matrix(), 0},
      {"NanBoxStraight", 0, CCA_GRect(nan, 0, 10, 100), CCA_Matrix(), 0},
      {"NanPageMatrixRound", 1, CCA_GRect(0, 0, 100, 100), CCA_Matrix(nan, 0, 0, 1, 0, 0), 0},
      {"NanPageMatrixStraight", 0, CCA_GRect(0, 0, 100, 100), CCA_Matrix(1, 0, 0, 1, nan, 0), 0},
      {"InfiniteAngle", 0, CCA_GRect(0, 0, 100, 100), CCA_Matrix(),
       std::numeric_limits<float>::infinity()},
  };
  for (const Row& row : rows) {
    RenderSealParam::TextParam param = Param(u"中国测试");
    param.fontSize = 36;
    param.layout = row.layout;
    param.angle = row.angle;
    EXPECT_TRUE(Draw(param, row.box, row.page).empty()) << row.name;
  }
  // Insets beyond the half box only turn the semi-axis negative: still drawn,
  // and finite.
  RenderSealParam::TextParam param = Param(u"中国测试");
  param.fontSize = 36;
  param.layout = 1;
  // With g2 at about 8.47 the horizontal semi-axis becomes 50 - 90 - 8.47 = -48.47 and the
  // vertical one 50 - 80 - 8.47 = -38.47. Neither is zero, so no division breaks down.
  param.offsetX = 80;
  param.offsetY = 90;
  const std::vector<RecordedCall> calls = Draw(param, CCA_GRect(0, 0, 100, 100));
  ASSERT_EQ(calls.size(), 4u);
  for (const RecordedCall& call : calls) EXPECT_TRUE(call.matrix.IsFinite());
}

// Makes every text call report failure. Round text must still make all four calls, so a failed
// unit does not stop the ones after it.
TEST_F(StampOnPageTest, DeviceFailuresAreIgnored) {
  for (int layout : {0, 1}) {
    RenderSealParam::TextParam param = Param(stamptest::kFourCjk);
    param.layout = layout;
    RecordingDevice device(100, 100);
    device.SetDrawTextResult(0);
    AddStampOnPage(&device, CCA_GRect(0, 0, 50, 50), CCA_Matrix(), param);
    EXPECT_EQ(device.TextCalls().size(), layout ? 4u : 1u);
  }
}

}  // namespace
}  // namespace varnel
