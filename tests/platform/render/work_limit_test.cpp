// The work limits of a render against their plain rule: with a limit of k
// units (segments, pixels), exactly the objects that fit are drawn, in
// order, whatever the slice size.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/cca_dib.h"
#include "platform/cca_font.h"
#include "platform/cofd_page.h"
#include "platform/cofd_render.h"
#include "render_support.h"
#include "support/recording_device.h"

namespace {

using rendertest::Options;
using rendertest::PagePackage;
using rendertest::RenderPage;

// The page as a whole needs 150 units, 750 segments, 9600 pixels and 2400 edge rows.
constexpr int kSquares = 150;
constexpr float kScale = 4;  // pixels per millimetre: a square is 8 x 8 pixels

// A row of 2 mm squares, one every 2 mm: each is 5 path segments, 64
// device pixels and 16 rows crossed by edges (two 8-pixel sides).
std::string Squares() {
  std::string objects;
  // At 4 pixels per millimetre the edges fall on whole pixels, so neighbouring squares touch
  // without sharing a pixel.
  for (int i = 0; i < kSquares; ++i) {
    objects += "<ofd:PathObject ID=\"" + std::to_string(i + 1) + "\" Boundary=\"" +
               std::to_string(2 * i) + " 0 2 2\" Fill=\"true\" Stroke=\"false\">"
               "<ofd:FillColor Value=\"0 0 0\"/>"
               "<ofd:AbbreviatedData>M 0 0 L 2 0 L 2 2 L 0 2 C</ofd:AbbreviatedData>"
               "</ofd:PathObject>";
  }
  return objects;
}

// How many squares, from the first, are drawn; -1 when a later one is drawn
// after a gap.
int DrawnPrefix(const CCA_Dib& dib) {
  int drawn = 0;
  bool gap = false;
  for (int i = 0; i < kSquares; ++i) {
    // Samples the middle of each square, x = 28 for square 3, in the lowest channel, which black
    // leaves at 0.
    bool ink = (dib.GetPixel(CCA_Point(8 * i + 4, 4)) & 0xFF) < 128;
    if (ink && gap) return -1;
    if (ink) ++drawn;
    else gap = true;
  }
  return drawn;
}

class WorkLimit : public testing::Test {
 protected:
  void SetUp() override { CCA_Context::Create(); }
  void TearDown() override { CCA_Context::Destroy(); }
};

TEST_F(WorkLimit, DrawsWhatFitsAndSaysItStopped) {
  ofdtest::Loaded loaded(PagePackage(Squares(), 2 * kSquares, 2));
  ASSERT_TRUE(loaded.ok());
  COFD_Page* page = loaded.Page(0);
  ASSERT_NE(page, nullptr);
  enum Kind { kUnits, kSegments, kPixels, kEdgeRows };
  // The values lie on and beside the points where the result changes: 5 segments, 16 rows or 64
  // pixels for one square, and 150 units, 2400 rows or 9600 pixels for the whole page.
  const long long limits[] = {1, 4, 5, 6, 15, 16, 17, 63, 64, 65, 128, 149, 150, 151, 1000,
                              2400, 2401, 9600, 9601};
  for (Kind kind : {kUnits, kSegments, kPixels, kEdgeRows}) {
    // The slice only sets how the work is split between Continue() calls, so the expected count
    // below doesn't depend on it.
    for (int slice : {1, 7, 64, 1000}) {
      for (long long limit : limits) {
        SCOPED_TRACE("kind " + std::to_string(kind) + ", slice " + std::to_string(slice) +
                     ", limit " + std::to_string(limit));
        Options options;
        options.slice = slice;
        long long perSquare = 1;
        if (kind == kUnits) options.maxUnits = limit;
        // The comma keeps both assignments under the if: the limit and the cost of one square have
        // to change together.
        if (kind == kSegments) options.maxSegments = limit, perSquare = 5;
        if (kind == kPixels) options.maxPixels = limit, perSquare = 64;
        if (kind == kEdgeRows) options.maxEdgeRows = limit, perSquare = 16;
        bool cutShort = false;
        options.cutShort = &cutShort;
        std::unique_ptr<CCA_Dib> dib = RenderPage(page, kScale, options);
        ASSERT_NE(dib, nullptr);
        // Rounds down, since a square that fits only in part isn't drawn: 4 segments draw none and
        // 17 edge rows draw one.
        long long fit = limit / perSquare;
        int expected = fit < kSquares ? static_cast<int>(fit) : kSquares;
        EXPECT_EQ(DrawnPrefix(*dib), expected);
        // A limit that is just enough doesn't count as stopped: 150 units finish the page, 149 cut
        // it short.
        EXPECT_EQ(cutShort, expected < kSquares);
      }
    }
  }
}

TEST_F(WorkLimit, AStoppedRenderLeavesTheDeviceStateBalanced) {
  // The squares inside a translucent composite unit: stopping inside it
  // must still restore the state saved for it.
  std::string res = "<ofd:CompositeGraphicUnits><ofd:CompositeGraphicUnit ID=\"50\" Width=\"300\" "
                    "Height=\"2\"><ofd:Content>" + Squares() +
                    "</ofd:Content></ofd:CompositeGraphicUnit></ofd:CompositeGraphicUnits>";
  std::string objects = "<ofd:CompositeObject ID=\"900\" ResourceID=\"50\" Alpha=\"128\" "
                        "Boundary=\"0 0 300 2\"/>";
  ofdtest::Loaded loaded(PagePackage(objects, 2 * kSquares, 2, res));
  ASSERT_TRUE(loaded.ok());
  COFD_Page* page = loaded.Page(0);
  ASSERT_NE(page, nullptr);
  CCA_Matrix matrix(kScale, 0, 0, kScale, 0, 0);
  COFD_RenderContext context(0);
  context.AppendPage(page, &matrix, 1);
  // The first two limits stop among the squares, and the last lets the unit finish, so both ways
  // out are compared.
  for (long long limit : {1ll, 10ll, 1000ll}) {
    SCOPED_TRACE(limit);
    // A new device for each limit, so that the calls counted below come from one render.
    testsupport::RecordingDevice device(8 * kSquares, 8);
    COFD_ProgressiveRender render(page, CA_CreateRasterDevice, nullptr, 0, 0, 0);
    render.SetWorkLimits(limit, OFD_MAX_RENDER_SEGMENTS, OFD_MAX_RENDER_PIXELS);
    ASSERT_TRUE(render.StartRender(&context, &device));
    while (render.Continue()) {
    }
    EXPECT_EQ(render.IsCutShort() != 0, limit < kSquares);
    // Replays the calls in order. The depth may not drop below zero on the way, which catches a
    // restore that comes before its save even when the totals agree.
    int saved = 0;
    int deepest = 0;
    for (const testsupport::RecordedCall& call : device.Calls()) {
      if (call.operation == "SaveState") deepest = std::max(deepest, ++saved);
      if (call.operation == "RestoreState") --saved;
      EXPECT_GE(saved, 0);
    }
    EXPECT_GE(deepest, 1) << "the unit saves no state: the case shows nothing";
    EXPECT_EQ(saved, 0);
  }
}

// One render object runs twice on one device, with no new call to SetWorkLimits in between.
TEST_F(WorkLimit, EachRenderCountsAfresh) {
  ofdtest::Loaded loaded(PagePackage(Squares(), 2 * kSquares, 2));
  ASSERT_TRUE(loaded.ok());
  COFD_Page* page = loaded.Page(0);
  ASSERT_NE(page, nullptr);
  std::unique_ptr<ICA_Device> device(
      CA_CreateRasterDevice(8 * kSquares, 8, CA_DIB_ARGB32, 0xFFFFFFFFu, nullptr));
  CCA_Matrix matrix(kScale, 0, 0, kScale, 0, 0);
  COFD_RenderContext context(0);
  context.AppendPage(page, &matrix, 1);
  COFD_ProgressiveRender render(page, CA_CreateRasterDevice, nullptr, 0, 0, 0);
  // Just what one pass over the page needs: a single unit carried over from the first round would
  // cut the second short.
  render.SetWorkLimits(kSquares, OFD_MAX_RENDER_SEGMENTS, OFD_MAX_RENDER_PIXELS);
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(render.StartRender(&context, device.get()));
    while (render.Continue()) {
    }
    EXPECT_FALSE(render.IsCutShort()) << "round " << round;
  }
  std::unique_ptr<CCA_Dib> dib(device->TakeBitmap());
  // The second round paints black over black, so this shows that the squares were drawn but not in
  // which round; the check in the loop tells the rounds apart.
  EXPECT_EQ(DrawnPrefix(*dib), kSquares);
}

}  // namespace

TEST_F(WorkLimit, EdgesCountTheRowsTheyCrossNotTheirNumber) {
  // One path of 2 * kTeeth edges, each 40 rows high at this scale, plus its
  // 40-row closing edge; parts of it off the device count only what is on it.
  constexpr int kTeeth = 50;
  std::string data = "M 0 0";
  // Each tooth goes down to 10 and back up to 0: L 1 10 L 2 0, then L 3 10 L 4 0, up to x = 100.
  for (int i = 0; i < kTeeth; ++i) {
    data += " L " + std::to_string(2 * i + 1) + " 10 L " + std::to_string(2 * i + 2) + " 0";
  }
  // The right side and the closing left side are 40 rows high; the bottom between them is level
  // and crosses no rows.
  data += " L 100 10 L 0 10 C";
  const std::string path = "<ofd:PathObject ID=\"1\" Boundary=\"0 0 100 10\" Fill=\"true\">"
                           "<ofd:FillColor Value=\"0 0 0\"/><ofd:AbbreviatedData>" + data +
                           "</ofd:AbbreviatedData></ofd:PathObject>";
  // 100 tooth edges and two sides make 102 edges of 40 rows, 4080 in all.
  const long long rows = (2 * kTeeth + 2) * 40;
  // With the top at 5 mm only 20 of the 40 rows lie on the device, so the need halves to 2040.
  // Each need is tried as the limit and then one below it.
  struct Case {
    float top;        // of the path's box on the page, mm
    long long limit;
    bool drawn;
  } cases[] = {{0, rows, true}, {0, rows - 1, false}, {0, OFD_MAX_RENDER_EDGE_ROWS, true},
               // Half of it below the page: the rows under the device count nothing.
               {5, rows / 2, true}, {5, rows / 2 - 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("top " + std::to_string(c.top) + ", limit " + std::to_string(c.limit));
    std::string moved = path;
    // Swaps the ten characters of the Boundary value, the first match in the string; the path data
    // comes after it.
    moved.replace(moved.find("0 0 100 10"), 10, "0 " + std::to_string(c.top) + " 100 10");
    ofdtest::Loaded loaded(PagePackage(moved, 100, 10));
    ASSERT_TRUE(loaded.ok());
    Options options;
    options.maxEdgeRows = c.limit;
    bool cutShort = false;
    options.cutShort = &cutShort;
    std::unique_ptr<CCA_Dib> dib = RenderPage(loaded.Page(0), kScale, options);
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(cutShort, !c.drawn);
    // A single path is drawn whole or not at all, so one row too few must leave no ink on the
    // entire 400 x 40 device.
    EXPECT_EQ(rendertest::CountInk(*dib, 0, 0, 400, 40) > 0, c.drawn);
  }
}

TEST_F(WorkLimit, PicturesCountTheirSourcePixelsAtEveryPlacement) {
  // One 20 x 10 picture placed ten times side by side, 4 mm apart.
  constexpr int kPlacements = 10;
  std::string objects;
  // The placements share one resource, and the test expects its pixels to be charged again for
  // each.
  for (int i = 0; i < kPlacements; ++i) {
    objects += "<ofd:ImageObject ID=\"" + std::to_string(i + 1) + "\" Boundary=\"" +
               std::to_string(4 * i) + " 0 2 2\" CTM=\"2 0 0 2 0 0\" ResourceID=\"30\"/>";
  }
  ofdtest::Entries entries = PagePackage(
      objects, 4 * kPlacements, 2,
      "<ofd:MultiMedias><ofd:MultiMedia ID=\"30\" Type=\"Image\"><ofd:MediaFile>black.png"
      "</ofd:MediaFile></ofd:MultiMedia></ofd:MultiMedias>");
  // 20 x 10 is 200 source pixels, while a placement covers only 8 x 8 = 64 on the device; the
  // limits below tell the two measures apart.
  entries.push_back({"Doc_0/Res/black.png", rendertest::SolidPng(0xFF000000u, 20, 10)});
  ofdtest::Loaded loaded(entries);
  ASSERT_TRUE(loaded.ok());
  for (long long limit : {199ll, 200ll, 201ll, 999ll, 1000ll, 1999ll, 2000ll, 100000ll}) {
    SCOPED_TRACE(limit);
    Options options;
    options.maxPicturePixels = limit;
    bool cutShort = false;
    options.cutShort = &cutShort;
    std::unique_ptr<CCA_Dib> dib = RenderPage(loaded.Page(0), kScale, options);
    ASSERT_NE(dib, nullptr);
    // 199 allows none, 999 allows four, 1999 allows nine and 2000 all ten; the cap keeps 100000 at
    // ten.
    const long long fit = std::min<long long>(limit / 200, kPlacements);
    int drawn = 0;
    for (int i = 0; i < kPlacements; ++i) {
      // Placements start 16 pixels apart and are 8 wide, so 16 * i + 4 is the middle of one. This
      // counts the drawn ones without checking that they come first.
      if ((dib->GetPixel(CCA_Point(16 * i + 4, 4)) & 0xFF) < 128) ++drawn;
    }
    EXPECT_EQ(drawn, fit);
    EXPECT_EQ(cutShort, fit < kPlacements);
  }
}
