// Round stamp text on a device, checked on the recorded text calls.
#include "stamp/image_engine_round.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "stamp_fixture.h"
#include "support/recording_device.h"

namespace varnel {
namespace {

using stamptest::BaselineCentre;
using stamptest::Param;
using stamptest::RotationOf;
using testsupport::RecordedCall;
using testsupport::RecordingDevice;

class RoundLayoutTest : public stamptest::StampTest {
 protected:
  // The parameters are taken by value, so setting the layout here does not change the caller's
  // copy. AddStampOnDevice must return true even where the returned list is empty.
  std::vector<RecordedCall> DrawRound(RenderSealParam::TextParam param, unsigned int width,
                                      unsigned int height) {
    param.layout = 1;
    RecordingDevice device(width, height);
    EXPECT_TRUE(AddStampOnDevice(&device, param));
    return device.TextCalls();
  }
};

// Clockwise angle on the device from the left end of the horizontal axis.
double ClockwiseFromLeft(double dx, double dy) {
  // Negating both components turns the zero direction to the left end, and with y pointing down
  // the angle grows clockwise: left 0, top (0, -1) 90, right 180, bottom 270. Negative results are
  // lifted into 0 to 360.
  double degrees = std::atan2(-dy, -dx) * 180.0 / M_PI;
  return degrees < 0 ? degrees + 360.0 : degrees;
}

// Brings the difference into the range above -180 up to 180, so that directions on both sides of
// the zero mark compare as close: 359.999 against 0 gives -0.001, not 359.999.
double AngleDifference(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d > 180.0) d -= 360.0;
  if (d <= -180.0) d += 360.0;
  return d;
}

// Expected middle of a glyph's baseline in device pixels, and its clockwise turn in degrees: 0 at
// the top of the ellipse, 90 at the right end, -90 at the left.
struct Point {
  double x, y, rotation;
};

// 200 x 200, size 30, four full-width units: inset 20, semi-axes 80, step 90.
struct StartCase {
  const char* name;
  int horizontalAlign, verticalAlign;
  Point glyphs[4];
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

// All rows walk the same four points, 100 - 80 = 20 and 100 + 80 = 180 on each axis, and differ
// just in where they begin. The start is not always on the side the alignment names: horizontal 0
// with vertical 2 begins at the right end, and pairs without a rule of their own begin at the
// left.
const StartCase kStartCases[] = {
    {"RightCenterStartsLeft", 1, 2, {{20, 100, -90}, {100, 20, 0}, {180, 100, 90}, {100, 180, 180}}},
    {"OtherPairStartsLeft", 0, 1, {{20, 100, -90}, {100, 20, 0}, {180, 100, 90}, {100, 180, 180}}},
    {"OutOfRangeStartsLeft", 7, 7, {{20, 100, -90}, {100, 20, 0}, {180, 100, 90}, {100, 180, 180}}},
    {"CenterTopStartsTop", 2, 0, {{100, 20, 0}, {180, 100, 90}, {100, 180, 180}, {20, 100, -90}}},
    {"LeftCenterStartsRight", 0, 2, {{180, 100, 90}, {100, 180, 180}, {20, 100, -90}, {100, 20, 0}}},
    {"CenterBottomStartsBottom", 2, 1, {{100, 180, 180}, {20, 100, -90}, {100, 20, 0}, {180, 100, 90}}},
};

class RoundStartCases : public RoundLayoutTest, public testing::WithParamInterface<StartCase> {};

TEST_P(RoundStartCases, FourGlyphsAtTheAxisEnds) {
  const StartCase& c = GetParam();
  RenderSealParam::TextParam param = Param(stamptest::kFourCjk);
  param.horizontalAlign = c.horizontalAlign;
  param.verticalAlign = c.verticalAlign;
  param.color = 0xFFCC0000u;
  const std::vector<RecordedCall> calls = DrawRound(param, 200, 200);
  ASSERT_EQ(calls.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    const RecordedCall& call = calls[i];
    EXPECT_EQ(call.count, 1);
    EXPECT_EQ(call.units, std::u16string(1, stamptest::kFourCjk[i]));
    EXPECT_EQ(call.size, 30.0f);
    EXPECT_EQ(call.color, 0xFFCC0000u);
    double x = 0, y = 0;
    // The matrix holds the left end of the baseline, not its middle. For the glyph at the left
    // end, turned by -90 degrees with an advance of 30, that origin is (20, 115), and half an
    // advance along the baseline leads to (20, 100).
    BaselineCentre(call.matrix, 30.0f, x, y);
    EXPECT_NEAR(x, c.glyphs[i].x, 1e-3) << i;
    EXPECT_NEAR(y, c.glyphs[i].y, 1e-3) << i;
    // Compared as a difference of angles because 180 and -180 are the same turn at the bottom.
    EXPECT_NEAR(AngleDifference(RotationOf(call.matrix), c.glyphs[i].rotation), 0.0, 1e-3) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Starts, RoundStartCases, testing::ValuesIn(kStartCases),
                         [](const testing::TestParamInfo<StartCase>& info) {
                           return std::string(info.param.name);
                         });

// Every glyph of any count: centred on the ellipse, at i * 360 / n degrees of
// ray angle from the start, clockwise, baseline along the tangent, top
// outward.
TEST_F(RoundLayoutTest, GlyphsWalkTheEllipseInTextOrder) {
  struct Shape {
    unsigned int width, height;
    int offsetX, offsetY;
    unsigned int fontSize;
  };
  const Shape shapes[] = {{200, 200, 0, 0, 30}, {301, 170, 10, -5, 24}, {472, 472, 20, 20, 40}};
  // Counts below 4 leave some quadrants without a glyph, counts not divisible by 4 put quadrant
  // limits between glyphs, and 361 makes the step slightly less than one degree.
  const int counts[] = {1, 2, 3, 5, 7, 8, 13, 25, 100, 361};
  // Horizontal code, vertical code, and the start in clockwise degrees from the left end.
  const int starts[][3] = {{1, 2, 0}, {2, 0, 90}, {0, 2, 180}, {2, 1, 270}};
  for (const Shape& shape : shapes) {
    for (int n : counts) {
      for (const auto& start : starts) {
        std::u16string text(static_cast<size_t>(n), u'中');
        RenderSealParam::TextParam param = Param(text.c_str());
        param.fontSize = shape.fontSize;
        param.offsetX = shape.offsetX;
        param.offsetY = shape.offsetY;
        param.horizontalAlign = start[0];
        param.verticalAlign = start[1];
        const std::vector<RecordedCall> calls = DrawRound(param, shape.width, shape.height);
        ASSERT_EQ(calls.size(), static_cast<size_t>(n));
        const double size = shape.fontSize;
        // The halves are integer divisions made before the conversion to double, so a width of 301
        // has its centre at 150, not 150.5.
        const double cx = shape.width / 2, cy = shape.height / 2;
        const double rx = (shape.width / 2 - shape.offsetX) - 2.0 * size / 3.0;
        // The subtraction is unsigned, but a negative offset wraps back to the right value: 85 -
        // (-5) gives 90. For 301 x 170 at size 24 the semi-axes are 150 - 10 - 16 = 124 and 90 -
        // 16 = 74.
        const double ry = (shape.height / 2 - shape.offsetY) - 2.0 * size / 3.0;
        for (int i = 0; i < n; ++i) {
          const CCA_Matrix& m = calls[i].matrix;
          double x = 0, y = 0;
          BaselineCentre(m, static_cast<float>(size), x, y);
          const double dx = x - cx, dy = y - cy;
          const std::string where = "n=" + std::to_string(n) + " i=" + std::to_string(i) +
                                    " start=" + std::to_string(start[2]) +
                                    " w=" + std::to_string(shape.width);
          EXPECT_NEAR((dx / rx) * (dx / rx) + (dy / ry) * (dy / ry), 1.0, 1e-4) << where;
          const double ray = ClockwiseFromLeft(dx, dy);
          EXPECT_NEAR(AngleDifference(ray, start[2] + i * 360.0 / n), 0.0, 2e-3) << where;
          // The top of the glyph (text-space -y) points away from the centre.
          EXPECT_GT(m.b * -1.0 * -dx + m.a * -dy, 0.0) << where;
          // The baseline is tangent: perpendicular to the ellipse's normal.
          const double nx = dx / (rx * rx), ny = dy / (ry * ry);
          // (nx, ny) is the gradient of the ellipse equation, thus its normal, and (a, b) is the
          // direction of the baseline. Dividing by the length leaves the sine of the tilt, so 1e-3
          // allows about 0.06 degrees.
          EXPECT_NEAR((m.a * nx + m.b * ny) / std::hypot(nx, ny), 0.0, 1e-3) << where;
        }
      }
    }
  }
}

// Quadrants are chosen by index, and each contains its glyph's ray: with 25
// units glyph 19 lies 273.6 degrees on, in the fourth quadrant.
TEST_F(RoundLayoutTest, TwentyFiveUnits) {
  std::u16string text(25, u'国');
  // The quadrant limits are integer quotients: 25 / 4 = 6, 25 / 2 = 12 and 75 / 4 = 18. Glyph 18,
  // at 259.2 degrees, is the last of the third quadrant, and glyph 19 opens the fourth.
  const std::vector<RecordedCall> calls = DrawRound(Param(text.c_str()), 200, 200);
  ASSERT_EQ(calls.size(), 25u);
  double x = 0, y = 0;
  BaselineCentre(calls[19].matrix, 30.0f, x, y);
  EXPECT_NEAR(ClockwiseFromLeft(x - 100, y - 100), 273.6, 1e-3);
  EXPECT_LT(x, 100.0);  // left of the centre
  EXPECT_GT(y, 100.0);  // below it: the lower-left quadrant
}

// Each semi-axis is the integer half of the side, less the offset, less two thirds of the size.
// With four glyphs from the left start, the first shows the horizontal semi-axis and the second
// the vertical one: 100 - 20 - 20 = 60 puts the first at x = 40.
TEST_F(RoundLayoutTest, OffsetsAndSizeSetTheSemiAxes) {
  struct Row {
    unsigned int width, height;
    int offsetX, offsetY;
    unsigned int fontSize;
    double left, top;  // first glyph (start left) and second (top) of four
  };
  const Row rows[] = {
      {200, 200, 20, 10, 30, 40, 30},    // rx 60, ry 70
      {200, 200, -50, 0, 30, -30, 20},   // negative offsets grow the ellipse past the device
      {201, 199, 0, 0, 30, 20, 20},      // integer halves: centre (100, 99)
      {200, 200, 0, 0, 60, 40, 40},      // the em size sets the inset too
  };
  for (const Row& row : rows) {
    RenderSealParam::TextParam param = Param(stamptest::kFourCjk);
    param.fontSize = row.fontSize;
    param.offsetX = row.offsetX;
    param.offsetY = row.offsetY;
    const std::vector<RecordedCall> calls = DrawRound(param, row.width, row.height);
    ASSERT_EQ(calls.size(), 4u);
    double x = 0, y = 0;
    BaselineCentre(calls[0].matrix, static_cast<float>(row.fontSize), x, y);
    EXPECT_NEAR(x, row.left, 1e-3);
    EXPECT_NEAR(y, row.height / 2, 1e-3);
    BaselineCentre(calls[1].matrix, static_cast<float>(row.fontSize), x, y);
    EXPECT_NEAR(x, row.width / 2, 1e-3);
    EXPECT_NEAR(y, row.top, 1e-3);
  }
}

// A unit without a glyph has no advance, so there is no half advance to step back and the matrix
// origin is the point on the ellipse itself. The unit is still drawn and still takes its share of
// the circle.
TEST_F(RoundLayoutTest, UnitWithoutGlyphHasItsOriginOnTheEllipse) {
  // The closing 0 is needed because an array written out unit by unit gets no terminator of its
  // own.
  const char16_t text[] = {stamptest::kNoGlyph, u'中', 0};
  const std::vector<RecordedCall> calls = DrawRound(Param(text), 200, 200);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].units, std::u16string(1, stamptest::kNoGlyph));
  EXPECT_NEAR(calls[0].matrix.e, 20.0, 1e-4);
  EXPECT_NEAR(calls[0].matrix.f, 100.0, 1e-4);
}

TEST_F(RoundLayoutTest, AngleAndWidthPercentAreIgnored) {
  RenderSealParam::TextParam param = Param(stamptest::kTenCjk);
  param.layout = 1;
  RecordingDevice reference(240, 200);
  ASSERT_TRUE(AddStampOnDevice(&reference, param));
  param.angle = 45.0f;
  param.widthPercent = 3;
  RecordingDevice changed(240, 200);
  ASSERT_TRUE(AddStampOnDevice(&changed, param));
  // Comparing the whole logs covers every recorded device call, not just the text positions.
  EXPECT_EQ(reference.Log(), changed.Log());
}

TEST_F(RoundLayoutTest, FontSizeZeroDrawsGlyphsOfSizeZero) {
  RenderSealParam::TextParam param = Param(stamptest::kFourCjk);
  param.fontSize = 0;
  const std::vector<RecordedCall> calls = DrawRound(param, 200, 200);
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].size, 0.0f);
  // At size zero the half advance is zero too, so e can be read directly as the x of the ellipse
  // point: 100 - 100 = 0.
  EXPECT_NEAR(calls[0].matrix.e, 0.0, 1e-4);  // semi-axis 100, no inset
}

// Offsets beyond the half size (whose unsigned difference would wrap) and
// semi-axes of zero draw nothing; no value handed over is ever non-finite.
TEST_F(RoundLayoutTest, DegenerateEllipsesDrawNothing) {
  struct Row {
    const char* name;
    unsigned int width, height;
    int offsetX, offsetY;
    unsigned int fontSize;
  };
  // In the first row 100 - 101 as unsigned 32-bit numbers would be 4294967295, a huge semi-axis
  // instead of a negative one. In the fourth, size 0 leaves no inset and 100 - 100 is exactly
  // zero.
  const Row rows[] = {
      {"OffsetXBeyondHalf", 200, 200, 101, 0, 30},
      {"OffsetYBeyondHalf", 200, 200, 0, 150, 30},
      {"ZeroHorizontalSemiAxis", 200, 200, 80, 0, 30},  // 100 - 80 - 20
      {"ZeroVerticalSemiAxis", 200, 200, 0, 100, 0},
      {"ZeroBoth", 0, 0, 0, 0, 0},
  };
  for (const Row& row : rows) {
    RenderSealParam::TextParam param = Param(stamptest::kFourCjk);
    param.fontSize = row.fontSize;
    param.offsetX = row.offsetX;
    param.offsetY = row.offsetY;
    EXPECT_TRUE(DrawRound(param, row.width, row.height).empty()) << row.name;
  }
}

TEST_F(RoundLayoutTest, OnlyFiniteMatricesReachTheDevice) {
  // Sizes 149 to 151 surround the point where the inset uses up the half side: for side 200 and
  // offset 0, two thirds of 150 is exactly 100.
  for (unsigned int size : {0u, 1u, 30u, 149u, 150u, 151u, 300u, 100000u}) {
    for (int offset : {-1000, -1, 0, 1, 50, 99, 100}) {
      for (unsigned int side : {1u, 2u, 3u, 200u, 4000u}) {
        RenderSealParam::TextParam param = Param(u"中A乙国i");
        param.fontSize = size;
        param.offsetX = offset;
        // Opposite offsets let one semi-axis grow while the other shrinks.
        param.offsetY = -offset;
        // Combinations that draw nothing pass here; the rule concerns just the calls that are
        // made.
        for (const RecordedCall& call : DrawRound(param, side, side + 1)) {
          EXPECT_TRUE(call.matrix.IsFinite()) << size << " " << offset << " " << side;
          EXPECT_TRUE(std::isfinite(call.size));
        }
      }
    }
  }
}

// The names are compared exactly, including case. Four pairs have an entry of their own, and
// anything else gives 0, the same as Right with Center.
TEST_F(RoundLayoutTest, StartAngleTable) {
  struct Row {
    const char* horizontal;
    const char* vertical;
    int start;
  };
  const Row rows[] = {{"Right", "Center", 0},  {"Center", "Top", 90},   {"Left", "Center", 180},
                      {"Center", "Bottom", 270}, {"Left", "Bottom", 0}, {"", "", 0},
                      {"center", "top", 0},      {"Center", "Center", 0}};
  for (const Row& row : rows) {
    EXPECT_EQ(ImageEngine_Round::StartAngle(row.horizontal, row.vertical), row.start)
        << row.horizontal << "/" << row.vertical;
  }
}

// The layout rules written out step by step, to compare bit for bit.
CCA_Matrix ReferenceGlyph(unsigned int W, unsigned int H, int offsetX, int offsetY, float size,
                          int start, int n, int i, int advance) {
  const double degToRad = 0.017453292519943295;
  const double radToDeg = 57.29577951308232;
  // Intermediates are kept in float and worked out in this order because the results are compared
  // for equality. Regrouping the terms or widening a type can change the last bit.
  float s = size / 3.0f;
  float inset = s + s;
  // Unsigned subtraction undoes the wrap of a negative offset: for width 333 and offset -9, 166 +
  // 9 = 175.
  float rx = static_cast<float>(static_cast<uint32_t>(W / 2) - static_cast<uint32_t>(offsetX));
  rx = rx - inset;
  float ry = static_cast<float>(static_cast<uint32_t>(H / 2) - static_cast<uint32_t>(offsetY));
  ry = ry - inset;
  float A2 = rx * rx;
  float B2 = ry * ry;
  float AB2 = A2 * ry;
  AB2 = AB2 * ry;
  float step = 360.0f / static_cast<float>(n);
  int q1 = n / 4, q2 = n / 2, q3 = 3 * n / 4;
  // The limits are tested from the widest to the narrowest, so the last match wins and a glyph on
  // a limit belongs to the earlier quadrant. With n = 7 the limits are 1, 3 and 5, and glyph 3
  // gets k = 1.
  int k = 3;
  if (i <= q3) k = 2;
  if (i <= q2) k = 1;
  if (i <= q1) k = 0;
  float phi = static_cast<float>(i) * step;
  float arg;
  if (start == 0 || start == 180) {
    arg = (k % 2 == 0) ? phi : phi - 180.0f;
  } else {
    arg = (k % 2 == 0) ? 90.0f - phi : phi - 90.0f;
  }
  // The tangent enters the denominator twice as a factor, so its sign drops out and the quadrant
  // supplies the signs. At 90 degrees it is about 1.6e16 rather than infinite, because pi / 2 is
  // not exact in double, and x comes out close to 0.
  float t = static_cast<float>(std::tan(static_cast<double>(arg) * degToRad));
  // Clockwise from the left end: 0 is upper left, 1 upper right, 2 lower right and 3 lower left. A
  // start of 90 with k = 3 wraps round to 0.
  int quadrant = (start / 90 + k) % 4;
  float denominator = t * A2;
  denominator = denominator * t;
  denominator = denominator + B2;
  // The distance at which the ray meets the ellipse, from x * x = A2 * B2 / (t * t * A2 + B2).
  float x = static_cast<float>(std::sqrt(static_cast<double>(AB2 / denominator)));
  if (quadrant == 0 || quadrant == 3) x = -x;
  float radicand = B2 * x;
  radicand = radicand * x;
  // Near the ends of the horizontal axis the difference is close to zero and rounding may push it
  // below; fabs keeps the square root from giving NaN.
  radicand = std::fabs(AB2 - radicand) / A2;
  float y = static_cast<float>(std::sqrt(static_cast<double>(radicand)));
  if (quadrant >= 2) y = -y;
  // At the left end y is 0 and x negative, so the quotient is plus infinity, its arctangent 90
  // degrees, and the turn becomes -90, as for the first glyph of the left start.
  float quotient = -(B2 * x) / (A2 * y);
  float delta = static_cast<float>(
      static_cast<double>(static_cast<float>(std::atan(static_cast<double>(quotient)))) *
      radToDeg);
  // The slope alone cannot tell a glyph from one standing on its head. The lower quadrants are
  // turned further, to between 90 and 180 degrees either way, so that their tops point outward.
  float r = quadrant == 2 ? 180.0f - std::fabs(delta)
            : quadrant == 3 ? std::fabs(delta) - 180.0f
                            : -delta;
  // Advances are in thousandths of the size: 700 at size 30 is 21 pixels.
  float w = static_cast<float>(advance) * size / 1000.0f;
  float cosR = static_cast<float>(std::cos(static_cast<double>(r) * degToRad));
  float sinR = static_cast<float>(std::sin(static_cast<double>(r) * degToRad));
  float half = w * 0.5f;
  float e = static_cast<float>(W / 2) + x;
  e = e - half * cosR;
  // y counts upward from the centre while the device counts downward, hence the subtraction.
  // Taking off half the advance along the baseline leaves the glyph's middle on the ellipse.
  float f = static_cast<float>(H / 2) - y;
  f = f - half * sinR;
  return CCA_Matrix(cosR, sinR, -sinR, cosR, e, f);
}

TEST_F(RoundLayoutTest, BitExactAgainstTheRulesWrittenOut) {
  struct Row {
    unsigned int width, height;
    int offsetX, offsetY;
    unsigned int fontSize;
    int horizontalAlign, verticalAlign, start;
    int n;
  };
  // The rows cover all four start angles and codes out of range, with odd sides, offsets of both
  // signs and counts that 4 does and does not divide.
  const Row rows[] = {{200, 200, 0, 0, 30, 1, 2, 0, 4},    {301, 170, 7, -3, 23, 2, 0, 90, 7},
                      {472, 472, 20, 20, 40, 0, 2, 180, 16}, {333, 222, -9, 4, 17, 2, 1, 270, 25},
                      {472, 300, 3, 5, 11, 5, 5, 0, 361}};
  for (const Row& row : rows) {
    // Alternate full-width (1000) and 'A' (700) advances.
    std::u16string text;
    for (int i = 0; i < row.n; ++i) text += (i % 2) ? u'A' : u'中';
    RenderSealParam::TextParam param = Param(text.c_str());
    param.fontSize = row.fontSize;
    param.offsetX = row.offsetX;
    param.offsetY = row.offsetY;
    param.horizontalAlign = row.horizontalAlign;
    param.verticalAlign = row.verticalAlign;
    const std::vector<RecordedCall> calls = DrawRound(param, row.width, row.height);
    ASSERT_EQ(calls.size(), static_cast<size_t>(row.n));
    for (int i = 0; i < row.n; ++i) {
      // The advances passed here must match the text built above: even positions 1000, odd ones
      // 700.
      const CCA_Matrix expected =
          ReferenceGlyph(row.width, row.height, row.offsetX, row.offsetY,
                         static_cast<float>(row.fontSize), row.start, row.n, i,
                         (i % 2) ? 700 : 1000);
      const CCA_Matrix& m = calls[i].matrix;
      // Equality without tolerance is intended; a changed order of float operations shows up here
      // even where the tests with tolerances still pass.
      EXPECT_EQ(m.a, expected.a) << row.n << " " << i;
      EXPECT_EQ(m.b, expected.b) << row.n << " " << i;
      EXPECT_EQ(m.c, expected.c) << row.n << " " << i;
      EXPECT_EQ(m.d, expected.d) << row.n << " " << i;
      EXPECT_EQ(m.e, expected.e) << row.n << " " << i;
      EXPECT_EQ(m.f, expected.f) << row.n << " " << i;
    }
  }
}

}  // namespace
}  // namespace varnel
