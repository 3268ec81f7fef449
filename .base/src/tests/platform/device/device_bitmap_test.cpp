/*
 * Draws bitmaps onto raster devices and compares the resulting pixels with expected values. Except
 * for the null-bitmap check, the tests go from NewDevice through DrawBitmap to Take and then look
 * at the finished bitmap. Blending, placement and format conversion are tested apart, so a failure
 * points to one of them.
 */
#include <gtest/gtest.h>

#include "device_images.h"

namespace {

using devicetest::At;
using devicetest::DevicePtr;
using devicetest::DibPtr;

constexpr uint32_t kWhite = 0xFFFFFFFFu;

// Colours are ARGB with straight alpha. In the last row alpha is 64 + 128 * 191 / 255 = 160
// (0xA0), and green is 255 * 96 / 160 = 153 (0x99), because the colour is divided by the resulting
// alpha.
TEST(DeviceDrawBitmap, CompositesStraightAlphaOver) {
  struct Case {
    const char* name;
    uint32_t background;
    uint32_t source;
    uint32_t expected;
  };
  const Case cases[] = {
      {"half red over white", kWhite, 0x80FF0000u, 0xFFFF7F7Fu},
      {"opaque replaces", kWhite, 0xFF204060u, 0xFF204060u},
      {"transparent leaves", 0xFF102030u, 0x00FF0000u, 0xFF102030u},
      {"half blue over nothing", 0x00FFFFFFu, 0x800000FFu, 0x800000FFu},
      {"quarter black over half green", 0x8000FF00u, 0x40000000u, 0xA0009900u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DevicePtr device = devicetest::NewDevice(8, 8, c.background);
    ASSERT_TRUE(device);
    DibPtr source = devicetest::Filled(4, 4, c.source);
    ASSERT_TRUE(device->DrawBitmap(source.get(), 2, 3));
    DibPtr result = devicetest::Take(*device);
    DibPtr expected = devicetest::Filled(8, 8, c.background);
    devicetest::FillRect(*expected, CCA_Rect(2, 3, 6, 7), c.expected);
    // Allows for rounding by 1 in the 4 channels of the 16 covered pixels.
    EXPECT_TRUE(devicetest::ImagesMatch(*result, *expected, 1, 16 * 4));
  }
}

TEST(DeviceDrawBitmap, PlacesPixelsOneToOneAndCropsAtTheEdges) {
  DibPtr source(CCA_Dib::Create(5, 4, CA_DIB_ARGB32));
  ASSERT_TRUE(source);
  for (int y = 0; y < 4; ++y) {
    // Red holds x and blue holds y, so a shifted or swapped pixel shows: (3, 2) is 0xFF030002.
    for (int x = 0; x < 5; ++x) source->SetPixel(CCA_Point(x, y), 0xFF000000u | (x << 16) | y);
  }
  struct Case {
    int x;
    int y;
  };
  const Case cases[] = {{0, 0}, {-2, 1}, {3, -3}, {7, 7}, {-5, 0}, {10, 2}, {-100, -100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "at " << c.x << ", " << c.y);
    DevicePtr device = devicetest::NewDevice(10, 8, kWhite);
    ASSERT_TRUE(device);
    EXPECT_TRUE(device->DrawBitmap(source.get(), c.x, c.y));
    DibPtr result = devicetest::Take(*device);
    DibPtr expected = devicetest::Filled(10, 8, kWhite);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 5; ++x) {
        // Points off the image are passed as well; the expected image relies on SetPixel to drop
        // them.
        expected->SetPixel(CCA_Point(c.x + x, c.y + y), At(*source, x, y));
      }
    }
    EXPECT_TRUE(devicetest::ImagesMatch(*result, *expected, 0, 0));
  }
}

TEST(DeviceDrawBitmap, ConvertsOtherFormats) {
  DibPtr indexed(CCA_Dib::Create(2, 1, CA_DIB_INDEXED8));
  ASSERT_TRUE(indexed);
  ASSERT_TRUE(indexed->SetPaletteSize(2));
  indexed->SetPaletteEntry(0, 0x00000000u);  // transparent
  indexed->SetPaletteEntry(1, 0xFF00FF00u);
  indexed->SetPixel(CCA_Point(0, 0), 0x00000000u);
  indexed->SetPixel(CCA_Point(1, 0), 0xFF00FF00u);
  DibPtr rgb(CCA_Dib::Create(1, 1, CA_DIB_RGB24));
  ASSERT_TRUE(rgb);
  rgb->SetPixel(CCA_Point(0, 0), 0xFF336699u);

  DevicePtr device = devicetest::NewDevice(4, 2, 0xFFFF0000u);
  ASSERT_TRUE(device);
  EXPECT_TRUE(device->DrawBitmap(indexed.get(), 0, 0));
  EXPECT_TRUE(device->DrawBitmap(rgb.get(), 3, 1));
  DibPtr result = devicetest::Take(*device);
  // The transparent entry lets the red background through.
  EXPECT_EQ(At(*result, 0, 0), 0xFFFF0000u);
  EXPECT_EQ(At(*result, 1, 0), 0xFF00FF00u);
  EXPECT_EQ(At(*result, 3, 1), 0xFF336699u);
}

TEST(DeviceDrawBitmap, RefusesNoBitmap) {
  DevicePtr device = devicetest::NewDevice(4, 4, kWhite);
  ASSERT_TRUE(device);
  EXPECT_FALSE(device->DrawBitmap(nullptr, 0, 0));
}

}  // namespace
