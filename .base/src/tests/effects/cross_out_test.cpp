/*
 * Pins the pixels of the red cross. The expected picture is built by stamping a 3 x 3 square at a
 * hand-written list of centres, and what DrawThickLine or CrossOut leaves in the bitmap must equal
 * it exactly. The line walk is tested on its own first; the CrossOut tests then reuse the two 10 x
 * 4 centre lists for 32-bit and 24-bit bitmaps. The rest cover tiny pictures, formats that stay
 * untouched, and recolouring once the cross is drawn.
 */
#include "effects/cross_out.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "effects/color_mode.h"
#include "effects/dib_maker.h"
#include "platform/cca_dib.h"
#include "platform/cca_geometry.h"

namespace {

using effectstest::DibPtr;
using effectstest::MakeFilled;
using effectstest::Pixels;
using effectstest::RowBytes;

using Centres = std::vector<std::pair<int, int>>;

// Opaque red as GetPixel reports it. Stamped also uses it to mark covered pixels, so a mask needs
// a background of another value.
constexpr uint32_t kRed = 0xFFFF0000;

// What the 3 x 3 brush stamped at `centres` leaves on a width x height
// picture of `background`.
std::vector<uint32_t> Stamped(int width, int height, const Centres& centres, uint32_t background) {
  std::vector<uint32_t> out(size_t(width) * height, background);
  for (const auto& centre : centres) {
    for (int y = centre.second - 1; y <= centre.second + 1; ++y) {
      for (int x = centre.first - 1; x <= centre.first + 1; ++x) {
        // A centre may lie outside the picture while part of its square is inside: on 10 x 4,
        // centre (9, 4) is below the last row yet paints row 3 in columns 8 and 9.
        if (x >= 0 && x < width && y >= 0 && y < height) out[size_t(y) * width + x] = kRed;
      }
    }
  }
  return out;
}

// One centre per column, at 0.4 * x rounded to the nearest row: x = 4 gives 1.6 and row 2, x = 6
// gives 2.4 and row 2 again.
const Centres kFirstDiagonal10x4 = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2},
                                    {5, 2}, {6, 2}, {7, 3}, {8, 3}, {9, 4}};
// The same rows walked from the right: column 10 - x takes the row of column x. The first centre
// is one past the last column, so just the left edge of its square shows.
const Centres kSecondDiagonal10x4 = {{10, 0}, {9, 0}, {8, 1}, {7, 1}, {6, 2},
                                     {5, 2}, {4, 2}, {3, 3}, {2, 3}, {1, 4}};

TEST(DrawThickLineTest, BrushCentresOfTheWalk) {
  struct Case {
    const char* name;
    int width, height;
    int x0, y0, x1, y1;
    Centres centres;
  };
  // The longer axis moves by one per step and the end is left out, so a line has as many centres
  // as its longer side: 7 for the steep one, 13 from -5 to 8, none for a point.
  const Case cases[] = {
      // (10, 4) and (0, 4), the end points, are never stamped.
      {"first diagonal of 10 x 4", 10, 4, 0, 0, 10, 4, kFirstDiagonal10x4},
      {"second diagonal of 10 x 4", 10, 4, 10, 0, 0, 4, kSecondDiagonal10x4},
      // The strict tests move only down at the tie: (0,1), not (1,1). Drawn
      // on a wider picture, where the two walks differ in column 2.
      {"tie of the 1 x 2 diagonal", 4, 4, 0, 0, 1, 2, {{0, 0}, {0, 1}}},
      {"steep line", 5, 8, 1, 0, 3, 7, {{1, 0}, {1, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {3, 6}}},
      {"leftwards", 6, 3, 5, 1, 1, 1, {{5, 1}, {4, 1}, {3, 1}, {2, 1}}},
      {"a point draws nothing", 3, 3, 1, 1, 1, 1, {}},
      {"clipped on every side", 4, 3, -5, 1, 8, 1, {{-5, 1}, {-4, 1}, {-3, 1}, {-2, 1}, {-1, 1},
                                                    {0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1},
                                                    {5, 1}, {6, 1}, {7, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DibPtr bitmap = MakeFilled(c.width, c.height, CA_DIB_ARGB32, 0);
    ASSERT_TRUE(bitmap);
    varnel::DrawThickLine(bitmap.get(), c.x0, c.y0, c.x1, c.y1);
    EXPECT_EQ(Pixels(*bitmap), Stamped(c.width, c.height, c.centres, 0));
  }
}

TEST(CrossOutTest, BothDiagonals) {
  Centres both = kFirstDiagonal10x4;
  // The order of the two lists and the overlap in the middle do not matter, since stamping red
  // twice leaves the same red.
  both.insert(both.end(), kSecondDiagonal10x4.begin(), kSecondDiagonal10x4.end());
  // Partial alpha and four different bytes show that covered pixels are replaced rather than
  // blended, and that the others keep their alpha too.
  DibPtr bitmap = MakeFilled(10, 4, CA_DIB_ARGB32, 0x80123456);
  ASSERT_TRUE(bitmap);
  varnel::CrossOut(bitmap.get());
  EXPECT_EQ(Pixels(*bitmap), Stamped(10, 4, both, 0x80123456));
}

TEST(CrossOutTest, SmallPictures) {
  // The first diagonal from (0, 0) to (1, 1) has the single centre (0, 0), which already covers
  // the whole picture.
  DibPtr one = MakeFilled(1, 1, CA_DIB_ARGB32, 0xFF00FF00);
  varnel::CrossOut(one.get());
  EXPECT_EQ(Pixels(*one), std::vector<uint32_t>{kRed});

  DibPtr tall = MakeFilled(1, 2, CA_DIB_ARGB32, 0);
  varnel::CrossOut(tall.get());
  EXPECT_EQ(Pixels(*tall), std::vector<uint32_t>(2, kRed));
}

// A 24-bit pixel takes the last three bytes of 00 00 FF FF.
TEST(CrossOutTest, TwentyFourBitBrushBytes) {
  DibPtr bitmap = MakeFilled(10, 4, CA_DIB_RGB24, 0xFF000000);
  ASSERT_TRUE(bitmap);
  varnel::CrossOut(bitmap.get());
  Centres both = kFirstDiagonal10x4;
  both.insert(both.end(), kSecondDiagonal10x4.begin(), kSecondDiagonal10x4.end());
  // Drawn on 0, so that kRed in the mask means covered, whatever bytes the 24-bit bitmap holds at
  // that place.
  const std::vector<uint32_t> mask = Stamped(10, 4, both, 0);
  for (int y = 0; y < 4; ++y) {
    const unsigned char* row = bitmap->GetScanline(y);
    for (int x = 0; x < 10; ++x) {
      // Read straight from the scanline, because the stored byte order is what is being tested.
      const unsigned char* pixel = row + x * 3;
      const bool stamped = mask[size_t(y) * 10 + x] == kRed;
      const std::vector<unsigned char> expected =
          stamped ? std::vector<unsigned char>{0x00, 0xFF, 0xFF} : std::vector<unsigned char>(3, 0);
      EXPECT_EQ(std::vector<unsigned char>(pixel, pixel + 3), expected) << x << "," << y;
    }
  }
}

TEST(CrossOutTest, FewerThan24BitsAreLeftAlone) {
  for (CA_DibFormat format : {CA_DIB_RGB565, CA_DIB_INDEXED8}) {
    DibPtr bitmap = MakeFilled(6, 5, format, 0xFF00FF00);
    ASSERT_TRUE(bitmap);
    const std::vector<unsigned char> before = RowBytes(*bitmap);
    varnel::CrossOut(bitmap.get());
    EXPECT_EQ(RowBytes(*bitmap), before) << "format " << format;
  }
  // A null bitmap must be accepted; returning from the call is the whole check.
  varnel::CrossOut(nullptr);
}

TEST(CrossOutTest, ColourModeRecoloursTheLines) {
  struct Case {
    const char* name;
    void (*transform)(CCA_Dib*&);
    uint32_t line;
  };
  const Case cases[] = {
      {"grey", varnel::ApplyGrayMode, 0xFF575757},
      {"black", varnel::ApplyBlackMode, 0xFF000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Kept as a raw pointer while the transform runs, because the transform takes it by reference
    // and can put another bitmap in its place. Whatever it leaves there is owned afterwards.
    CCA_Dib* bitmap = MakeFilled(9, 9, CA_DIB_ARGB32, 0xFFFFFFFF).release();
    varnel::CrossOut(bitmap);
    c.transform(bitmap);
    DibPtr owned(bitmap);
    const std::vector<uint32_t> pixels = Pixels(*owned);
    EXPECT_EQ(pixels[0], c.line);                  // a corner, on the first diagonal
    EXPECT_EQ(pixels[4 * 9 + 4], c.line);          // the centre, on both
    EXPECT_EQ(pixels[8 * 9 + 0], c.line);          // the other diagonal's end
    EXPECT_EQ(pixels[0 * 9 + 4], 0xFFFFFFFFu);     // top middle, off both lines
  }
}

}  // namespace
