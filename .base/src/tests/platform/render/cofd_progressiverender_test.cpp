/*
 * Renders small pages built in memory and checks the colour of chosen pixels. Page objects are
 * written as XML strings, PagePackage wraps them into a package, Loaded opens it and RenderPage
 * draws the page at a given number of pixels per millimetre. Most checks use 10, so a point at 25
 * mm is pixel 250. The tests cover drawing, text direction, slicing, clipping, images, shadings
 * and the start and stop rules of the renderer.
 */
#include "platform/cofd_render.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "platform/cca_binarybuf.h"
#include "platform/cca_dib.h"
#include "platform/cca_font.h"
#include "platform/cofd_page.h"
#include "platform/ica_device.h"
#include "render_support.h"

namespace {

using rendertest::MaxDifference;
using rendertest::Near;
using rendertest::Options;
using rendertest::PagePackage;
using rendertest::RenderPage;

// The path is a fixed 10 x 10 mm, whatever size the box gives. The extra text lands inside the
// opening tag right after another attribute, so it has to begin with a space.
std::string Square(const std::string& box, const std::string& color, const std::string& extra = "") {
  return "<ofd:PathObject ID=\"1\" Boundary=\"" + box + "\" Fill=\"true\" Stroke=\"false\"" +
         extra + "><ofd:FillColor Value=\"" + color +
         "\"/><ofd:AbbreviatedData>M 0 0 L 10 0 L 10 10 L 0 10 C</ofd:AbbreviatedData>"
         "</ofd:PathObject>";
}

// The circle's centre is (10, 10) inside a boundary at (15, 15), so (25, 25) mm on the page. With
// radius 8 it crosses x = 33 mm on the right and y = 17 mm at the top.
const char kRing[] =
    "<ofd:PathObject ID=\"2\" Boundary=\"15 15 20 20\" LineWidth=\"1\">"
    "<ofd:StrokeColor Value=\"0 0 255\"/><ofd:AbbreviatedData>M 2 10 A 8 8 0 1 0 18 10 "
    "A 8 8 0 1 0 2 10 C</ofd:AbbreviatedData></ofd:PathObject>";

// The baseline lies at 28 + 7 = 35 mm, and DeltaX puts the second glyph's origin at 2 + 8 = 10 mm.
const char kText[] =
    "<ofd:TextObject ID=\"3\" Boundary=\"2 28 20 10\" Font=\"99\" Size=\"8\">"
    "<ofd:TextCode X=\"0\" Y=\"7\" DeltaX=\"8\">国国</ofd:TextCode></ofd:TextObject>";

// The context exists around each test body. Packages, pages and bitmaps are locals of that body,
// so they are gone before TearDown destroys it.
class CofdProgressiveRender : public testing::Test {
 protected:
  void SetUp() override { CCA_Context::Create(); }
  void TearDown() override { CCA_Context::Destroy(); }
};

int CountInk(const CCA_Dib& dib, int left, int top, int right, int bottom) {
  int ink = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      // Tests the green channel only: black, pure red and pure blue have 0 there and count as ink,
      // white has 255 and does not. Faint edge pixels at 128 or more are left out.
      if (((dib.GetPixel(CCA_Point(x, y)) >> 8) & 0xFF) < 128) ++ink;
    }
  }
  return ink;
}

TEST_F(CofdProgressiveRender, DrawsPathsAndText) {
  ofdtest::Loaded loaded(PagePackage(Square("5 5 10 10", "255 0 0") + kRing + kText));
  COFD_Page* page = loaded.Page(0);
  ASSERT_NE(page, nullptr);
  std::unique_ptr<CCA_Dib> dib = RenderPage(page, 10, Options());
  ASSERT_NE(dib, nullptr);
  ASSERT_EQ(dib->GetWidth(), 400);
  // The square spans 5 to 15 mm, so pixels 50 to 150: column 100 is its middle and column 160 lies
  // just past its right edge.
  EXPECT_TRUE(Near(dib->GetPixel(CCA_Point(100, 100)), 0xFFFF0000u));  // filled square
  EXPECT_TRUE(Near(dib->GetPixel(CCA_Point(160, 100)), 0xFFFFFFFFu));  // beside it
  EXPECT_TRUE(Near(dib->GetPixel(CCA_Point(330, 250)), 0xFF0000FFu));  // on the ring
  EXPECT_TRUE(Near(dib->GetPixel(CCA_Point(250, 250)), 0xFFFFFFFFu));  // inside it
  EXPECT_TRUE(Near(dib->GetPixel(CCA_Point(250, 170)), 0xFF0000FFu));  // top of the ring
  // Two glyphs of 8 mm from x = 2 mm on the baseline at y = 35 mm: ink in
  // each glyph's box, none beyond the second.
  EXPECT_GT(CountInk(*dib, 20, 280, 100, 355), 200);
  EXPECT_GT(CountInk(*dib, 100, 280, 180, 355), 200);
  // The ring ends at 25 + 8 + 0.5 = 33.5 mm, row 335, and the second glyph at 18 mm, column 180,
  // so this area must stay empty.
  EXPECT_EQ(CountInk(*dib, 190, 338, 400, 360), 0);  // below the ring
}

TEST_F(CofdProgressiveRender, CharDirectionTurnsEachGlyph) {
  // A 10 mm glyph with its origin at (20, 20) mm: upright it lies above the
  // baseline; turned a quarter clockwise it lies below it.
  for (int direction : {0, 90}) {
    ofdtest::Loaded loaded(PagePackage(
        "<ofd:TextObject ID=\"3\" Boundary=\"0 0 40 40\" Font=\"99\" Size=\"10\" CharDirection=\"" +
        std::to_string(direction) + "\"><ofd:TextCode X=\"20\" Y=\"20\">国</ofd:TextCode></ofd:TextObject>"));
    COFD_Page* page = loaded.Page(0);
    ASSERT_NE(page, nullptr);
    std::unique_ptr<CCA_Dib> dib = RenderPage(page, 10, Options());
    ASSERT_NE(dib, nullptr);
    // A quarter turn clockwise about the origin moves the glyph from above the baseline to below
    // it in the same columns, so both boxes span 190 to 310. Rows 195 to 204 are in neither box,
    // which keeps strokes that touch the baseline from blurring the result.
    int above = CountInk(*dib, 190, 100, 310, 195);
    int below = CountInk(*dib, 190, 205, 310, 310);
    if (direction == 0) {
      EXPECT_GT(above, 300);
      EXPECT_LT(below, above / 10);
    } else {
      EXPECT_GT(below, 300);
      EXPECT_LT(above, below / 10);
    }
  }
}

TEST_F(CofdProgressiveRender, SlicingNeverChangesPixels) {
  std::string objects;
  for (int i = 0; i < 150; ++i) {
    // Fifteen columns 2.5 mm apart and ten rows 3.5 mm apart: i = 37 is column 7, row 2, at 17.5
    // and 7 mm. The 10 mm squares overlap and every third one is translucent, so an object
    // skipped, repeated or drawn out of order would change pixels.
    std::string box = std::to_string(i % 15 * 2.5) + " " + std::to_string(i / 15 * 3.5) + " 10 10";
    objects += Square(box, std::to_string(i) + " " + std::to_string(255 - i) + " 90",
                      i % 3 ? "" : " Alpha=\"140\"");
  }
  // A clipped path nested in a block, so that slices also have to stop and resume inside a block.
  objects +=
      "<ofd:PageBlock ID=\"9\"><ofd:PathObject ID=\"10\" Boundary=\"0 0 40 40\" LineWidth=\"2\">"
      "<ofd:Clips><ofd:Clip><ofd:Area><ofd:Path><ofd:AbbreviatedData>M 0 0 L 20 0 L 20 40 L 0 40 C"
      "</ofd:AbbreviatedData></ofd:Path></ofd:Area></ofd:Clip></ofd:Clips>"
      "<ofd:AbbreviatedData>M 0 0 L 40 40 M 40 0 L 0 40</ofd:AbbreviatedData></ofd:PathObject>"
      "</ofd:PageBlock>";
  objects += kRing;
  objects += kText;
  ofdtest::Loaded loaded(PagePackage(objects));
  COFD_Page* page = loaded.Page(0);
  ASSERT_NE(page, nullptr);
  Options whole;
  whole.slice = INT_MAX;
  // Starts at -1 so that the check for 0 below proves RenderPage set it.
  int wholeCalls = -1;
  std::unique_ptr<CCA_Dib> reference = RenderPage(page, 6, whole, &wholeCalls);
  ASSERT_NE(reference, nullptr);
  EXPECT_EQ(wholeCalls, 0);  // one call drew everything
  for (int slice : {1, 7, OFD_RENDER_SLICE_UNITS}) {
    Options options;
    options.slice = slice;
    int calls = 0;
    std::unique_ptr<CCA_Dib> stepped = RenderPage(page, 6, options, &calls);
    ASSERT_NE(stepped, nullptr);
    EXPECT_EQ(MaxDifference(*stepped, *reference), 0) << "slice " << slice;
    // The page holds 150 squares, the path in the block, the ring and the text: 153 objects. A
    // slice of 7 therefore needs at least 153 / 7 = 21 further calls, and a slice larger than 153
    // makes the bound 0.
    EXPECT_GE(calls, 153 / slice) << "slice " << slice;
  }
}

TEST_F(CofdProgressiveRender, ClipsAndAlpha) {
  std::string clipped =
      "<ofd:PathObject ID=\"4\" Boundary=\"0 0 40 10\" Fill=\"true\" Stroke=\"false\">"
      "<ofd:FillColor Value=\"0 128 0\"/><ofd:Clips><ofd:Clip><ofd:Area><ofd:Path>"
      "<ofd:AbbreviatedData>M 0 0 L 20 0 L 20 10 L 0 10 C</ofd:AbbreviatedData></ofd:Path>"
      "</ofd:Area></ofd:Clip></ofd:Clips>"
      "<ofd:AbbreviatedData>M 0 0 L 40 0 L 40 10 L 0 10 C</ofd:AbbreviatedData></ofd:PathObject>";
  ofdtest::Loaded loaded(PagePackage(clipped + Square("0 20 10 10", "255 0 0", " Alpha=\"128\"")));
  COFD_Page* page = loaded.Page(0);
  ASSERT_NE(page, nullptr);
  std::unique_ptr<CCA_Dib> dib = RenderPage(page, 10, Options());
  ASSERT_NE(dib, nullptr);
  // The green bar is 40 mm wide but its clip keeps only the left 20 mm, so 10 mm is painted and 30
  // mm stays white.
  EXPECT_TRUE(Near(dib->GetPixel(CCA_Point(100, 50)), 0xFF008000u));
  EXPECT_TRUE(Near(dib->GetPixel(CCA_Point(300, 50)), 0xFFFFFFFFu));  // clipped away
  // Alpha 128 leaves 255 - 128 = 127 of the white in green and blue, next to the expected 0x80.
  EXPECT_TRUE(Near(dib->GetPixel(CCA_Point(50, 250)), 0xFFFF8080u));  // half red over white
}

TEST_F(CofdProgressiveRender, PageAreaClipsTheDevice) {
  // The square reaches past the 40 mm page; the device is wider than it.
  ofdtest::Loaded loaded(PagePackage(
      "<ofd:PathObject ID=\"1\" Boundary=\"30 0 20 10\" Fill=\"true\" Stroke=\"false\">"
      "<ofd:AbbreviatedData>M 0 0 L 20 0 L 20 10 L 0 10 C</ofd:AbbreviatedData></ofd:PathObject>"));
  COFD_Page* page = loaded.Page(0);
  ASSERT_NE(page, nullptr);
  for (bool clip : {true, false}) {
    Options options;
    options.clipToPage = clip;
    // 600 pixels at 10 per mm show 60 mm, 20 mm more than the page is wide.
    std::unique_ptr<CCA_Dib> dib = RenderPage(page, 10, options, nullptr, 600, 400);
    ASSERT_NE(dib, nullptr);
    // 35 mm is on the page and black either way; 45 mm lies beyond it and is black only without
    // the clip. The path names no fill colour, so it is drawn black.
    EXPECT_TRUE(Near(dib->GetPixel(CCA_Point(350, 50)), 0xFF000000u));
    EXPECT_TRUE(Near(dib->GetPixel(CCA_Point(450, 50)), clip ? 0xFFFFFFFFu : 0xFF000000u));
  }
}

TEST_F(CofdProgressiveRender, ImagesAreCroppedToTheirBoundary) {
  CCA_Dib* red = CCA_Dib::Create(4, 4, CA_DIB_ARGB32);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) red->SetPixel(CCA_Point(x, y), 0xFFFF0000u);
  CCA_BinaryBuf png;
  ASSERT_TRUE(CA_EncodePng(red, png));
  delete red;
  // Placed 20 x 20 mm by its CTM, shown through a 10 x 20 mm boundary.
  ofdtest::Entries entries = PagePackage(
      "<ofd:ImageObject ID=\"1\" Boundary=\"5 5 10 20\" CTM=\"20 0 0 20 0 0\" ResourceID=\"30\"/>",
      40, 40,
      "<ofd:MultiMedias><ofd:MultiMedia ID=\"30\" Type=\"Image\"><ofd:MediaFile>red.png"
      "</ofd:MediaFile></ofd:MultiMedia></ofd:MultiMedias>");
  // The length is passed explicitly because PNG data contains zero bytes that would end a C string
  // early. The file name has to match the MediaFile entry above.
  entries.push_back({"Doc_0/Res/red.png",
                     std::string(reinterpret_cast<const char*>(png.GetBuffer()), png.GetSize())});
  ofdtest::Loaded loaded(entries);
  COFD_Page* page = loaded.Page(0);
  ASSERT_NE(page, nullptr);
  std::unique_ptr<CCA_Dib> dib = RenderPage(page, 10, Options());
  ASSERT_NE(dib, nullptr);
  EXPECT_TRUE(Near(dib->GetPixel(CCA_Point(100, 150)), 0xFFFF0000u));
  // The image would reach from 5 to 25 mm, but the boundary ends at 15 mm, so 20 mm shows the
  // page.
  EXPECT_TRUE(Near(dib->GetPixel(CCA_Point(200, 150)), 0xFFFFFFFFu));  // cropped
  EXPECT_TRUE(Near(dib->GetPixel(CCA_Point(100, 20)), 0xFFFFFFFFu));   // above it
}

TEST_F(CofdProgressiveRender, ShadingsAreSampledThroughThePath) {
  const std::string segments =
      "<ofd:Segment Position=\"0\"><ofd:Color Value=\"255 0 0\"/></ofd:Segment>"
      "<ofd:Segment Position=\"1\"><ofd:Color Value=\"0 0 255\"/></ofd:Segment>";
  const std::string rect = "<ofd:AbbreviatedData>M 0 0 L 30 0 L 30 10 L 0 10 C</ofd:AbbreviatedData>";
  ofdtest::Loaded loaded(PagePackage(
      // Red to blue from x = 0 to 30 mm, extended past both ends.
      "<ofd:PathObject ID=\"1\" Boundary=\"5 5 30 10\" Fill=\"true\" Stroke=\"false\">"
      "<ofd:FillColor><ofd:AxialShd StartPoint=\"0 0\" EndPoint=\"30 0\" Extend=\"3\">" +
      segments + "</ofd:AxialShd></ofd:FillColor>" + rect + "</ofd:PathObject>"
      // Red at the centre to blue at radius 10, nothing beyond (no extension).
      "<ofd:PathObject ID=\"2\" Boundary=\"5 20 30 20\" Fill=\"true\" Stroke=\"false\">"
      "<ofd:FillColor><ofd:RadialShd StartPoint=\"15 10\" EndPoint=\"15 10\" EndRadius=\"10\">" +
      segments + "</ofd:RadialShd></ofd:FillColor>"
      "<ofd:AbbreviatedData>M 0 0 L 30 0 L 30 20 L 0 20 C</ofd:AbbreviatedData></ofd:PathObject>"));
  COFD_Page* page = loaded.Page(0);
  ASSERT_NE(page, nullptr);
  std::unique_ptr<CCA_Dib> dib = RenderPage(page, 10, Options());
  ASSERT_NE(dib, nullptr);
  // The gradient starts at 5 mm and runs for 30 mm: column 52 is 0.2 mm in and almost pure red,
  // column 200 is 15 mm in, an even mix, and column 348 is almost pure blue.
  EXPECT_TRUE(Near(dib->GetPixel(CCA_Point(52, 100)), 0xFFFF0000u, 16));
  EXPECT_TRUE(Near(dib->GetPixel(CCA_Point(200, 100)), 0xFF800080u, 16));
  EXPECT_TRUE(Near(dib->GetPixel(CCA_Point(348, 100)), 0xFF0000FFu, 16));
  EXPECT_TRUE(Near(dib->GetPixel(CCA_Point(360, 100)), 0xFFFFFFFFu));  // outside the path
  // The radial centre is (5 + 15, 20 + 10) mm, pixel (200, 300). Column 250 lies 5 of 10 mm out,
  // again an even mix.
  EXPECT_TRUE(Near(dib->GetPixel(CCA_Point(200, 300)), 0xFFFF0000u, 16));
  EXPECT_TRUE(Near(dib->GetPixel(CCA_Point(250, 300)), 0xFF800080u, 24));
  // 14 mm left of the centre and 9 mm above it is 16.6 mm away, inside the path but outside the
  // radius of 10.
  EXPECT_TRUE(Near(dib->GetPixel(CCA_Point(60, 210)), 0xFFFFFFFFu));  // past the end circle
}

TEST_F(CofdProgressiveRender, UnstartedAndEmptyRenders) {
  ofdtest::Loaded loaded(PagePackage(""));
  COFD_Page* page = loaded.Page(0);
  ASSERT_NE(page, nullptr);
  COFD_ProgressiveRender render(page, CA_CreateRasterDevice, nullptr, 0, 0, 0);
  // Continue before any successful start must report nothing to do.
  EXPECT_EQ(render.Continue(), 0);
  COFD_RenderContext context(0);
  EXPECT_EQ(render.StartRender(&context, nullptr), 0);
  std::unique_ptr<ICA_Device> device(CA_CreateRasterDevice(4, 4, CA_DIB_ARGB32, 0, nullptr));
  EXPECT_EQ(render.StartRender(nullptr, device.get()), 0);
  // The same renderer is used after two refused starts, so a refusal must not block a later valid
  // one. An empty page still starts, and has nothing left for Continue.
  ASSERT_NE(render.StartRender(&context, device.get()), 0);
  EXPECT_EQ(render.Continue(), 0);
}

}  // namespace
