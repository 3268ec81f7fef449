// The engines' defaults, StampRenderer's configuration and results, and the
// exported AddStampOnDevice.
#include "stamp/stamp_renderer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <new>

#include "platform/ca_object.h"

#include "stamp/alignment.h"
#include "stamp/image_engine_line.h"
#include "stamp/image_engine_round.h"
#include "stamp_fixture.h"
#include "support/recording_device.h"
#include "support/allocation_walk.h"

namespace varnel {
namespace {

using stamptest::Param;
using stamptest::Reports;
using testsupport::RecordingDevice;

// Adds nothing to StampTest, but gives these tests a suite name of their own.
class StampRendererTest : public stamptest::StampTest {};

TEST(ImageEngineTest, ConstructorDefaults) {
  ImageEngine_Line line;
  ImageEngine_Round round;
  // The casts are needed because a braced list in a range-for must have one element type, and the
  // two addresses are pointers to different classes.
  for (ImageEngine* engine : {static_cast<ImageEngine*>(&line), static_cast<ImageEngine*>(&round)}) {
    EXPECT_TRUE(engine->fontName == CCA_WString(u"\u9ED1\u4F53"));
    EXPECT_EQ(engine->fontSize, 10.0f);
    EXPECT_EQ(engine->color, 0xFF000000u);
    EXPECT_EQ(engine->italic, 0);
    EXPECT_EQ(engine->bold, 0);
    EXPECT_EQ(engine->offsetX, 0);
    EXPECT_EQ(engine->offsetY, 0);
    EXPECT_EQ(engine->angle, 0.0f);
    EXPECT_TRUE(engine->text.IsEmpty());
    EXPECT_NE(engine->font, nullptr);
    EXPECT_EQ(engine->horizontalAlign, "Left");
    EXPECT_EQ(engine->verticalAlign, "Bottom");
    // Pi/180 here and 180/pi below, compared exactly as doubles: a constant shortened to float
    // precision would fail.
    EXPECT_EQ(engine->degToRad, 0.017453292519943295);
    EXPECT_EQ(engine->radToDeg, 57.29577951308232);
    EXPECT_EQ(engine->deviceWidth, 0u);
    EXPECT_EQ(engine->deviceHeight, 0u);
    EXPECT_EQ(engine->errorCallback, nullptr);
  }
}

// When the platform cannot allocate the font object the engine has none, and
// rendering with it is a font failure.
TEST_F(StampRendererTest, EngineWithoutAFontObject) {
  StampRenderer renderer;
  CA_SetAllocationFailAfter(1);  // the default family name, then nothing
  // Made directly and not through Setup, so that only the engine's constructor runs under the
  // allocation limit.
  renderer.engine.reset(new ImageEngine_Line);
  // Lifted before the fatal check, which could otherwise leave the test with the limit still on
  // and upset the tests after it.
  CA_SetAllocationFailAfter(-1);
  ASSERT_EQ(renderer.engine->font, nullptr);
  renderer.engine->errorCallback = stamptest::RecordReport;  // Setup keeps an engine as it is
  RecordingDevice device(200, 100);
  // Draw on its own reports the missing font by returning false; Render turns the same condition
  // into its result -2.
  EXPECT_FALSE(renderer.engine->Draw(&device));
  EXPECT_EQ(renderer.Render(&device, Param(stamptest::kFourCjk)), -2);
  EXPECT_TRUE(device.TextCalls().empty());
  // The two failing calls, Draw and Render, leave one report between them.
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0].second, "Font Load Error");
}

TEST(AlignmentTest, CodesBecomeNames) {
  struct Row {
    int code;
    const char* horizontal;
    const char* vertical;
  };
  // The same code means different things on the two axes: 0 is Left but Top, and 1 is Right but
  // Bottom. Any other code gives an empty name instead of a default; the smallest int makes sure
  // that negative codes are not used as an index.
  const Row rows[] = {{0, "Left", "Top"},    {1, "Right", "Bottom"}, {2, "Center", "Center"},
                      {3, "", ""},           {5, "", ""},            {-1, "", ""},
                      {std::numeric_limits<int>::min(), "", ""}};
  for (const Row& row : rows) {
    EXPECT_EQ(HorizontalAlignName(row.code), row.horizontal) << row.code;
    EXPECT_EQ(VerticalAlignName(row.code), row.vertical) << row.code;
  }
}

TEST_F(StampRendererTest, LayoutPicksTheEngine) {
  struct Row {
    int layout;
    bool round;
  };
  // Only 1 and 2 ask for round text. Every other number, negative or large, falls back to the
  // straight line and is not an error.
  for (const Row& row : {Row{0, false}, Row{1, true}, Row{2, true}, Row{3, false},
                         Row{-1, false}, Row{1000, false}}) {
    RenderSealParam::TextParam param = Param(u"中");
    param.layout = row.layout;
    StampRenderer renderer;
    EXPECT_TRUE(renderer.Setup(param));
    ASSERT_NE(renderer.engine, nullptr);
    // Both casts are checked for each row, so that the engine is shown to be the one class and not
    // the other.
    EXPECT_EQ(dynamic_cast<ImageEngine_Round*>(renderer.engine.get()) != nullptr, row.round)
        << row.layout;
    EXPECT_EQ(dynamic_cast<ImageEngine_Line*>(renderer.engine.get()) != nullptr, !row.round)
        << row.layout;
  }
}

TEST_F(StampRendererTest, SetupCopiesTheParameters) {
  RenderSealParam::TextParam param = Param(u"公司");
  param.fontName = CCA_WString(u"Some Family");
  // Neither 3 nor 7 is a plain 0 or 1, so a copy that passed through bool would be noticed.
  param.italic = 3;
  param.bold = 7;
  param.color = 0x80112233u;
  param.offsetX = -12;
  param.offsetY = 34;
  param.horizontalAlign = 1;
  param.verticalAlign = 5;
  // Larger than the greatest 32-bit signed value, 2147483647, so a copy through int would not
  // survive.
  param.widthPercent = 4000000000u;
  param.fontSize = 4294967295u;
  // The angle is set and compared by its bits, so that even a rounding in the last place shows.
  // memcpy moves them without breaking the aliasing rules.
  const uint32_t angleBits = 0xC2F6E979u;  // about -123.456
  std::memcpy(&param.angle, &angleBits, sizeof angleBits);

  StampRenderer renderer;
  renderer.errorCallback = stamptest::RecordReport;
  ASSERT_TRUE(renderer.Setup(param));
  const ImageEngine& engine = *renderer.engine;
  // Setup hands the renderer's callback on to the engine it makes, so the callback has to be set
  // before Setup is called.
  EXPECT_EQ(engine.errorCallback, stamptest::RecordReport);
  EXPECT_TRUE(engine.fontName == param.fontName);
  EXPECT_EQ(engine.italic, 3);
  EXPECT_EQ(engine.bold, 7);
  EXPECT_EQ(engine.color, 0x80112233u);
  EXPECT_TRUE(engine.text == param.text);
  EXPECT_EQ(engine.offsetX, -12);
  EXPECT_EQ(engine.offsetY, 34);
  EXPECT_EQ(engine.horizontalAlign, "Right");
  EXPECT_EQ(engine.verticalAlign, "");  // out of range replaces the default "Bottom"
  EXPECT_EQ(engine.widthPercent, 4000000000u);
  uint32_t copiedBits = 0;
  std::memcpy(&copiedBits, &engine.angle, sizeof copiedBits);
  EXPECT_EQ(copiedBits, angleBits);
  // A float has 24 significant bits, so 4294967295 cannot be held and rounds up to 4294967296,
  // which is 2 to the power of 32.
  EXPECT_EQ(engine.fontSize, 4294967296.0f);
}

TEST_F(StampRendererTest, SetupKeepsAnEngineItAlreadyHolds) {
  StampRenderer renderer;
  ASSERT_TRUE(renderer.Setup(Param(u"中")));
  // Kept only to compare addresses; the renderer still owns the engine.
  ImageEngine* first = renderer.engine.get();
  RenderSealParam::TextParam other = Param(u"国国");
  other.layout = 1;
  other.color = 0xFF00FF00u;
  // Returns true although nothing of the new parameters is taken over: layout, text and colour all
  // stay those of the first call. New parameters take effect only once the renderer no longer
  // holds an engine.
  EXPECT_TRUE(renderer.Setup(other));
  EXPECT_EQ(renderer.engine.get(), first);
  EXPECT_TRUE(renderer.engine->text == CCA_WString(u"中"));
  EXPECT_EQ(renderer.engine->color, 0xFF000000u);
}

TEST_F(StampRendererTest, RenderDrawsThenReleasesTheEngine) {
  RecordingDevice device(200, 100);
  StampRenderer renderer;
  renderer.errorCallback = stamptest::RecordReport;
  EXPECT_EQ(renderer.Render(&device, Param(stamptest::kFourCjk)), 0);
  // Released after success, so the next Render builds an engine from its own parameters. After a
  // font failure it stays, as the next test shows.
  EXPECT_EQ(renderer.engine, nullptr);
  EXPECT_EQ(device.TextCalls().size(), 1u);
  EXPECT_TRUE(Reports().empty());
  // Sizes first, then the drawing.
  ASSERT_GE(device.Calls().size(), 3u);
  EXPECT_EQ(device.Calls()[0].operation, "GetWidth");
  EXPECT_EQ(device.Calls()[1].operation, "GetHeight");
}

TEST_F(StampRendererTest, FontThatCannotBeLoaded) {
  RenderSealParam::TextParam param = Param(stamptest::kFourCjk);
  param.fontName = CCA_WString(u"No Such Family Anywhere");
  RecordingDevice device(200, 100);
  StampRenderer renderer;
  renderer.errorCallback = stamptest::RecordReport;
  // -2 stands for the font failure, as opposed to -1 for a null device and 0 for success.
  EXPECT_EQ(renderer.Render(&device, param), -2);
  EXPECT_TRUE(device.TextCalls().empty());
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0].first, 0);
  EXPECT_EQ(Reports()[0].second, "Font Load Error");
  // The configured engine stays and is reused as it is by a second Render.
  ASSERT_NE(renderer.engine, nullptr);
  RenderSealParam::TextParam loadable = Param(stamptest::kFourCjk);
  // The parameters are good this time, but Setup keeps the engine it finds, so the missing family
  // is looked up again, fails again and adds a second report.
  EXPECT_EQ(renderer.Render(&device, loadable), -2);
  EXPECT_TRUE(renderer.engine->fontName == param.fontName);
  EXPECT_EQ(Reports().size(), 2u);

  // The exported call has no numeric result, so the font failure reaches its caller as false.
  EXPECT_FALSE(AddStampOnDevice(&device, param));
  EXPECT_TRUE(device.TextCalls().empty());
}

TEST_F(StampRendererTest, DeviceFailureOfAStraightLine) {
  RecordingDevice device(200, 100);
  device.SetDrawTextResult(0);
  StampRenderer renderer;
  renderer.errorCallback = stamptest::RecordReport;
  // A device that refuses the text does not make Render fail: the result is still 0, and the
  // callback is the only sign of it. The exported call below accordingly returns true.
  EXPECT_EQ(renderer.Render(&device, Param(stamptest::kFourCjk)), 0);
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0].first, 0);
  EXPECT_EQ(Reports()[0].second, "Draw Line Error");
  EXPECT_TRUE(AddStampOnDevice(&device, Param(stamptest::kFourCjk)));
}

TEST_F(StampRendererTest, DeviceFailureOfRoundTextIsNotReported) {
  RecordingDevice device(200, 200);
  device.SetDrawTextResult(0);
  RenderSealParam::TextParam param = Param(stamptest::kFourCjk);
  param.layout = 1;
  StampRenderer renderer;
  renderer.errorCallback = stamptest::RecordReport;
  EXPECT_EQ(renderer.Render(&device, param), 0);
  // Round text is drawn one character per call, so four characters make four calls. All four are
  // made although the first already failed, so a refused character does not stop the rest.
  EXPECT_EQ(device.TextCalls().size(), 4u);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(StampRendererTest, EmptyTextDrawsNothingAndSucceeds) {
  // Covers the line engine with 0 and the round one with 1; for both, empty text is a success with
  // no text call and no report.
  for (int layout : {0, 1}) {
    RenderSealParam::TextParam param = Param(u"");
    param.layout = layout;
    RecordingDevice device(200, 200);
    StampRenderer renderer;
    renderer.errorCallback = stamptest::RecordReport;
    EXPECT_EQ(renderer.Render(&device, param), 0);
    EXPECT_TRUE(device.TextCalls().empty());
    EXPECT_TRUE(Reports().empty());
    EXPECT_TRUE(AddStampOnDevice(&device, param));
  }
}

TEST_F(StampRendererTest, ExportedCallsPrintNothing) {
  RenderSealParam::TextParam missing = Param(stamptest::kFourCjk);
  missing.fontName = CCA_WString(u"No Such Family Anywhere");
  RecordingDevice failing(200, 100);
  // Arranges both kinds of failure on one device: the missing family fails before any text is
  // drawn, and the second call fails at the drawing itself.
  failing.SetDrawTextResult(0);
  // Capturing starts right before the calls and covers both streams, since output on either would
  // reach the program that uses the library.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_FALSE(AddStampOnDevice(&failing, missing));
  EXPECT_TRUE(AddStampOnDevice(&failing, Param(stamptest::kFourCjk)));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(StampRendererTest, NullDevice) {
  StampRenderer renderer;
  // Refused before anything is drawn, with a result of its own; the exported call again has only
  // false to offer.
  EXPECT_EQ(renderer.Render(nullptr, Param(stamptest::kFourCjk)), -1);
  EXPECT_FALSE(AddStampOnDevice(nullptr, Param(stamptest::kFourCjk)));
}

TEST_F(StampRendererTest, RoundLayoutsOneAndTwoDrawAlike) {
  std::string logs[2];
  for (int layout : {1, 2}) {
    RenderSealParam::TextParam param = Param(stamptest::kTenCjk);
    param.layout = layout;
    RecordingDevice device(240, 180);
    ASSERT_TRUE(AddStampOnDevice(&device, param));
    // Layout 1 goes to slot 0 and layout 2 to slot 1. Each has its own device, so the logs hold
    // nothing of each other.
    logs[layout - 1] = device.Log();
  }
  EXPECT_EQ(logs[0], logs[1]);
  // Two empty logs would be equal as well; this makes sure that something was drawn, and character
  // by character.
  EXPECT_NE(logs[0].find("count=1 "), std::string::npos);
}

TEST_F(StampRendererTest, OtherLayoutsDrawOneStraightLine) {
  for (int layout : {0, 3, -1}) {
    RenderSealParam::TextParam param = Param(stamptest::kTenCjk);
    param.layout = layout;
    RecordingDevice device(200, 100);
    ASSERT_TRUE(AddStampOnDevice(&device, param));
    const auto calls = device.TextCalls();
    ASSERT_EQ(calls.size(), 1u) << layout;
    // The straight line sends all ten characters in a single call, where round text would need
    // ten.
    EXPECT_EQ(calls[0].count, 10);
    EXPECT_EQ(calls[0].units, std::u16string(stamptest::kTenCjk));
  }
}

// Weight and slant reach the font: only 'm' differs between the faces
// (advance 800 regular, 900 bold, 850 italic), and a centred line moves
// left by half its measured width.
TEST_F(StampRendererTest, BoldAndItalicPickTheFace) {
  struct Row {
    int bold;
    int italic;
    float e;  // 50 - trunc(advance * 100 / 1000 / 2)
  };
  // Worked through: regular takes 800 * 100 / 1000 / 2 = 40 from 50 and leaves 10; bold takes 45
  // and leaves 5; italic gives 42.5, cut to 42, and leaves 8.
  for (const Row& row : {Row{0, 0, 10.0f}, Row{1, 0, 5.0f}, Row{0, 1, 8.0f}}) {
    RenderSealParam::TextParam param = Param(u"m");
    // With one character on a device 100 wide, 100 percent gives the font size 100 that the worked
    // numbers rest on; it is checked below before the position.
    param.widthPercent = 100;
    // Code 2 is Center. A line aligned to the left would not depend on the measured width and
    // could not tell the faces apart.
    param.horizontalAlign = 2;
    param.bold = row.bold;
    param.italic = row.italic;
    RecordingDevice device(100, 100);
    ASSERT_TRUE(AddStampOnDevice(&device, param));
    ASSERT_EQ(device.TextCalls().size(), 1u);
    EXPECT_EQ(device.TextCalls()[0].size, 100.0f);
    EXPECT_EQ(device.TextCalls()[0].matrix.e, row.e) << row.bold << row.italic;
  }
}

}  // namespace
}  // namespace varnel

namespace varnel {
namespace {

// Every platform allocation of a stamp drawing failing in turn: the call
// fails or throws std::bad_alloc, never crashes, and releases what it made
// (the leak-checking main counts).
TEST_F(StampRendererTest, AllocationFailuresReleaseEverything) {
  for (int layout : {0, 1}) {
    RenderSealParam::TextParam param = Param(stamptest::kFourCjk);
    param.layout = layout;
    SCOPED_TRACE(layout);
    RecordingDevice device(200, 200);
    testsupport::AllocationWalk walk = testsupport::WalkAllocationFailures(
        [&] {
          // Emptied at the start of each run, so that the calls looked at afterwards come from
          // that run alone.
          device.Clear();
          return AddStampOnDevice(&device, param);
        },
        [&](long) {
          // A run cut short may have drawn some of its text already; whatever reached the device
          // must still have a usable matrix, with no infinity or NaN from a measurement that
          // failed.
          for (const auto& call : device.TextCalls()) EXPECT_TRUE(call.matrix.IsFinite());
        },
        200);
    // The device still holds the calls of the last run, which are checked once more after the
    // walk.
    for (const auto& call : device.TextCalls()) EXPECT_TRUE(call.matrix.IsFinite());
    // Without at least one failed run, the checks above would pass without having tested any
    // failure.
    EXPECT_GT(walk.failedRuns, 0) << "no allocation failure was walked";
  }
}

}  // namespace
}  // namespace varnel
