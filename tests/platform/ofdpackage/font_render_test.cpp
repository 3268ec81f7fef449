// Text faces on the raster device: glyph indices of embedded subsets, and
// bold and italic that the chosen face lacks.
#include <gtest/gtest.h>

#include <memory>

#include "ofd_file.h"
#include "page_render.h"
#include "platform/cofd_page.h"

namespace {

using ofdtest::CountPixels;
using ofdtest::IsInk;

// 100 x 100 mm pages at 10 px/mm.
constexpr double kScale = 10;

std::unique_ptr<CCA_Dib> Render(const char* fixture) {
  std::unique_ptr<ofdtest::OfdFile> file = ofdtest::OfdFile::Fixture(fixture);
  std::unique_ptr<COFD_Page> page = file->Page(0);
  if (!page || !page->ParseContents()) return nullptr;
  return ofdtest::RenderPage(page.get(), 1000, 1000).bitmap;
}

int Ink(const CCA_Dib& dib, double x0, double y0, double x1, double y1) {
  return CountPixels(dib, kScale, x0, y0, x1, y1, IsInk);
}

// Ink columns (at 0.1 mm) of a row band, from the first inked to the last.
struct Span {
  double left = 1e9;
  double right = -1e9;
};
Span InkSpan(const CCA_Dib& dib, double x0, double x1, double y0, double y1) {
  Span span;
  for (double x = x0; x < x1; x += 1 / kScale) {
    if (Ink(dib, x, y0, x + 1 / kScale, y1) > 0) {
      if (span.left > x) span.left = x;
      span.right = x + 1 / kScale;
    }
  }
  return span;
}

TEST(FontRender, EveryGlyphIndexOfTheEmbeddedFontDraws) {
  std::unique_ptr<CCA_Dib> dib = Render("glyph-indices.ofd");
  ASSERT_NE(dib, nullptr);
  // Glyphs 5, 6500 and 6999: the box (100, -100)-(900, 800) at 15 mm from
  // the origins 5, 25 and 45 on the baseline 20: x + 1.5 .. x + 13.5,
  // y 8 .. 21.5, solid.
  for (double origin : {5.0, 25.0, 45.0}) {
    SCOPED_TRACE(origin);
    const double area = 11 * 12 * kScale * kScale;
    EXPECT_EQ(Ink(*dib, origin + 2, 8.5, origin + 13, 20.5), area);
    // Nothing between the boxes.
    EXPECT_EQ(Ink(*dib, origin + 14, 0, origin + 19.5, 40), 0);
  }
  // Glyph 7500 is beyond the font: its character "A" in an installed font.
  EXPECT_GT(Ink(*dib, 65, 5, 85, 22), 40);
  // Nothing below the line.
  EXPECT_EQ(Ink(*dib, 0, 23, 100, 100), 0);
}

TEST(FontRender, BoldAndItalicAreSynthesisedWhenTheFaceHasNone) {
  std::unique_ptr<CCA_Dib> dib = Render("synthetic-styles.ofd");
  ASSERT_NE(dib, nullptr);
  // "i" is the box (75, 0)-(175, 750): at 20 mm a 2 mm stem from x + 1.5,
  // 15 mm above the baseline 30. Emboldening adds a twenty-fourth of the
  // em (0.82 mm at 20 mm) to its width; the slant moves its top right by
  // 0.2126 of its height.
  struct Cell {
    const char* name;
    double origin;
    double width;  // mm
    double topShift;  // mm, of the top band against the bottom band
  };
  const double bold = 2 + 20.0 * 41 / 1000;
  const Cell cells[] = {
      {"regular", 10, 2, 0},
      {"Weight 700", 30, bold, 0},
      {"Italic", 50, 2, 0.2126 * 14},
      {"Bold resource", 70, bold, 0},
  };
  for (const Cell& cell : cells) {
    SCOPED_TRACE(cell.name);
    Span bottom = InkSpan(*dib, cell.origin, cell.origin + 20, 29, 29.5);
    Span top = InkSpan(*dib, cell.origin, cell.origin + 20, 15.5, 16);
    EXPECT_NEAR(bottom.right - bottom.left, cell.width, 0.3);
    EXPECT_NEAR(top.right - top.left, cell.width, 0.3);
    EXPECT_NEAR(top.left - bottom.left, cell.topShift, 0.3);
    EXPECT_NEAR((bottom.left + bottom.right) / 2, cell.origin + 2.5, 0.3);
  }
}

}  // namespace
