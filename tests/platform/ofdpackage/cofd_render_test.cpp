// What the progressive renderer puts on a raster device.
#include "platform/cofd_render.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ofd_file.h"
#include "page_render.h"
#include "platform/ca_object.h"
#include "platform/ica_device.h"
#include "support/allocation_walk.h"

namespace {

using ofdtest::IsBlue;
using ofdtest::IsInk;
using ofdtest::IsRed;
using ofdtest::kBackground;
using ofdtest::OfdFile;
using ofdtest::PixelAt;

bool IsBackground(uint32_t p) { return p == kBackground; }

struct Parsed {
  std::unique_ptr<OfdFile> file;
  std::unique_ptr<COFD_Page> page;
};

Parsed ParsedPage(const char* fixture) {
  Parsed p{OfdFile::Fixture(fixture), nullptr};
  p.page = p.file->Page(0);
  if (p.page && p.page->ParseContents() == 0) p.page.reset();
  return p;
}

// The 40 mm seal at 300 dpi (472 px, 11.8 px/mm): ring and star red, the
// corners and the gaps between ring, star and text untouched, and ink in
// both text boxes.
TEST(OfdRender, SealPageAt300Dpi) {
  Parsed p = ParsedPage("seal-40mm.ofd");
  ASSERT_NE(p.page, nullptr);
  const double scale = 472 / 40.0;
  ofdtest::RenderResult r = ofdtest::RenderPage(p.page.get(), 472, 472);
  ASSERT_NE(r.bitmap, nullptr);
  ASSERT_EQ(r.bitmap->GetWidth(), 472);
  ASSERT_EQ(r.bitmap->GetHeight(), 472);
  const CCA_Dib& dib = *r.bitmap;
  const double kPi = 3.14159265358979;
  for (int k = 0; k < 12; ++k) {
    SCOPED_TRACE(k * 30);
    double a = k * kPi / 6, s = std::sin(a), c = std::cos(a);
    EXPECT_TRUE(IsRed(PixelAt(dib, scale, 20 + 18.5 * s, 20 - 18.5 * c)));
    EXPECT_TRUE(IsBackground(PixelAt(dib, scale, 20 + 19.9 * s, 20 - 19.9 * c)));
  }
  // Inside the ring, on the horizontal through the centre: only the star.
  EXPECT_TRUE(IsRed(PixelAt(dib, scale, 20, 20)));
  EXPECT_TRUE(IsRed(PixelAt(dib, scale, 20, 15)));
  for (double x : {2.5, 8.0, 12.0, 28.0, 32.0, 37.5}) {
    SCOPED_TRACE(x);
    EXPECT_TRUE(IsBackground(PixelAt(dib, scale, x, 20)));
  }
  for (double corner : {1.0, 39.0}) {
    EXPECT_TRUE(IsBackground(PixelAt(dib, scale, corner, 1)));
    EXPECT_TRUE(IsBackground(PixelAt(dib, scale, corner, 39)));
  }
  auto redInk = [](uint32_t px) {
    return ofdtest::Alpha(px) > 128 && ofdtest::Red(px) > 150 && ofdtest::Green(px) < 120;
  };
  // "VARNEL" (3.5 mm Latin) and "测试印章" (4.5 mm CJK) in their boxes.
  EXPECT_GT(ofdtest::CountPixels(dib, scale, 11, 7, 29, 12, redInk), 300);
  EXPECT_GT(ofdtest::CountPixels(dib, scale, 9.5, 26.5, 30.5, 32.5, redInk), 600);
  // Nothing but the star lies between the text lines, left and right of it.
  EXPECT_EQ(ofdtest::CountPixels(dib, scale, 4, 13, 13, 16, redInk), 0);
}

// Sloppy documents that must still draw: where each should be red, blue,
// or untouched, on a 100 x 100 mm page at 2 px/mm.
TEST(OfdRender, SloppyDocumentsStillDraw) {
  enum Expect { kRed, kBlue, kUntouched };
  struct Point {
    double x, y;
    Expect expect;
  };
  struct Case {
    const char* fixture;
    std::vector<Point> points;
  };
  const Case cases[] = {
      {"case-names.ofd", {{25, 50, kRed}, {75, 50, kBlue}}},
      {"absolute-names.ofd", {{25, 50, kRed}, {75, 50, kBlue}}},
      {"no-prefix.ofd", {{25, 50, kRed}, {75, 50, kBlue}}},
      {"baseloc-root.ofd", {{50, 50, kBlue}, {5, 95, kBlue}}},
      {"image-without-resource.ofd", {{25, 50, kUntouched}, {75, 50, kRed}}},
      {"missing-template.ofd", {{50, 50, kRed}}},
      {"missing-template-file.ofd", {{50, 50, kRed}}},
      {"no-resource-xml.ofd", {{25, 50, kRed}, {65, 80, kUntouched}}},
      {"no-image-file.ofd", {{25, 50, kRed}, {75, 50, kUntouched}}},
      {"escape.ofd", {{25, 50, kRed}, {75, 50, kUntouched}}},
      {"bomb.ofd", {{25, 50, kRed}, {75, 50, kUntouched}}},
      {"bomb-lying-size.ofd", {{25, 50, kRed}, {75, 50, kUntouched}}},
      {"nested-blocks.ofd", {{50, 50, kRed}}},
      {"bad-numbers.ofd", {{75, 50, kRed}}},
      // Broken signatures cost their seals, not the page (its blue rule).
      {"sig-missing-signatures.ofd", {{50, 1, kBlue}}},
      {"sig-missing-value.ofd", {{50, 1, kBlue}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    Parsed p = ParsedPage(c.fixture);
    if (!p.file->document() && std::string(c.fixture).rfind("bomb", 0) == 0) continue;
    ASSERT_NE(p.page, nullptr);
    ofdtest::RenderResult r = ofdtest::RenderPage(p.page.get(), 200, 200);
    ASSERT_NE(r.bitmap, nullptr);
    for (const Point& pt : c.points) {
      SCOPED_TRACE(std::to_string(pt.x) + "," + std::to_string(pt.y));
      uint32_t px = PixelAt(*r.bitmap, 2, pt.x, pt.y);
      switch (pt.expect) {
        case kRed: EXPECT_TRUE(IsRed(px)) << std::hex << px; break;
        case kBlue: EXPECT_TRUE(IsBlue(px)) << std::hex << px; break;
        case kUntouched: EXPECT_EQ(px, kBackground) << std::hex << px; break;
      }
    }
  }
}

bool Near(uint32_t px, uint32_t want, int tolerance) {
  for (int shift : {24, 16, 8, 0}) {
    int a = (px >> shift) & 0xFF, b = (want >> shift) & 0xFF;
    if (std::abs(a - b) > tolerance) return false;
  }
  return true;
}

// One cell per drawing feature of features.ofd (see its README), checked by
// colour at points well inside or outside what each cell draws.
TEST(OfdRender, DrawingFeatures) {
  struct Point {
    const char* what;
    double x, y;
    uint32_t argb;
    int tolerance;
  };
  const uint32_t red = 0xFFFF0000, blue = 0xFF0000FF, black = 0xFF000000;
  const Point points[] = {
      {"CTM scales the path", 8, 8, red, 0},
      {"CTM scales the path", 12, 12, kBackground, 0},
      {"fill from a DrawParam", 30, 10, blue, 0},
      {"Gray colour space", 50, 10, 0xFF808080, 3},
      {"CMYK colour space", 70, 10, red, 40},
      {"fill colour alpha", 90, 10, 0x800000FF, 8},
      {"object alpha", 10, 30, 0x800000FF, 8},
      {"clip keeps the left half", 25, 30, red, 0},
      {"clip drops the right half", 35, 30, kBackground, 0},
      {"composite unit", 50, 30, blue, 0},
      {"picture top row at the top", 70, 24, red, 8},
      {"picture bottom row at the bottom", 70, 36, blue, 8},
      {"vertical text, 1st glyph", 83.75, 23.25, black, 0},
      {"vertical text, 2nd glyph", 83.75, 29.25, black, 0},
      {"vertical text, 3rd glyph", 83.75, 35.25, black, 0},
      {"vertical text, gap", 83.75, 26.25, kBackground, 0},
      {"vertical text, gap", 83.75, 32.25, kBackground, 0},
      {"vertical text, no x advance", 89, 29.25, kBackground, 0},
      {"DeltaX 4: 1st glyph", 1.4, 48.6, black, 0},
      {"DeltaX 4: 2nd glyph", 5.4, 48.6, black, 0},
      {"DeltaX g 2 6: 3rd glyph", 11.4, 48.6, black, 0},
      {"DeltaX g 2 6: 4th glyph", 17.4, 48.6, black, 0},
      {"DeltaX: gaps", 3.3, 48.6, kBackground, 0},
      {"DeltaX: gaps", 7.5, 48.6, kBackground, 0},
      {"DeltaX: gaps", 13.5, 48.6, kBackground, 0},
      {"even-odd hole", 50, 50, kBackground, 0},
      {"even-odd ring", 42, 50, red, 0},
      {"non-zero fills the inner square", 70, 50, red, 0},
      {"path stroked by default", 82, 50, black, 40},
      {"path not filled by default", 90, 50, kBackground, 0},
      {"layer DrawParam", 10, 70, 0xFF00A000, 3},
  };
  Parsed p = ParsedPage("features.ofd");
  ASSERT_NE(p.page, nullptr);
  ofdtest::RenderResult r = ofdtest::RenderPage(p.page.get(), 200, 200);
  ASSERT_NE(r.bitmap, nullptr);
  for (const Point& pt : points) {
    uint32_t px = PixelAt(*r.bitmap, 2, pt.x, pt.y);
    EXPECT_TRUE(Near(px, pt.argb, pt.tolerance))
        << pt.what << " at " << pt.x << "," << pt.y << ": " << std::hex << px << " not "
        << pt.argb;
  }
}

// A template is drawn under the page's layers unless its ZOrder says
// Foreground.
TEST(OfdRender, TemplatesKeepTheirOrder) {
  auto file = OfdFile::Fixture("template-order.ofd");
  ASSERT_NE(file->document(), nullptr);
  for (int index : {0, 1}) {
    SCOPED_TRACE(index);
    auto page = file->Page(index);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->ParseContents(), 0);
    ofdtest::RenderResult r = ofdtest::RenderPage(page.get(), 100, 100);
    ASSERT_NE(r.bitmap, nullptr);
    EXPECT_TRUE(IsRed(PixelAt(*r.bitmap, 1, 10, 10)));
    uint32_t middle = PixelAt(*r.bitmap, 1, 50, 50);
    EXPECT_TRUE(index == 0 ? IsBlue(middle) : IsRed(middle)) << std::hex << middle;
  }
}

// The page area's own corner is the bitmap's corner.
TEST(OfdRender, PageAreaNeedNotStartAtZero) {
  Parsed p = ParsedPage("box-offset.ofd");
  ASSERT_NE(p.page, nullptr);
  ofdtest::RenderResult r = ofdtest::RenderPage(p.page.get(), 80, 80);
  ASSERT_NE(r.bitmap, nullptr);
  EXPECT_TRUE(IsRed(r.bitmap->GetPixel(CCA_Point(2, 2))));
  EXPECT_TRUE(IsRed(r.bitmap->GetPixel(CCA_Point(37, 37))));
  EXPECT_EQ(r.bitmap->GetPixel(CCA_Point(42, 42)), kBackground);
  EXPECT_EQ(r.bitmap->GetPixel(CCA_Point(77, 77)), kBackground);
}

// Text whose font is not declared, or only declared in a second <Fonts>
// block, still draws; the second block's font is the embedded test font,
// whose "A" is a solid 600 x 700 rectangle: three 12 x 14 mm blocks at 20 mm.
TEST(OfdRender, TextFindsItsFont) {
  Parsed undeclared = ParsedPage("undeclared-font.ofd");
  ASSERT_NE(undeclared.page, nullptr);
  ofdtest::RenderResult a = ofdtest::RenderPage(undeclared.page.get(), 200, 200);
  ASSERT_NE(a.bitmap, nullptr);
  EXPECT_GT(ofdtest::CountPixels(*a.bitmap, 2, 10, 20, 90, 50, IsInk), 200);

  Parsed embedded = ParsedPage("two-fonts-blocks.ofd");
  ASSERT_NE(embedded.page, nullptr);
  ofdtest::RenderResult b = ofdtest::RenderPage(embedded.page.get(), 200, 200);
  ASSERT_NE(b.bitmap, nullptr);
  auto black = [](uint32_t px) {
    return ofdtest::Alpha(px) > 200 && ofdtest::Red(px) < 60 && ofdtest::Green(px) < 60;
  };
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    double left = 10 + 14 * i + 1, right = left + 12;
    // Inner part of the block (0.5 mm in from each edge) is solid ink...
    int inner = ofdtest::CountPixels(*b.bitmap, 2, left + 0.5, 26.5, right - 0.5, 39.5, black);
    EXPECT_EQ(inner, 22 * 26);
    // ...and the gap after it is empty.
    EXPECT_EQ(ofdtest::CountPixels(*b.bitmap, 2, right + 0.5, 22, right + 1.5, 39, IsInk), 0);
  }
}

// OFD_ClipPageArea keeps content that reaches past the page inside the
// page's place on the device.
TEST(OfdRender, PageClipKeepsContentOnThePage) {
  Parsed p = ParsedPage("overflow.ofd");
  ASSERT_NE(p.page, nullptr);
  std::unique_ptr<ICA_Device> device(
      CA_CreateRasterDevice(200, 100, CA_DIB_ARGB32, 0xFFFFFF, nullptr));
  ASSERT_NE(device, nullptr);
  CCA_Matrix matrix = p.page->GetDisplayMatrix(50, 0, 100, 100, 0);
  COFD_RenderContext context(0);
  context.AppendPage(p.page.get(), &matrix, 1);
  OFD_ClipPageArea(device.get(), p.page.get(), &matrix);
  {
    COFD_ProgressiveRender render(p.page.get(), CA_CreateRasterDevice, nullptr, 0, 0, 0);
    ASSERT_NE(render.StartRender(&context, device.get()), 0);
    while (render.Continue()) {
    }
  }
  std::unique_ptr<CCA_Dib> dib(device->TakeBitmap());
  ASSERT_NE(dib, nullptr);
  for (int y : {0, 50, 99}) {
    EXPECT_EQ(dib->GetPixel(CCA_Point(10, y)), kBackground);
    EXPECT_EQ(dib->GetPixel(CCA_Point(48, y)), kBackground);
    EXPECT_TRUE(IsRed(dib->GetPixel(CCA_Point(51, y))));
    EXPECT_TRUE(IsRed(dib->GetPixel(CCA_Point(148, y))));
    EXPECT_EQ(dib->GetPixel(CCA_Point(151, y)), kBackground);
  }
}

// Continue() does a bounded slice: 2000 objects take more than one call,
// and the slices add up to exactly one uninterrupted render, also when two
// renders take turns.
TEST(OfdRender, SlicedRenderingEqualsOneRun) {
  Parsed p = ParsedPage("many-objects.ofd");
  ASSERT_NE(p.page, nullptr);
  ofdtest::RenderResult once = ofdtest::RenderPage(p.page.get(), 300, 300);
  ASSERT_NE(once.bitmap, nullptr);
  EXPECT_GT(once.slices, 1);
  EXPECT_GT(ofdtest::CountPixels(*once.bitmap, 3, 0, 0, 100, 100, IsInk), 30000);

  Parsed q = ParsedPage("many-objects.ofd");
  ASSERT_NE(q.page, nullptr);
  std::unique_ptr<ICA_Device> d1(CA_CreateRasterDevice(300, 300, CA_DIB_ARGB32, 0xFFFFFF, nullptr));
  std::unique_ptr<ICA_Device> d2(CA_CreateRasterDevice(300, 300, CA_DIB_ARGB32, 0xFFFFFF, nullptr));
  CCA_Matrix m1 = p.page->GetDisplayMatrix(0, 0, 300, 300, 0);
  CCA_Matrix m2 = q.page->GetDisplayMatrix(0, 0, 300, 300, 0);
  COFD_RenderContext c1(0), c2(0);
  c1.AppendPage(p.page.get(), &m1, 1);
  c2.AppendPage(q.page.get(), &m2, 1);
  OFD_ClipPageArea(d1.get(), p.page.get(), &m1);
  OFD_ClipPageArea(d2.get(), q.page.get(), &m2);
  {
    COFD_ProgressiveRender r1(p.page.get(), CA_CreateRasterDevice, nullptr, 0, 0, 0);
    COFD_ProgressiveRender r2(q.page.get(), CA_CreateRasterDevice, nullptr, 0, 0, 0);
    ASSERT_NE(r1.StartRender(&c1, d1.get()), 0);
    ASSERT_NE(r2.StartRender(&c2, d2.get()), 0);
    bool more1 = true, more2 = true;
    int guard = 0;
    while ((more1 || more2) && ++guard < 1000000) {
      if (more1) more1 = r1.Continue() != 0;
      if (more2) more2 = r2.Continue() != 0;
    }
    EXPECT_EQ(r1.Continue(), 0) << "a finished render has no more work";
  }
  std::unique_ptr<CCA_Dib> b1(d1->TakeBitmap());
  std::unique_ptr<CCA_Dib> b2(d2->TakeBitmap());
  ASSERT_NE(b1, nullptr);
  ASSERT_NE(b2, nullptr);
  EXPECT_EQ(ofdtest::DifferentPixels(*once.bitmap, *b1), 0);
  EXPECT_EQ(ofdtest::DifferentPixels(*once.bitmap, *b2), 0);
}

CCA_Dib* SmallPicture(const COFD_MultiMedia*, const CCA_Size&, void*) {
  return CCA_Dib::Create(4, 4, CA_DIB_ARGB32);
}

// Every platform allocation of loading, parsing and rendering a page (with
// its seals) may fail in turn: each failure must give back what was
// allocated before it.
void WalkOutOfMemory(const char* name) {
  SCOPED_TRACE(name);
  std::vector<unsigned char> bytes = OfdFile::Fixture(name)->bytes();
  ASSERT_FALSE(bytes.empty());
  testsupport::WalkAllocationFailures([&] {
    OfdFile file(bytes);
    std::unique_ptr<COFD_Page> page = file.Page(0);
    if (!page || !page->ParseContents()) return false;
    ofdtest::RenderResult r =
        ofdtest::RenderPageWithSeals(page.get(), 24, 24, SmallPicture, nullptr);
    return r.bitmap != nullptr;
  });
}

// Embedded fonts, templates, images, signatures and Stamp annotations
// between them.
TEST(OfdRender, OutOfMemoryAnywhereLeaksNothing) {
  for (const char* name : {"seal-40mm.ofd", "sig-basic.ofd", "stamp-annotation.ofd",
                           "features.ofd", "two-fonts-blocks.ofd", "a4-page.ofd",
                           "case-names.ofd"}) {
    WalkOutOfMemory(name);
  }
}

// Renders of separate packages on separate threads share nothing visible:
// each gives the picture that a render alone gives.
TEST(OfdRender, ConcurrentRendersOfSeparatePackagesAgree) {
  const char* names[] = {"seal-40mm.ofd", "features.ofd", "a4-page.ofd", "two-fonts-blocks.ofd"};
  auto render = [](const char* name) {
    Parsed p = ParsedPage(name);
    return p.page ? ofdtest::RenderPage(p.page.get(), 160, 160).bitmap : nullptr;
  };
  std::vector<std::unique_ptr<CCA_Dib>> alone;
  for (const char* name : names) {
    alone.push_back(render(name));
    ASSERT_NE(alone.back(), nullptr) << name;
  }
  const int kRounds = 3;
  std::vector<std::unique_ptr<CCA_Dib>> together(kRounds * 4);
  std::vector<std::thread> threads;
  for (int i = 0; i < kRounds * 4; ++i) {
    threads.emplace_back([&, i] { together[i] = render(names[i % 4]); });
  }
  for (std::thread& t : threads) t.join();
  for (int i = 0; i < kRounds * 4; ++i) {
    ASSERT_NE(together[i], nullptr) << names[i % 4];
    EXPECT_EQ(ofdtest::DifferentPixels(*alone[i % 4], *together[i]), 0) << names[i % 4];
  }
}

TEST(OfdRender, ContinueWithoutStartDoesNothing) {
  Parsed p = ParsedPage("seal-40mm.ofd");
  ASSERT_NE(p.page, nullptr);
  COFD_ProgressiveRender render(p.page.get(), CA_CreateRasterDevice, nullptr, 0, 0, 0);
  EXPECT_EQ(render.Continue(), 0);
}

// Features of published documents, each where a viewer must put ink: boxes
// with negative extents, a clip in the object's own space, vertical text and
// page annotations with their display flags.
TEST(OfdRender, BoxesClipsVerticalTextAndAnnotations) {
  struct Point {
    const char* what;
    double x, y;
    uint32_t argb;
  };
  const uint32_t red = 0xFFFF0000, blue = 0xFF0000FF, black = 0xFF000000;
  const struct {
    const char* fixture;
    std::vector<Point> points;
  } cases[] = {
      {"unit-boxes.ofd",
       {{"negative width: the path left of the written x", 35, 10, red},
        {"negative width: nothing at the area's far corner", 15, 10, kBackground},
        {"negative width: nothing right of the written x", 45, 10, kBackground},
        {"negative box: the text at the area's left edge", 55, 12, black},
        {"negative box: nothing past the written corner", 95, 37, kBackground},
        {"negative box: the picture", 20, 60, blue},
        {"TransFlag clip keeps the picture's left half", 60, 55, blue},
        {"TransFlag clip drops its right half", 80, 55, kBackground},
        {"vertical text, 1st glyph", 8, 75, black},
        {"vertical text, 2nd glyph", 8, 83, black},
        {"vertical text, 3rd glyph", 8, 91, black},
        {"vertical text, no x advance", 14, 83, kBackground},
        {"vertical text, no x advance", 20, 91, kBackground}}},
      {"page-annotations.ofd",
       {{"content under the annotations", 15, 15, red},
        {"a watermark over the content", 25, 25, blue},
        {"NoView: not on display", 75, 25, kBackground},
        {"Print false: still on display", 75, 75, blue},
        {"Visible false", 25, 75, kBackground}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture);
    Parsed p = ParsedPage(c.fixture);
    ASSERT_NE(p.page, nullptr);
    ofdtest::RenderResult r = ofdtest::RenderPage(p.page.get(), 200, 200);
    ASSERT_NE(r.bitmap, nullptr);
    for (const Point& pt : c.points) {
      uint32_t px = PixelAt(*r.bitmap, 2, pt.x, pt.y);
      EXPECT_TRUE(Near(px, pt.argb, 0)) << pt.what << " at " << pt.x << "," << pt.y << ": "
                                        << std::hex << px << " not " << pt.argb;
    }
    if (std::string(c.fixture) == "page-annotations.ofd") {
      // The watermark's text: translucent ink, never solid.
      auto solid = [](uint32_t px) { return ofdtest::Alpha(px) > 150; };
      auto tinted = [](uint32_t px) { return ofdtest::Alpha(px) > 40; };
      EXPECT_GT(ofdtest::CountPixels(*r.bitmap, 2, 45, 35, 75, 58, tinted), 40);
      EXPECT_EQ(ofdtest::CountPixels(*r.bitmap, 2, 45, 35, 75, 58, solid), 0);
    }
  }
}

// Four faults seen on real producers' files, each in its fixture (see the
// fixtures' README), drawn at 10 px/mm onto a transparent device.
TEST(OfdRender, ProducersFaultsDrawWhereTheXmlPutsThem) {
  struct Point {
    const char* what;
    double x, y;
    uint32_t argb;
  };
  const uint32_t black = 0xFF000000, red = 0xFFFF0000, blue = 0xFF0000FF, grey = 0xFF808080;
  // Alpha 135 over transparency leaves alpha 135; black at 135 / 255 over
  // red leaves 255 - 135 = 120 of red.
  const uint32_t black135 = 0x87000000, blackOnRed = 0xFF780000;
  const struct {
    const char* fixture;
    int width, height;  // millimetres
    std::vector<Point> points;
  } cases[] = {
      // Digit cells 2 mm apart from x 30; a digit inks 0.4..1.6 of its cell.
      {"amounts.ofd", 60, 60,
       {{"negative box: first digit at the box's left edge", 31, 13, black},
        {"negative box: last digit", 37, 13, black},
        {"negative box: between digits", 32, 13, kBackground},
        {"negative box: nothing left of the box", 20, 13, kBackground},
        {"negative box: nothing where the normalised corner would put it", 11, 13, kBackground},
        {"positive box: first digit", 31, 23, black},
        {"positive box: last digit", 37, 23, black},
        {"watermark: along the bar from 5,58", 12.07, 50.93, grey},
        {"watermark: the bar's middle", 19.14, 43.86, grey},
        {"watermark: near its end", 26.2, 36.8, grey},
        {"watermark: nothing beside the bar", 12, 40, kBackground},
        {"watermark: nothing above its box", 12, 21, kBackground}}},
      {"background-clip.ofd", 60, 40,
       {{"top half of the picture", 30, 10, red},
        {"near its top left corner", 7, 7, red},
        {"bottom half", 30, 30, blue},
        {"near its bottom right corner", 53, 33, blue},
        {"outside the picture", 2, 2, kBackground},
        {"outside the picture", 57, 37, kBackground}}},
      {"unfilled-mark.ofd", 40, 40,
       {{"ring, right", 30, 20, black},
        {"ring, top", 20, 10, black},
        {"ring, bottom", 20, 30, black},
        {"the cross's centre", 20, 20, black},
        {"on a diagonal", 16, 16, black},
        {"on the other diagonal", 24, 16, black},
        {"inside, between the arms (top)", 20, 14, kBackground},
        {"inside, between the arms (left)", 14, 20, kBackground},
        {"inside, between the arms (right)", 26, 20, kBackground},
        {"outside", 35, 35, kBackground}}},
      {"picture-alpha.ofd", 60, 60,
       {{"black at Alpha 135", 10, 10, black135},
        {"black at Alpha 135 over red", 45, 10, blackOnRed},
        // Alpha 128 of its own times 135 / 255: 67.8.
        {"black ink of alpha 128 at Alpha 135", 10, 25, 0x44000000},
        // Grey 128 of alpha 200 at 135 / 255 (0.415) over red: 255 - 0.415
        // * 127 = 202.3 red, 0.415 * 128 = 53.1 green and blue.
        {"grey ink of alpha 200 at Alpha 135 over red", 45, 25, 0xFFCA3535},
        {"a watermark annotation's picture", 10, 45, black135},
        {"a watermark annotation's picture over red", 45, 45, blackOnRed}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture);
    Parsed p = ParsedPage(c.fixture);
    ASSERT_NE(p.page, nullptr);
    ofdtest::RenderResult r = ofdtest::RenderPage(p.page.get(), c.width * 10, c.height * 10);
    ASSERT_NE(r.bitmap, nullptr);
    for (const Point& pt : c.points) {
      uint32_t px = PixelAt(*r.bitmap, 10, pt.x, pt.y);
      EXPECT_TRUE(Near(px, pt.argb, 1)) << pt.what << " at " << pt.x << "," << pt.y << ": "
                                        << std::hex << px << " not " << pt.argb;
    }
  }
}

// An A4 page with CJK and Latin text, rules and a picture draws all of them.
TEST(OfdRender, A4PageAt50Dpi) {
  Parsed p = ParsedPage("a4-page.ofd");
  ASSERT_NE(p.page, nullptr);
  const int w = static_cast<int>(50 * 210 / 25.4), h = static_cast<int>(50 * 297 / 25.4);
  const double scale = w / 210.0;
  ofdtest::RenderResult r = ofdtest::RenderPage(p.page.get(), w, h);
  ASSERT_NE(r.bitmap, nullptr);
  EXPECT_GT(ofdtest::CountPixels(*r.bitmap, scale, 25, 20, 185, 32, IsInk), 100);
  EXPECT_GT(ofdtest::CountPixels(*r.bitmap, scale, 25, 45, 185, 265, IsInk), 2000);
  EXPECT_TRUE(IsRed(PixelAt(*r.bitmap, scale, 175, 25)) ||
              ofdtest::Red(PixelAt(*r.bitmap, scale, 175, 25)) > 150);
  EXPECT_EQ(PixelAt(*r.bitmap, scale, 5, 5), kBackground);
}

}  // namespace
