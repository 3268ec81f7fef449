/*
 * Makes raster devices over new bitmaps, over a caller's bitmap as it stands, and over a caller's
 * bitmap filled again, then compares the straight ARGB pixels that come back. The device works on
 * premultiplied pixels in between, so the exact comparisons test that conversion as much as the
 * drawing. Ownership decides how the calls are written: a creator that succeeds owns the bitmap it
 * was given, so the test then releases its own pointer, while one that returns null leaves the
 * bitmap with the caller.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "device_images.h"
#include "platform/ca_object.h"
#include "platform/cca_dib.h"
#include "platform/cca_path.h"
#include "platform/ica_device.h"

namespace {

using devicetest::At;
using devicetest::DevicePtr;
using devicetest::DibPtr;

TEST(RasterDeviceCreator, FillsWithTheColourReadAsArgb) {
  struct Case {
    uint32_t color;
    uint32_t pixel;
  };
  // Alpha 0 premultiplies every channel to 0, so the white in 0x00FFFFFF cannot be worked out from
  // the premultiplied pixel. It has to come back all the same, and 0x00000000 must not turn white.
  const Case cases[] = {
      {0xFFFFFFFFu, 0xFFFFFFFFu},  // opaque white
      {0x00FFFFFFu, 0x00FFFFFFu},  // what the library passes: transparent white
      {0xFF123456u, 0xFF123456u},  // opaque colours come back exactly
      {0x00000000u, 0x00000000u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.color);
    DevicePtr device = devicetest::NewDevice(7, 5, c.color);
    ASSERT_TRUE(device);
    EXPECT_EQ(device->GetWidth(), 7u);
    EXPECT_EQ(device->GetHeight(), 5u);
    DibPtr dib = devicetest::Take(*device);
    ASSERT_TRUE(dib);
    EXPECT_EQ(dib->GetFormat(), CA_DIB_ARGB32);
    EXPECT_EQ(dib->GetWidth(), 7);
    EXPECT_EQ(dib->GetHeight(), 5);
    EXPECT_EQ(At(*dib, 0, 0), c.pixel);
    EXPECT_EQ(At(*dib, 6, 4), c.pixel);
  }
}

TEST(RasterDeviceCreator, TranslucentBackgroundWithinRounding) {
  DevicePtr device = devicetest::NewDevice(3, 3, 0x80FF8040u);
  ASSERT_TRUE(device);
  DibPtr dib = devicetest::Take(*device);
  ASSERT_TRUE(dib);
  // Channel 0x40 at alpha 0x80 is stored as 64 * 128 / 255 = 32, and 32 * 255 / 128 = 63.75 reads
  // back as 63 or 64 depending on the rounding, hence the one level allowed.
  EXPECT_LE(devicetest::ChannelDiff(At(*dib, 1, 1), 0x80FF8040u), 1);
}

TEST(RasterDeviceCreator, RefusesWhatItCannotDraw) {
  struct Case {
    int width;
    int height;
    CA_DibFormat format;
  };
  // 32768 is one past the widest side. In the 16384 x 8192 case both sides are within that limit,
  // so only a check of their product can refuse it.
  const Case cases[] = {
      {0, 10, CA_DIB_ARGB32},       {10, 0, CA_DIB_ARGB32},    {-1, 10, CA_DIB_ARGB32},
      {10, -5, CA_DIB_ARGB32},      {32768, 1, CA_DIB_ARGB32}, {1, 32768, CA_DIB_ARGB32},
      {16384, 8192, CA_DIB_ARGB32},  // 2^27 pixels: past the bitmap limit
      {10, 10, CA_DIB_INDEXED8},    {10, 10, CA_DIB_RGB24},    {10, 10, CA_DIB_INVALID},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " format " << c.format);
    DevicePtr device(CA_CreateRasterDevice(c.width, c.height, c.format, 0xFFFFFFFFu, nullptr));
    EXPECT_FALSE(device);
  }
  // The widest side cairo takes still works.
  DevicePtr wide(CA_CreateRasterDevice(32767, 1, CA_DIB_ARGB32, 0, nullptr));
  EXPECT_TRUE(wide);
}

TEST(RasterDevice, BitmapIsTakenOnceAndTheDeviceThenRefusesToDraw) {
  DevicePtr device = devicetest::NewDevice(4, 4, 0xFFFFFFFFu);
  ASSERT_TRUE(device);
  DibPtr first = devicetest::Take(*device);
  ASSERT_TRUE(first);
  EXPECT_EQ(device->TakeBitmap(), nullptr);
  DibPtr red = devicetest::Filled(2, 2, 0xFFFF0000u);
  EXPECT_FALSE(device->DrawBitmap(red.get(), 0, 0));
  EXPECT_FALSE(device->ClipRect(CCA_GRect(0, 0, 1, 1)));
  // With the bitmap gone these only have to be harmless. The pixel read after them shows that the
  // taken bitmap is still intact while its old device lives.
  device->SaveState();
  device->RestoreState();
  EXPECT_EQ(At(*first, 0, 0), 0xFFFFFFFFu);
}

// Every alpha and channel value, straight. Pixels that nothing draws over
// come back exactly, also once cairo has drawn elsewhere; the ones drawn over
// (a translucent fill) carry only the rounding of 8-bit premultiplication.
TEST(RasterDeviceOnBitmap, RoundTripsEveryAlphaAndChannelValue) {
  struct Case {
    const char* name;
    bool fill;  // a translucent fill over columns 200 .. 255
  };
  for (const Case& c : {Case{"nothing drawn", false}, Case{"a fill at the side", true}}) {
    SCOPED_TRACE(c.name);
    DibPtr dib(CCA_Dib::Create(256, 256, CA_DIB_ARGB32));
    ASSERT_TRUE(dib);
    for (uint32_t a = 0; a < 256; ++a) {
      for (uint32_t v = 0; v < 256; ++v) {
        // The row is the alpha and the column the channel value; green runs the other way, so a
        // mix-up of channels shows too.
        dib->SetPixel(CCA_Point(int(v), int(a)), (a << 24) | (v << 16) | ((255 - v) << 8) | v);
      }
    }
    DibPtr original(dib->Clone());
    ASSERT_TRUE(original);
    DevicePtr device(CA_CreateRasterDeviceOn(dib.get()));
    ASSERT_TRUE(device);
    dib.release();  // the device's now
    if (c.fill) {
      ASSERT_TRUE(device->FillPath(devicetest::RectPath(200, 0, 56, 256), CCA_Matrix(), 0x40102030u,
                                   CA_FILL_NONZERO));
    }
    DibPtr back = devicetest::Take(*device);
    ASSERT_TRUE(back);
    for (int a = 0; a < 256; ++a) {
      for (int v = 0; v < 200; ++v) {
        // Equality here needs more than correct arithmetic: at alpha 1 a channel of 100
        // premultiplies to 0, and its value is lost unless the original pixel is kept.
        ASSERT_EQ(At(*back, v, a), At(*original, v, a)) << "a " << a << " v " << v;
      }
      for (int v = 200; v < 256 && c.fill; ++v) {
        const uint32_t pixel = At(*back, v, a);
        // Source-over alpha for a fill of alpha 0x40: a = 0 gives 64, a = 128 gives 128 + 127 * 64
        // / 255 = 159, and a = 255 stays 255. The division truncates, so one level either way is
        // accepted.
        const int alpha = a + (255 - a) * 0x40 / 255;
        ASSERT_LE(std::abs(int(pixel >> 24) - alpha), 1) << "a " << a;
      }
    }
  }
}

TEST(RasterDeviceOnBitmap, RefusedBitmapStaysTheCallers) {
  DibPtr indexed(CCA_Dib::Create(4, 4, CA_DIB_INDEXED8));
  ASSERT_TRUE(indexed);
  EXPECT_EQ(CA_CreateRasterDeviceOn(indexed.get()), nullptr);
  EXPECT_EQ(CA_CreateRasterDeviceOn(nullptr), nullptr);
  DibPtr wide(CCA_Dib::Create(40000, 1, CA_DIB_ARGB32));
  ASSERT_TRUE(wide);
  // A translucent pixel shows whether the refusal came before any conversion: premultiplied, it
  // would read 0x80201008.
  wide->SetPixel(CCA_Point(0, 0), 0x80402010u);
  EXPECT_EQ(CA_CreateRasterDeviceOn(wide.get()), nullptr);
  EXPECT_EQ(At(*wide, 0, 0), 0x80402010u);  // not premultiplied behind our back
}

// Every allocation the creators make may fail: they then give null, leak
// nothing, and a refused bitmap stays the caller's.
TEST(RasterDeviceCreator, OutOfMemoryFailsCleanly) {
  for (long budget = 0; budget < 20; ++budget) {
    SCOPED_TRACE(budget);
    CA_SetAllocationFailAfter(budget);
    DevicePtr device(CA_CreateRasterDevice(8, 8, CA_DIB_ARGB32, 0xFF00FF00u, nullptr));
    // Switched off before anything else allocates, so that a failure can only strike inside the
    // creator and not in the checks.
    CA_SetAllocationFailAfter(-1);
    if (device) {
      DibPtr dib = devicetest::Take(*device);
      ASSERT_TRUE(dib);
      EXPECT_EQ(At(*dib, 7, 7), 0xFF00FF00u);
    }

    DibPtr mine = devicetest::Filled(4, 4, 0x80FF0000u);
    ASSERT_TRUE(mine);
    CA_SetAllocationFailAfter(budget);
    DevicePtr over(CA_CreateRasterDeviceOn(mine.get()));
    CA_SetAllocationFailAfter(-1);
    if (over) {
      // Without this both the device and `mine` would delete the same bitmap at the end of the
      // round.
      mine.release();
    } else {
      EXPECT_EQ(At(*mine, 3, 3), 0x80FF0000u);
    }
  }
}

}  // namespace

namespace {

// A used bitmap filled again draws exactly as a fresh device of that colour,
// straight through cairo or not, translucent fill or opaque.
TEST(RasterDeviceFilledOn, DrawsAsAFreshDeviceOverAUsedBitmap) {
  for (uint32_t color : {0xFFFFFFFFu, 0x00FFFFFFu, 0x80FF8040u}) {
    for (bool draw : {false, true}) {
      SCOPED_TRACE(testing::Message() << std::hex << color << (draw ? " drawn" : ""));
      DibPtr used(CCA_Dib::Create(9, 6, CA_DIB_ARGB32));
      ASSERT_TRUE(used);
      for (int y = 0; y < 6; ++y) {
        // Leftover pixels of many alphas and colours (the product wraps at 32 bits), so any that
        // the new fill misses would differ from the fresh device.
        for (int x = 0; x < 9; ++x) used->SetPixel(CCA_Point(x, y), 0x12345678u * (x + 7 * y));
      }
      auto paint = [&](ICA_Device& device) {
        if (!draw) return;
        CCA_Path square;
        // The left edge at x = 1.5 cuts through a pixel column, so partly covered pixels are
        // compared as well as full ones.
        square.AppendRect(1.5f, 1, 4, 3);
        EXPECT_TRUE(device.FillPath(square, CCA_Matrix(), 0xC0204080u, CA_FILL_NONZERO));
      };
      DevicePtr fresh = devicetest::NewDevice(9, 6, color);
      ASSERT_TRUE(fresh);
      paint(*fresh);
      DibPtr expected = devicetest::Take(*fresh);
      // Remembered because `used` gives up its pointer below; it proves later that the device drew
      // in this very bitmap and handed it back, not a copy.
      CCA_Dib* memory = used.get();
      DevicePtr again(CA_CreateRasterDeviceFilledOn(used.get(), color));
      ASSERT_TRUE(again);
      used.release();
      paint(*again);
      DibPtr got = devicetest::Take(*again);
      ASSERT_TRUE(got && expected);
      EXPECT_EQ(got.get(), memory);
      for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 9; ++x) ASSERT_EQ(At(*got, x, y), At(*expected, x, y)) << x << "," << y;
      }
    }
  }
  DibPtr indexed(CCA_Dib::Create(4, 4, CA_DIB_INDEXED8));
  EXPECT_EQ(CA_CreateRasterDeviceFilledOn(indexed.get(), 0xFFFFFFFFu), nullptr);
  EXPECT_EQ(CA_CreateRasterDeviceFilledOn(nullptr, 0xFFFFFFFFu), nullptr);
}

}  // namespace
