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

using rendertest::CountInk;
using rendertest::MaxDifference;
using rendertest::Near;
using rendertest::Options;
using rendertest::PagePackage;
using rendertest::RenderPage;
using rendertest::SolidPng;

std::string Square(const std::string& box, const std::string& color, const std::string& extra = "") {
  return "<ofd:PathObject ID=\"1\" Boundary=\"" + box + "\" Fill=\"true\" Stroke=\"false\"" +
         extra + "><ofd:FillColor Value=\"" + color +
         "\"/><ofd:AbbreviatedData>M 0 0 L 10 0 L 10 10 L 0 10 C</ofd:AbbreviatedData>"
         "</ofd:PathObject>";
}

const char kRing[] =
    "<ofd:PathObject ID=\"2\" Boundary=\"15 15 20 20\" LineWidth=\"1\">"
    "<ofd:StrokeColor Value=\"0 0 255\"/><ofd:AbbreviatedData>M 2 10 A 8 8 0 1 0 18 10 "
    "A 8 8 0 1 0 2 10 C</ofd:AbbreviatedData></ofd:PathObject>";

const char kText[] =
    "<ofd:TextObject ID=\"3\" Boundary=\"2 28 20 10\" Font=\"99\" Size=\"8\">"
    "<ofd:TextCode X=\"0\" Y=\"7\" DeltaX=\"8\">国国</ofd:TextCode></ofd:TextObject>";

class CofdProgressiveRender : public testing::Test {
 protected:
  void SetUp() override { CCA_Context::Create(); }
  void TearDown() override { CCA_Context::Destroy(); }
};

TEST_F(CofdProgressiveRender, DrawsPathsAndText) {
  ofdtest::Loaded loaded(PagePackage(Square("5 5 10 10", "255 0 0") + kRing + kText));
  COFD_Page* page = loaded.Page(0);
  ASSERT_NE(page, nullptr);
  std::unique_ptr<CCA_Dib> dib = RenderPage(page, 10, Options());
  ASSERT_NE(dib, nullptr);
  ASSERT_EQ(dib->GetWidth(), 400);
  EXPECT_TRUE(Near(dib->GetPixel(CCA_Point(100, 100)), 0xFFFF0000u));  // filled square
  EXPECT_TRUE(Near(dib->GetPixel(CCA_Point(160, 100)), 0xFFFFFFFFu));  // beside it
  EXPECT_TRUE(Near(dib->GetPixel(CCA_Point(330, 250)), 0xFF0000FFu));  // on the ring
  EXPECT_TRUE(Near(dib->GetPixel(CCA_Point(250, 250)), 0xFFFFFFFFu));  // inside it
  EXPECT_TRUE(Near(dib->GetPixel(CCA_Point(250, 170)), 0xFF0000FFu));  // top of the ring
  // Two glyphs of 8 mm from x = 2 mm on the baseline at y = 35 mm: ink in
  // each glyph's box, none beyond the second.
  EXPECT_GT(CountInk(*dib, 20, 280, 100, 355), 200);
  EXPECT_GT(CountInk(*dib, 100, 280, 180, 355), 200);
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
    std::string box = std::to_string(i % 15 * 2.5) + " " + std::to_string(i / 15 * 3.5) + " 10 10";
    objects += Square(box, std::to_string(i) + " " + std::to_string(255 - i) + " 90",
                      i % 3 ? "" : " Alpha=\"140\"");
  }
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
  EXPECT_TRUE(Near(dib->GetPixel(CCA_Point(100, 50)), 0xFF008000u));
  EXPECT_TRUE(Near(dib->GetPixel(CCA_Point(300, 50)), 0xFFFFFFFFu));  // clipped away
  EXPECT_TRUE(Near(dib->GetPixel(CCA_Point(50, 250)), 0xFFFF8080u));  // half red over white
}

TEST_F(CofdProgressiveRender, PageAreaClipsTheDevice) {
  // The square reaches past the 40 mm page; the device is wider than it.
  ofdtest::Loaded loaded(PagePackage(
      "<ofd:PathObject ID=\"1\" Boundary=\"30 0 20 10\" Fill=\"true\" Stroke=\"false\">"
      "<ofd:FillColor Value=\"0 0 0\"/>"
      "<ofd:AbbreviatedData>M 0 0 L 20 0 L 20 10 L 0 10 C</ofd:AbbreviatedData></ofd:PathObject>"));
  COFD_Page* page = loaded.Page(0);
  ASSERT_NE(page, nullptr);
  for (bool clip : {true, false}) {
    Options options;
    options.clipToPage = clip;
    std::unique_ptr<CCA_Dib> dib = RenderPage(page, 10, options, nullptr, 600, 400);
    ASSERT_NE(dib, nullptr);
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
  entries.push_back({"Doc_0/Res/red.png",
                     std::string(reinterpret_cast<const char*>(png.GetBuffer()), png.GetSize())});
  ofdtest::Loaded loaded(entries);
  COFD_Page* page = loaded.Page(0);
  ASSERT_NE(page, nullptr);
  std::unique_ptr<CCA_Dib> dib = RenderPage(page, 10, Options());
  ASSERT_NE(dib, nullptr);
  EXPECT_TRUE(Near(dib->GetPixel(CCA_Point(100, 150)), 0xFFFF0000u));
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
  EXPECT_TRUE(Near(dib->GetPixel(CCA_Point(52, 100)), 0xFFFF0000u, 16));
  EXPECT_TRUE(Near(dib->GetPixel(CCA_Point(200, 100)), 0xFF800080u, 16));
  EXPECT_TRUE(Near(dib->GetPixel(CCA_Point(348, 100)), 0xFF0000FFu, 16));
  EXPECT_TRUE(Near(dib->GetPixel(CCA_Point(360, 100)), 0xFFFFFFFFu));  // outside the path
  EXPECT_TRUE(Near(dib->GetPixel(CCA_Point(200, 300)), 0xFFFF0000u, 16));
  EXPECT_TRUE(Near(dib->GetPixel(CCA_Point(250, 300)), 0xFF800080u, 24));
  EXPECT_TRUE(Near(dib->GetPixel(CCA_Point(60, 210)), 0xFFFFFFFFu));  // past the end circle
}

// Where a feature puts ink on a 40 mm page drawn at 10 px/mm, and a box
// (device pixels) where it must put none.
struct InkCase {
  const char* what;
  std::string objects;
  int ink[4];
  int empty[4];
};

void ExpectInk(const InkCase& c, const std::string& res = "",
               const ofdtest::Entries& extra = ofdtest::Entries()) {
  SCOPED_TRACE(c.what);
  ofdtest::Entries entries = PagePackage(c.objects, 40, 40, res);
  entries.insert(entries.end(), extra.begin(), extra.end());
  ofdtest::Loaded loaded(entries);
  COFD_Page* page = loaded.Page(0);
  ASSERT_NE(page, nullptr);
  std::unique_ptr<CCA_Dib> dib = RenderPage(page, 10, Options());
  ASSERT_NE(dib, nullptr);
  const int* in = c.ink;
  const int* out = c.empty;
  int area = (in[2] - in[0]) * (in[3] - in[1]);
  if (area > 0) {
    EXPECT_GT(CountInk(*dib, in[0], in[1], in[2], in[3]), area / 10);
  }
  EXPECT_EQ(CountInk(*dib, out[0], out[1], out[2], out[3]), 0);
}

const char kRedPicture[] =
    "<ofd:MultiMedias><ofd:MultiMedia ID=\"30\" Type=\"Image\"><ofd:MediaFile>red.png"
    "</ofd:MediaFile></ofd:MultiMedia></ofd:MultiMedias>";

ofdtest::Entries RedPictureFile() { return {{"Doc_0/Res/red.png", SolidPng(0xFFFF0000u)}}; }

// A Boundary with a negative extent keeps its origin at the written x, y and
// spans back from it; only pictures are cropped to that area.
TEST_F(CofdProgressiveRender, NegativeBoundariesKeepTheWrittenOrigin) {
  const char kBar[] = "<ofd:AbbreviatedData>M 0 -2 L 20 -2 L 20 2 L 0 2 C</ofd:AbbreviatedData>";
  const InkCase cases[] = {
      // Spans 10..30 mm; the square lies left of the origin, at 20..30.
      {"path, negative width",
       "<ofd:PathObject ID=\"1\" Boundary=\"30 5 -20 10\" Fill=\"true\" Stroke=\"false\">"
       "<ofd:FillColor Value=\"0 0 0\"/>"
       "<ofd:AbbreviatedData>M -10 0 L 0 0 L 0 10 L -10 10 C</ofd:AbbreviatedData></ofd:PathObject>",
       {205, 55, 295, 145},
       {0, 0, 195, 400}},
      // Drawn from the origin right: outside the area, where it was written.
      {"path, negative width, drawn past the area",
       "<ofd:PathObject ID=\"1\" Boundary=\"20 5 -10 10\" Fill=\"true\" Stroke=\"false\">"
       "<ofd:FillColor Value=\"0 0 0\"/>"
       "<ofd:AbbreviatedData>M 0 0 L 10 0 L 10 10 L 0 10 C</ofd:AbbreviatedData></ofd:PathObject>",
       {205, 55, 295, 145},
       {0, 0, 195, 400}},
      // An amount column: the box spans 5..35 x 20..30 mm from the origin
      // 35, 30; the glyph at X -30, Y -2 sits at its left edge.
      {"text, negative width and height",
       "<ofd:TextObject ID=\"1\" Boundary=\"35 30 -30 -10\" Font=\"99\" Size=\"8\">"
       "<ofd:TextCode X=\"-30\" Y=\"-2\">国</ofd:TextCode></ofd:TextObject>",
       {50, 200, 130, 280},
       {140, 0, 400, 400}},
      // Turned half round by its CTM the picture fills the area 10..30.
      {"picture, negative extents, CTM into the area",
       "<ofd:ImageObject ID=\"1\" Boundary=\"30 30 -20 -20\" CTM=\"-20 0 0 -20 0 0\" "
       "ResourceID=\"30\"/>",
       {105, 105, 295, 295},
       {0, 0, 95, 400}},
      // A watermark turned 45 degrees up from its origin at the bottom left
      // of its area (5..35 x 5..35): a bar from 5,35 towards 19,21.
      {"watermark, negative height, turned",
       std::string("<ofd:PathObject ID=\"1\" Boundary=\"5 35 30 -30\" Fill=\"true\" "
                   "Stroke=\"false\" CTM=\"0.7071 -0.7071 0.7071 0.7071 0 0\">"
                   "<ofd:FillColor Value=\"0 0 0\"/>") +
           kBar + "</ofd:PathObject>",
       {110, 270, 130, 290},
       {0, 0, 400, 150}},
  };
  for (const InkCase& c : cases) ExpectInk(c, kRedPicture, RedPictureFile());
  // Placed right of its own area by its CTM, the picture is cropped away.
  ExpectInk({"picture outside its area",
             "<ofd:ImageObject ID=\"1\" Boundary=\"30 30 -20 -20\" CTM=\"20 0 0 20 0 0\" "
             "ResourceID=\"30\"/>",
             {0, 0, 0, 0},
             {0, 0, 400, 400}},
            kRedPicture, RedPictureFile());
}

// A right-aligned amount draws exactly where the same box written with
// positive extents draws it.
TEST_F(CofdProgressiveRender, RightAlignedAmountMatchesItsPositiveBox) {
  auto amount = [](const std::string& box, const std::string& x) {
    return "<ofd:TextObject ID=\"4\" Boundary=\"" + box + "\" Font=\"99\" Size=\"4\">"
           "<ofd:TextCode X=\"" + x + "\" Y=\"4\" DeltaX=\"2 2 2 2\">12.00</ofd:TextCode>"
           "</ofd:TextObject>";
  };
  ofdtest::Loaded negative(PagePackage(amount("50 20 -20 5", "-20"), 60, 40));
  ofdtest::Loaded positive(PagePackage(amount("30 20 20 5", "0"), 60, 40));
  ASSERT_NE(negative.Page(0), nullptr);
  ASSERT_NE(positive.Page(0), nullptr);
  std::unique_ptr<CCA_Dib> a = RenderPage(negative.Page(0), 10, Options());
  std::unique_ptr<CCA_Dib> b = RenderPage(positive.Page(0), 10, Options());
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(MaxDifference(*a, *b), 0);
  EXPECT_GT(CountInk(*a, 300, 200, 400, 250), 100);
  EXPECT_EQ(CountInk(*a, 0, 0, 295, 400), 0);
}

TEST_F(CofdProgressiveRender, TransFlagClipsLieInTheObjectsOwnSpace) {
  // A picture filling the page through its CTM, clipped to the left half of
  // its own unit square: with TransFlag the area goes through the CTM too;
  // without, it is half a millimetre wide in the origin's space. The flag
  // written nearest the area holds (Area, then Clip, then Clips).
  auto picture = [](const char* clips, const char* clip, const char* area) {
    return std::string("<ofd:ImageObject ID=\"1\" Boundary=\"0 0 40 40\" CTM=\"40 0 0 40 0 0\" "
                       "ResourceID=\"30\"><ofd:Clips") + clips + "><ofd:Clip" + clip +
           "><ofd:Area" + area +
           "><ofd:Path Boundary=\"0 0 1 1\"><ofd:AbbreviatedData>M 0 0 L 0.5 0 L 0.5 1 L 0 1 C"
           "</ofd:AbbreviatedData></ofd:Path></ofd:Area></ofd:Clip></ofd:Clips></ofd:ImageObject>";
  };
  const char* const kAbsent = "";
  const char* const kTrue = " TransFlag=\"true\"";
  const char* const kFalse = " TransFlag=\"false\"";
  const struct {
    const char* clips;
    const char* clip;
    const char* area;
    bool own;  // the clip lies in the object's own space
  } cases[] = {
      {kAbsent, kAbsent, kAbsent, false}, {kTrue, kAbsent, kAbsent, true},
      {kFalse, kAbsent, kAbsent, false},  {kAbsent, kTrue, kAbsent, true},
      {kAbsent, kFalse, kAbsent, false},  {kAbsent, kAbsent, kTrue, true},
      {kAbsent, kAbsent, kFalse, false},  {kTrue, kFalse, kAbsent, false},
      {kFalse, kTrue, kAbsent, true},     {kTrue, kAbsent, kFalse, false},
      {kFalse, kAbsent, kTrue, true},     {kTrue, kTrue, kFalse, false},
      {kFalse, kFalse, kTrue, true},      {kTrue, kFalse, kTrue, true},
      {kFalse, kTrue, kFalse, false},     {kTrue, kTrue, kTrue, true},
  };
  for (const auto& c : cases) {
    const std::string what = std::string("Clips") + c.clips + " Clip" + c.clip + " Area" + c.area;
    const InkCase ink = c.own ? InkCase{what.c_str(), picture(c.clips, c.clip, c.area),
                                        {10, 10, 190, 390}, {210, 0, 400, 400}}
                              : InkCase{what.c_str(), picture(c.clips, c.clip, c.area),
                                        {0, 0, 5, 10}, {10, 0, 400, 400}};
    ExpectInk(ink, kRedPicture, RedPictureFile());
  }
}

// A certificate's background: the unit square of the picture's own space,
// drawn bottom-up, with TransFlag on Clips; the whole picture shows.
TEST_F(CofdProgressiveRender, ClipsTransFlagKeepsTheWholePicture) {
  ExpectInk({"background picture",
             "<ofd:ImageObject ID=\"1\" CTM=\"30 0 0 20 0 0\" Boundary=\"5 10 30 20\" "
             "ResourceID=\"30\"><ofd:Clips TransFlag=\"true\"><ofd:Clip><ofd:Area>"
             "<ofd:Path Boundary=\"0 0 1 1\"><ofd:AbbreviatedData>M 0 1 L 1 1 L 1 0 L 0 0 C"
             "</ofd:AbbreviatedData></ofd:Path></ofd:Area></ofd:Clip></ofd:Clips></ofd:ImageObject>",
             {52, 102, 348, 298},
             {0, 0, 400, 95}},
            kRedPicture, RedPictureFile());
}

TEST_F(CofdProgressiveRender, VerticalTextStaysInItsColumn) {
  const InkCase cases[] = {
      // DeltaY alone: three glyphs under each other at x = 5 mm.
      {"DeltaY only",
       "<ofd:TextObject ID=\"1\" Boundary=\"5 2 10 36\" Font=\"99\" Size=\"8\">"
       "<ofd:TextCode X=\"0\" Y=\"8\" DeltaY=\"12 12\">国国国</ofd:TextCode></ofd:TextObject>",
       {50, 260, 130, 340},
       {140, 0, 400, 400}},
      // ReadDirection 90 with no deltas reads downwards by the advance.
      {"ReadDirection 90",
       "<ofd:TextObject ID=\"1\" Boundary=\"5 2 10 36\" Font=\"99\" Size=\"8\" "
       "ReadDirection=\"90\"><ofd:TextCode X=\"0\" Y=\"8\">国国国</ofd:TextCode></ofd:TextObject>",
       {50, 200, 130, 260},
       {140, 0, 400, 400}},
  };
  for (const InkCase& c : cases) ExpectInk(c);
}

TEST_F(CofdProgressiveRender, UnstartedAndEmptyRenders) {
  ofdtest::Loaded loaded(PagePackage(""));
  COFD_Page* page = loaded.Page(0);
  ASSERT_NE(page, nullptr);
  COFD_ProgressiveRender render(page, CA_CreateRasterDevice, nullptr, 0, 0, 0);
  EXPECT_EQ(render.Continue(), 0);
  COFD_RenderContext context(0);
  EXPECT_EQ(render.StartRender(&context, nullptr), 0);
  std::unique_ptr<ICA_Device> device(CA_CreateRasterDevice(4, 4, CA_DIB_ARGB32, 0, nullptr));
  EXPECT_EQ(render.StartRender(nullptr, device.get()), 0);
  ASSERT_NE(render.StartRender(&context, device.get()), 0);
  EXPECT_EQ(render.Continue(), 0);
}

}  // namespace
