// JBIG2 pictures of an OFD page on the raster device.
#include <gtest/gtest.h>

#include <memory>

#include "ofd_file.h"
#include "page_render.h"
#include "platform/cofd_page.h"

namespace {

// The picture tests/fixtures/images/make_jbig2.py encodes, 75 x 61.
bool PatternBlack(int x, int y) {
  // Pixels beyond the picture read as white, so a neighbour test at the border needs no bounds
  // check of its own.
  if (x < 0 || y < 0 || x >= 75 || y >= 61) return false;
  // A black frame two pixels wide, a white ring two wide and a black 6 x 6 core, in the top left
  // 14 x 14 pixels.
  const bool finder = x < 14 && y < 14 &&
                      !(2 <= x && x < 12 && 2 <= y && y < 12 &&
                        !(4 <= x && x < 10 && 4 <= y && y < 10));
  // Modules are 3 x 3 pixels: at y = 0, x = 15 gives 35 % 5 = 0, black, and x = 18 gives 42 % 5 =
  // 2, white.
  const bool module = ((x / 3) * 7 + (y / 3) * 11) % 5 < 2;
  return finder || ((x >= 14 || y >= 14) && module);
}

// A pixel whose eight neighbours match it: sampling cannot blur its centre.
bool Uniform(int x, int y) {
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      if (PatternBlack(x + dx, y + dy) != PatternBlack(x, y)) return false;
    }
  }
  return true;
}

TEST(Jbig2Render, DeclaredStreamsAndFilesDrawTheirModules) {
  std::unique_ptr<ofdtest::OfdFile> file = ofdtest::OfdFile::Fixture("jbig2-pictures.ofd");
  std::unique_ptr<COFD_Page> page = file->Page(0);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->ParseContents());
  const double scale = 4;  // px per mm
  std::unique_ptr<CCA_Dib> dib = ofdtest::RenderPage(page.get(), 640, 280).bitmap;
  ASSERT_NE(dib, nullptr);
  // One picture pixel covers one millimetre, so the first picture ends at 75 mm and the second
  // starts at 80.
  for (double left : {0.0, 80.0}) {
    SCOPED_TRACE(left);
    int checked = 0;
    int wrong = 0;
    for (int y = 1; y < 60; ++y) {
      for (int x = 1; x < 74; ++x) {
        if (!Uniform(x, y)) continue;
        const uint32_t p = ofdtest::PixelAt(*dib, scale, left + x + 0.5, y + 0.5);
        const bool black = ofdtest::Alpha(p) == 255 && ofdtest::Red(p) < 40 &&
                           ofdtest::Green(p) < 40 && ofdtest::Blue(p) < 40;
        const bool white = ofdtest::Alpha(p) == 255 && ofdtest::Red(p) > 215 &&
                           ofdtest::Green(p) > 215 && ofdtest::Blue(p) > 215;
        ++checked;
        if (PatternBlack(x, y) ? !black : !white) ++wrong;
      }
    }
    // Without a minimum the check below would also pass with no pixel compared.
    EXPECT_GT(checked, 500);
    EXPECT_EQ(wrong, 0);
  }
  // Nothing outside the pictures.
  EXPECT_EQ(ofdtest::CountPixels(*dib, scale, 75.5, 0, 79.5, 70, ofdtest::IsInk), 0);
  // The strip starts half a millimetre below the last picture row, which leaves room for blending
  // at the edge.
  EXPECT_EQ(ofdtest::CountPixels(*dib, scale, 0, 61.5, 160, 70, ofdtest::IsInk), 0);
}

}  // namespace
