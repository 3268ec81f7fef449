// The straight stamp line on a device, checked on the recorded text call.
#include "stamp/image_engine_line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "stamp/stamp_renderer.h"
#include "stamp_fixture.h"
#include "support/recording_device.h"

namespace varnel {
namespace {

using stamptest::Param;
using testsupport::RecordedCall;
using testsupport::RecordingDevice;

class LineLayoutTest : public stamptest::StampTest {
 protected:
  // The one text call of a straight stamp.
  RecordedCall DrawLine(const RenderSealParam::TextParam& param, unsigned int width,
                        unsigned int height) {
    RecordingDevice device(width, height);
    EXPECT_TRUE(AddStampOnDevice(&device, param));
    const std::vector<RecordedCall> calls = device.TextCalls();
    EXPECT_EQ(calls.size(), 1u);
    return calls.empty() ? RecordedCall() : calls[0];
  }
};

// Expected numbers follow from the test font's metrics (CJK: advance 1000,
// height 800; A 700/700; i 250/750) and the layout rules:
// size = widthPercent * W / 100 / n, maxH = trunc(size * height / 1000).
struct LineCase {
  const char* name;
  const char16_t* text;
  unsigned int widthPercent;
  unsigned int width, height;
  int horizontalAlign, verticalAlign;
  int offsetX, offsetY;
  float size, e, f;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

const LineCase kLineCases[] = {
    // Ten full-width glyphs, 80 % of 200 px: size 16 spanning 160 px; maxH 12.
    {"LeftBottom", stamptest::kTenCjk, 80, 200, 120, 0, 1, 0, 0, 16.0f, 0.0f, 120.0f},
    // Right: 100 + trunc(100 - 160); top: baseline maxH below the top edge.
    {"RightTop", stamptest::kTenCjk, 80, 200, 120, 1, 0, 0, 0, 16.0f, 40.0f, 12.0f},
    // Centre: 100 - trunc(160 / 2); 60 + 12 / 2.
    {"CenterCenter", stamptest::kTenCjk, 80, 200, 120, 2, 2, 0, 0, 16.0f, 20.0f, 66.0f},
    {"OutOfRangeCodesActAsCenter", stamptest::kTenCjk, 80, 200, 120, 5, -1, 0, 0, 16.0f, 20.0f,
     66.0f},
    {"OffsetsShift", stamptest::kTenCjk, 80, 200, 120, 0, 1, 7, -3, 16.0f, 7.0f, 117.0f},
    // Odd sizes: integer halves in the alignment, exact halves in the matrix.
    // L = 160.8, size 16.08, maxH trunc(12.864) = 12.
    {"OddSizeLeftBottom", stamptest::kTenCjk, 80, 201, 121, 0, 1, 0, 0, 160.8f / 10.0f, 0.5f,
     120.5f},
    // 100.5 + trunc(100 - 160.8) = 100.5 - 60; 60.5 - (60 - 12).
    {"OddSizeRightTop", stamptest::kTenCjk, 80, 201, 121, 1, 0, 0, 0, 160.8f / 10.0f, 40.5f,
     12.5f},
    // Proportional glyphs, size 20: S = 14 + 5 + 14 = 33, maxH = 15.
    {"ProportionalCenterTop", u"AiA", 60, 100, 100, 2, 0, 0, 0, 20.0f, 34.0f, 15.0f},
    // Right uses the nominal width L = 60, not the measured 33: 50 + trunc(50 - 60).
    {"ProportionalRightBottom", u"AiA", 60, 100, 100, 1, 1, 0, 0, 20.0f, 40.0f, 100.0f},
    // Units without glyphs measure nothing but are still drawn.
    {"NoGlyphsCenterCenter", u"乙乙", 50, 100, 100, 2, 2, 0, 0, 25.0f, 50.0f, 50.0f},
    {"WidthPercentZero", stamptest::kFourCjk, 0, 200, 120, 0, 1, 0, 0, 0.0f, 0.0f, 120.0f},
    // The percentage product wraps as 32 bits: 2^31 * 2 = 0.
    {"WidthProductWraps", stamptest::kFourCjk, 0x80000000u, 2, 2, 0, 1, 0, 0, 0.0f, 0.0f, 2.0f},
};

class LineLayoutCases : public LineLayoutTest, public testing::WithParamInterface<LineCase> {};

TEST_P(LineLayoutCases, MatrixAndSize) {
  const LineCase& c = GetParam();
  RenderSealParam::TextParam param = Param(c.text);
  param.widthPercent = c.widthPercent;
  param.horizontalAlign = c.horizontalAlign;
  param.verticalAlign = c.verticalAlign;
  param.offsetX = c.offsetX;
  param.offsetY = c.offsetY;
  param.color = 0xFF123456u;
  const RecordedCall call = DrawLine(param, c.width, c.height);
  EXPECT_EQ(call.units, std::u16string(c.text));
  EXPECT_EQ(call.count, static_cast<int>(std::u16string(c.text).size()));
  EXPECT_NE(call.font, nullptr);
  EXPECT_EQ(call.color, 0xFF123456u);
  EXPECT_EQ(call.size, c.size);
  ASSERT_TRUE(call.hasMatrix);
  EXPECT_EQ(call.matrix.a, 1.0f);
  EXPECT_EQ(call.matrix.b, 0.0f);
  EXPECT_EQ(call.matrix.c, 0.0f);
  EXPECT_EQ(call.matrix.d, 1.0f);
  EXPECT_EQ(call.matrix.e, c.e);
  EXPECT_EQ(call.matrix.f, c.f);
}

INSTANTIATE_TEST_SUITE_P(Alignments, LineLayoutCases, testing::ValuesIn(kLineCases),
                         [](const testing::TestParamInfo<LineCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(LineLayoutTest, LogOfTheWorkedExample) {
  RecordingDevice device(200, 120);
  ASSERT_TRUE(AddStampOnDevice(&device, Param(stamptest::kTenCjk)));
  EXPECT_EQ(device.Log(),
            "GetWidth\nGetHeight\n"
            "DrawText units=[4E2D 56FD 6D4B 8BD5 5370 7AE0 516C 53F8 4E13 7528] count=10 "
            "font=#1 size=16 matrix=[1 0 -0 1 0 120] color=FF000000\n");
}

TEST_F(LineLayoutTest, FontSizeOfTheParametersIsIgnored) {
  RenderSealParam::TextParam param = Param(stamptest::kTenCjk);
  const RecordedCall reference = DrawLine(param, 200, 120);
  for (unsigned int fontSize : {0u, 1u, 999u}) {
    param.fontSize = fontSize;
    const RecordedCall call = DrawLine(param, 200, 120);
    EXPECT_EQ(call.size, reference.size);
    EXPECT_EQ(call.matrix.e, reference.matrix.e);
    EXPECT_EQ(call.matrix.f, reference.matrix.f);
  }
}

// The line turns about the left end of its baseline; positive angles turn
// clockwise on the y-down device.
TEST_F(LineLayoutTest, RotationAboutTheBaselineOrigin) {
  for (float angle : {30.0f, 90.0f, -45.0f, 180.0f}) {
    RenderSealParam::TextParam param = Param(stamptest::kTenCjk);
    param.angle = angle;
    const RecordedCall call = DrawLine(param, 200, 120);
    const double rad = 0.017453292519943295 * static_cast<double>(angle);
    const float cosA = static_cast<float>(std::cos(rad));
    const float sinA = static_cast<float>(std::sin(rad));
    EXPECT_EQ(call.matrix.a, cosA) << angle;
    EXPECT_EQ(call.matrix.b, sinA) << angle;
    EXPECT_EQ(call.matrix.c, -sinA) << angle;
    EXPECT_EQ(call.matrix.d, cosA) << angle;
    EXPECT_EQ(call.matrix.e, 0.0f) << angle;
    EXPECT_EQ(call.matrix.f, 120.0f) << angle;
  }
}

TEST_F(LineLayoutTest, NonFiniteAngleIsNotHandedToTheDevice) {
  for (float angle : {std::numeric_limits<float>::quiet_NaN(),
                      std::numeric_limits<float>::infinity()}) {
    RenderSealParam::TextParam param = Param(stamptest::kTenCjk);
    param.angle = angle;
    RecordingDevice device(200, 120);
    StampRenderer renderer;
    renderer.errorCallback = stamptest::RecordReport;
    EXPECT_EQ(renderer.Render(&device, param), 0);
    EXPECT_TRUE(device.TextCalls().empty());
    ASSERT_EQ(stamptest::Reports().size(), 1u);
    EXPECT_EQ(stamptest::Reports()[0].second, "Draw Line Error");
    stamptest::Reports().clear();
  }
}

// Draw on an engine set up by hand: the size it derives is stored in the
// engine, and an engine without text draws nothing.
TEST_F(LineLayoutTest, DrawStoresTheDerivedSize) {
  ImageEngine_Line engine;
  engine.fontName = CCA_WString(stamptest::kFamily);
  ASSERT_NE(engine.font->LoadFont(engine.fontName, engine.fontName, 3, 400, 0), 0);
  engine.widthPercent = 50;
  engine.deviceWidth = 300;
  engine.deviceHeight = 100;
  RecordingDevice device(300, 100);
  EXPECT_FALSE(engine.Draw(&device));  // no text yet
  EXPECT_TRUE(device.TextCalls().empty());
  EXPECT_EQ(engine.fontSize, 10.0f);
  engine.text = CCA_WString(u"中国测");
  EXPECT_TRUE(engine.Draw(&device));
  EXPECT_EQ(engine.fontSize, 50.0f);
  device.SetDrawTextResult(0);
  EXPECT_FALSE(engine.Draw(&device));
}

}  // namespace
}  // namespace varnel
