/*
 * Checks GIF decoding against the formulas that the stored pictures follow: format, size, palette
 * and each pixel. Transparency shows up as a palette entry whose alpha is 0 and whose colour is
 * kept. Broken input is mostly made in memory by cutting a good file short, and has to give a null
 * bitmap.
 */
#include <gtest/gtest.h>

#include "image_fixtures.h"
#include "platform/cca_dib.h"

namespace {

using namespace imagetest;

uint32_t Indexed16(int x, int y) { return PatternPalette(PatternIndex(x, y, 16)); }

// A transparent index of -1 matches no entry, so all 16 must be opaque. With 3, entry 3 is
// expected as 0x006FE9D8 instead of 0xFF6FE9D8.
void ExpectPalette16(const CCA_Dib& dib, int transparent) {
  ASSERT_EQ(dib.GetPaletteSize(), 16);
  for (int i = 0; i < 16; ++i) {
    uint32_t want = PatternPalette(i);
    if (i == transparent) want &= 0xFFFFFF;
    EXPECT_EQ(dib.GetPaletteEntry(i), want) << i;
  }
}

TEST(DecodeGifTest, FirstImageIndexed) {
  struct Case {
    const char* file;
    int width, height, transparent;
  } cases[] = {
      {"gif_basic.gif", kWidth, kHeight, -1},
      {"gif_transparent.gif", kWidth, kHeight, 3},  // local colour table
      {"gif_interlaced.gif", kWidth, 9, -1},
      {"gif_two_frames.gif", kWidth, kHeight, -1},  // the second frame is ignored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Decoded d = DecodeFixture(c.file);
    ASSERT_TRUE(d.dib);
    EXPECT_EQ(d.detected, CA_IMAGE_GIF);
    EXPECT_EQ(d.dib->GetFormat(), CA_DIB_INDEXED8);
    EXPECT_EQ(d.dib->GetWidth(), c.width);
    EXPECT_EQ(d.dib->GetHeight(), c.height);
    ExpectPalette16(*d.dib, c.transparent);
    ExpectPixels(*d.dib, [&](int x, int y) {
      uint32_t want = Indexed16(x, y);
      return PatternIndex(x, y, 16) == c.transparent ? want & 0xFFFFFF : want;
    });
  }
}

TEST(DecodeGifTest, ImageInsideALargerScreen) {
  // A 9 x 7 screen with a 4 x 3 image at (2, 3); transparent index 5 fills
  // the rest.
  Decoded d = DecodeFixture("gif_offset.gif");
  ASSERT_TRUE(d.dib);
  EXPECT_EQ(d.dib->GetWidth(), 9);
  EXPECT_EQ(d.dib->GetHeight(), 7);
  ExpectPixels(*d.dib, [](int x, int y) -> uint32_t {
    bool inside = x >= 2 && x < 6 && y >= 3 && y < 6;
    // The image itself also holds index 5: screen point (4, 4) is (2, 1) in the image, and 2 + 3 *
    // 1 = 5, so it is expected transparent like the border.
    int index = inside ? PatternIndex(x - 2, y - 3, 16) : 5;
    uint32_t colour = PatternPalette(index);
    return index == 5 ? colour & 0xFFFFFF : colour;
  });
}

TEST(DecodeGifTest, BadPicturesGiveNull) {
  EXPECT_EQ(DecodeFixture("gif_no_colormap.gif").dib, nullptr);
  EXPECT_EQ(DecodeFixture("gif_huge.gif").dib, nullptr);
  std::vector<unsigned char> good = FixtureBytes("gif_basic.gif");
  // Cut inside the header, the colour table, the image descriptor and the data.
  for (std::size_t cut : {std::size_t(4), std::size_t(20), std::size_t(62), good.size() / 2 + 20}) {
    std::vector<unsigned char> bytes(good.begin(), good.begin() + long(cut));
    EXPECT_EQ(DecodeBytes(bytes).dib, nullptr) << "cut at " << cut;
  }
  // No image at all: only the trailer after the colour table.
  std::vector<unsigned char> empty(good.begin(), good.begin() + 13 + 48);
  // The 61 bytes kept are 6 of signature, 7 of screen descriptor and 16 x 3 of colours. 0x3B is
  // the GIF trailer, so the file ends properly yet holds no picture.
  empty.push_back(0x3B);
  EXPECT_EQ(DecodeBytes(empty).dib, nullptr);
}

}  // namespace
