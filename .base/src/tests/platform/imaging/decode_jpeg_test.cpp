/*
 * Checks JPEG decoding on 32 x 16 pictures made of two flat halves. Good files, grey and CMYK ones
 * included, must come out as opaque 24-bit bitmaps with nearly the right colours. Bad ones are
 * built in memory from a good fixture, by cutting it or patching its frame header, and must give a
 * null bitmap.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "image_fixtures.h"
#include "platform/cca_dib.h"

namespace {

using namespace imagetest;

// Lossy: each channel within `tolerance` at the centre of each flat half.
void ExpectHalves(const CCA_Dib& dib, uint32_t left, uint32_t right, int tolerance) {
  // Each half is 16 pixels wide, so x = 8 and x = 24 are the middles, away from the edge at 16
  // where lossy compression smears colours.
  const CCA_Point points[] = {{8, 8}, {24, 8}};
  const uint32_t wanted[] = {left, right};
  for (int i = 0; i < 2; ++i) {
    uint32_t got = dib.GetPixel(points[i]);
    EXPECT_EQ(got >> 24, 0xFFu);
    for (int shift = 0; shift < 24; shift += 8) {
      // Both are made int before subtracting: as unsigned values, 194 - 200 would wrap to a huge
      // number instead of giving -6.
      int g = int((got >> shift) & 0xFF), w = int((wanted[i] >> shift) & 0xFF);
      EXPECT_LE(std::abs(g - w), tolerance) << "half " << i << " shift " << shift;
    }
  }
}

TEST(DecodeJpegTest, FixtureTable) {
  struct Case {
    const char* file;
    uint32_t left, right;
  } cases[] = {
      {"jpeg_rgb.jpg", 0xFFC82828, 0xFF1E3CDC},
      {"jpeg_progressive.jpg", 0xFFC82828, 0xFF1E3CDC},
      {"jpeg_grey.jpg", 0xFF323232, 0xFFC8C8C8},
      {"jpeg_cmyk.jpg", 0xFFC82828, 0xFF1E3CDC},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Decoded d = DecodeFixture(c.file);
    ASSERT_TRUE(d.dib);
    EXPECT_EQ(d.detected, CA_IMAGE_JPEG);
    EXPECT_EQ(d.dib->GetFormat(), CA_DIB_RGB24);
    EXPECT_EQ(d.dib->GetWidth(), 32);
    EXPECT_EQ(d.dib->GetHeight(), 16);
    ExpectHalves(*d.dib, c.left, c.right, 6);
  }
}

TEST(DecodeJpegTest, TruncatedOrCorruptGiveNull) {
  for (const char* file : {"jpeg_rgb.jpg", "jpeg_progressive.jpg"}) {
    std::vector<unsigned char> good = FixtureBytes(file);
    for (std::size_t cut : {std::size_t(3), std::size_t(100), good.size() * 3 / 4}) {
      std::vector<unsigned char> bytes(good.begin(), good.begin() + long(cut));
      EXPECT_EQ(DecodeBytes(bytes).dib, nullptr) << file << " cut at " << cut;
    }
  }
  std::vector<unsigned char> bytes = FixtureBytes("jpeg_rgb.jpg");
  // The frame header's sample precision (after FF C0, length) set to 9 bits.
  for (std::size_t i = 2; i + 4 < bytes.size(); ++i) {
    // Only the first FF C0 is patched. Without a match the bytes would stay good and decode, and
    // the expectation below would fail.
    if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
      bytes[i + 4] = 9;
      break;
    }
  }
  EXPECT_EQ(DecodeBytes(bytes).dib, nullptr);
}

TEST(DecodeJpegTest, HugeFrameIsRefusedBeforeDecoding) {
  std::vector<unsigned char> bytes = FixtureBytes("jpeg_rgb.jpg");
  for (std::size_t i = 2; i + 8 < bytes.size(); ++i) {
    // Counted from the marker at i, bytes i + 5 and i + 6 hold the height and i + 7 and i + 8 the
    // width, hence the loop's bound.
    if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
      // Height and width 0xFFFF x 0xFFFF.
      for (int k = 5; k < 9; ++k) bytes[i + k] = 0xFF;
      break;
    }
  }
  EXPECT_EQ(DecodeBytes(bytes).dib, nullptr);
}

}  // namespace
