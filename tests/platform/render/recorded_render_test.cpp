// What the renderer hands the device, operation by operation: the stroke's
// dash array and offset, the clip path, the image placement, groups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cca_font.h"
#include "platform/cofd_page.h"
#include "platform/cofd_render.h"
#include "render_support.h"
#include "support/recording_device.h"

namespace {

using testsupport::RecordedCall;
using testsupport::RecordingDevice;

// The device belongs to the fixture, not to a single render, so its calls pile up until Clear(). A
// test that renders more than once must clear it in between, or the counts include the earlier
// calls.
class RecordedRender : public testing::Test {
 protected:
  void SetUp() override { CCA_Context::Create(); }
  void TearDown() override { CCA_Context::Destroy(); }

  // The page drawn at 10 pixels per millimetre onto a recording device.
  void Render(const ofdtest::Entries& entries) {
    // The package and its page end with this function; the tests afterwards read only what device_
    // has recorded.
    ofdtest::Loaded loaded(entries);
    COFD_Page* page = loaded.Page(0);
    // A failed ASSERT leaves this helper but not the test that called it, which then fails on its
    // own count of calls.
    ASSERT_NE(page, nullptr);
    CCA_Matrix matrix(10, 0, 0, 10, 0, 0);
    COFD_RenderContext context(0);
    context.AppendPage(page, &matrix, 1);
    COFD_ProgressiveRender render(page, CA_CreateRasterDevice, nullptr, 0, 0, 0);
    ASSERT_TRUE(render.StartRender(&context, &device_));
    // The render works in slices, and the record is complete only once Continue() returns zero.
    while (render.Continue()) {
    }
  }

  std::vector<RecordedCall> Drawn(const char* operation) const {
    return device_.CallsOf(operation);
  }
  std::string Line(const RecordedCall& call) const {
    // The font map starts empty for each line, so a line's text doesn't depend on lines made
    // before it.
    std::map<const CCA_Font*, int> fonts;
    return RecordingDevice::LogLine(call, fonts);
  }

  // The default 40 mm page at 10 pixels per millimetre.
  RecordingDevice device_{400, 400};
};

// Dashes, offset and width are expected in the object's millimetres, not in pixels: the scale of
// 10 sits in the matrix alone. The boundary's 5 5 becomes the 50 50 at the matrix's end. The line
// is compared over its first 60 characters, which stop inside the word for the colour.
TEST_F(RecordedRender, AStrokeCarriesItsDashArrayAndOffset) {
  struct Case {
    const char* attributes;
    std::vector<float> dashes;
    float offset;
  };
  const Case cases[] = {
      {"", {}, 0},
      {" DashPattern=\"2 1\"", {2, 1}, 0},
      {" DashPattern=\"2 1\" DashOffset=\"0.5\"", {2, 1}, 0.5f},
      {" DashPattern=\"3 1 0.5 1\" DashOffset=\"2.25\"", {3, 1, 0.5f, 1}, 2.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    // Otherwise the stroke of the case before would still be there and the count would be 2.
    device_.Clear();
    Render(rendertest::PagePackage(
        std::string("<ofd:PathObject ID=\"1\" Boundary=\"5 5 20 10\" LineWidth=\"0.75\"") +
        c.attributes +
        "><ofd:StrokeColor Value=\"0 0 255\"/>"
        "<ofd:AbbreviatedData>M 0 5 L 20 5</ofd:AbbreviatedData></ofd:PathObject>"));
    std::vector<RecordedCall> strokes = Drawn("StrokePath");
    ASSERT_EQ(strokes.size(), 1u) << device_.Log();
    // Exact comparison works because the values used, such as 0.5, 0.75 and 2.25, have exact
    // binary forms.
    EXPECT_EQ(strokes[0].stroke.dashes, c.dashes);
    EXPECT_EQ(strokes[0].stroke.dashOffset, c.offset);
    EXPECT_EQ(strokes[0].stroke.width, 0.75f);
    EXPECT_EQ(strokes[0].color, 0xFF0000FFu);
    // Path in the object's space, placed by the boundary and the page matrix.
    EXPECT_EQ(Line(strokes[0]).substr(0, 60),
              "StrokePath path=[M 0 5 L 20 5] matrix=[10 0 0 10 50 50] colo");
  }
}

TEST_F(RecordedRender, AClipIsHandedOverAsAPathBeforeTheObject) {
  Render(rendertest::PagePackage(
      "<ofd:PathObject ID=\"1\" Boundary=\"10 10 20 20\" Fill=\"true\" Stroke=\"false\">"
      "<ofd:FillColor Value=\"0 128 0\"/><ofd:Clips><ofd:Clip><ofd:Area><ofd:Path>"
      "<ofd:AbbreviatedData>M 0 0 L 10 0 L 10 20 L 0 20 C</ofd:AbbreviatedData></ofd:Path>"
      "</ofd:Area></ofd:Clip></ofd:Clips>"
      "<ofd:AbbreviatedData>M 0 0 L 20 0 L 20 20 L 0 20 C</ofd:AbbreviatedData>"
      "</ofd:PathObject>"));
  std::vector<RecordedCall> clips = Drawn("ClipPath");
  ASSERT_EQ(clips.size(), 1u) << device_.Log();
  // The clip keeps the object's own coordinates and gets the same matrix as the fill: the boundary
  // at 10 mm gives 100. The closing C of the page data is logged as Z.
  EXPECT_EQ(Line(clips[0]),
            "ClipPath path=[M 0 0 L 10 0 L 10 20 L 0 20 Z] matrix=[10 0 0 10 100 100] "
            "rule=nonzero");
  std::string log = device_.Log();
  std::size_t clip = log.find("ClipPath");
  std::size_t fill = log.find("FillPath");
  // npos is the largest size_t, so without this check a missing fill would pass the order test
  // below.
  ASSERT_NE(fill, std::string::npos) << log;
  EXPECT_LT(clip, fill) << log;
  EXPECT_NE(log.find("FillPath path=[M 0 0 L 20 0 L 20 20 L 0 20 Z] matrix=[10 0 0 10 100 100] "
                     "color=FF008000 rule=nonzero"),
            std::string::npos)
      << log;
}

TEST_F(RecordedRender, AnImageIsPlacedByItsCtmInsideItsBoundary) {
  // The CTM maps the unit square to 20 x 30 mm, hence 200 and 300. Its shift adds to the
  // boundary's corner: 5 + 1 = 6 mm gives 60 and 5 + 2 = 7 mm gives 70. The boundary is smaller
  // than the image, yet the matrix isn't shrunk to it.
  ofdtest::Entries entries = rendertest::PagePackage(
      "<ofd:ImageObject ID=\"1\" Boundary=\"5 5 10 20\" CTM=\"20 0 0 30 1 2\" ResourceID=\"30\"/>",
      40, 40,
      "<ofd:MultiMedias><ofd:MultiMedia ID=\"30\" Type=\"Image\"><ofd:MediaFile>red.png"
      "</ofd:MediaFile></ofd:MultiMedia></ofd:MultiMedias>");
  // The folder follows from the BaseLoc "Res" that PagePackage writes. Unequal sides, 4 and 6,
  // would show a swap of width and height.
  entries.push_back({"Doc_0/Res/red.png", rendertest::SolidPng(0xFFFF0000u, 4, 6)});
  Render(entries);
  std::vector<RecordedCall> images = Drawn("DrawImage");
  ASSERT_EQ(images.size(), 1u) << device_.Log();
  EXPECT_EQ(Line(images[0]), "DrawImage size=4x6 matrix=[200 0 0 300 60 70] alpha=1 blend=0");
}

// A translucent fill alone carries its alpha in the colour; filled and
// stroked, the two are drawn opaque in one group that carries it, so that
// they overlap once.
TEST_F(RecordedRender, ATranslucentObjectIsAGroupOnlyWhenFilledAndStroked) {
  const std::string square = "<ofd:AbbreviatedData>M 0 0 L 10 0 L 10 10 L 0 10 C"
                             "</ofd:AbbreviatedData></ofd:PathObject>";
  Render(rendertest::PagePackage(
      "<ofd:PathObject ID=\"1\" Boundary=\"5 5 10 10\" Fill=\"true\" Stroke=\"false\" "
      "Alpha=\"128\"><ofd:FillColor Value=\"255 0 0\"/>" + square));
  // The whole log is compared, so a group or a saved state around the fill would fail too. Alpha
  // 128 appears as the colour's leading 80.
  EXPECT_EQ(device_.Log(),
            "GetWidth\nGetHeight\n"
            "FillPath path=[M 0 0 L 10 0 L 10 10 L 0 10 Z] matrix=[10 0 0 10 50 50] "
            "color=80FF0000 rule=nonzero\n");
  device_.Clear();
  Render(rendertest::PagePackage(
      "<ofd:PathObject ID=\"1\" Boundary=\"5 5 10 10\" Fill=\"true\" Stroke=\"true\" "
      "Alpha=\"128\"><ofd:FillColor Value=\"255 0 0\"/><ofd:StrokeColor Value=\"0 0 255\"/>" +
      square));
  std::vector<RecordedCall> calls = device_.Calls();
  std::vector<std::string> operations;
  for (const RecordedCall& call : calls) operations.push_back(call.operation);
  EXPECT_EQ(operations, (std::vector<std::string>{"GetWidth", "GetHeight", "BeginGroup",
                                                  "FillPath", "StrokePath", "EndGroup"}))
      << device_.Log();
  // The check before this one lets the test run on, so the size must hold before calls 3 to 5 are
  // indexed.
  ASSERT_EQ(calls.size(), 6u);
  EXPECT_EQ(calls[3].color, 0xFFFF0000u);
  EXPECT_EQ(calls[4].color, 0xFF0000FFu);
  // The opaque colours above and this alpha together show that the translucency is applied once,
  // at the group's end.
  EXPECT_FLOAT_EQ(calls[5].alpha, 128 / 255.0f);
}

}  // namespace
