/*
 * Checks the box blur against hand-worked pixels and against a plain reference implementation.
 * Small pictures pin down truncation, edge repetition and the handling of each channel, while
 * random ones must match the reference byte for byte. The tests also follow the bitmap pointer: a
 * 32-bit picture is blurred in place, another format is replaced by a converted bitmap, and a
 * failed conversion leaves the old one.
 */
#include "effects/blur_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "effects/blur_reference.h"
#include "effects/dib_maker.h"
#include "effects/random_picture.h"
#include "platform/ca_object.h"
#include "platform/cca_dib.h"
#include "platform/cca_geometry.h"

namespace {

using effectstest::DibPtr;
using effectstest::MakeArgb;
using effectstest::MakeFilled;
using effectstest::Pixels;
using effectstest::RowBytes;

// Ownership is released before the call because BlurImage takes the pointer by reference and may
// put another bitmap in its place; whatever it leaves is owned again on return.
DibPtr Blurred(DibPtr bitmap, int radius) {
  CCA_Dib* raw = bitmap.release();
  varnel::BlurImage(raw, radius);
  return DibPtr(raw);
}

// Copies all rows in one block, so bytes must hold width * height * 4 packed bytes and the
// bitmap's rows must have no gap between them.
DibPtr FromBytes(int width, int height, const std::vector<unsigned char>& bytes) {
  DibPtr bitmap(CCA_Dib::Create(width, height, CA_DIB_ARGB32));
  if (bitmap) std::memcpy(bitmap->GetBuffer(), bytes.data(), bytes.size());
  return bitmap;
}

// 255 / 3 = 85 across, 85 / 3 = 28.33 down, truncated; the corners too,
// since samples beyond an edge repeat it.
TEST(BlurImageTest, CentreSpreadsToEveryPixel) {
  // Each channel is lit alone, so a channel that is skipped or leaks into another shows up. For
  // channel 2 the centre is 0x00FF0000 and every result 0x001C0000.
  for (int channel = 0; channel < 4; ++channel) {
    const uint32_t centre = 0xFFu << (8 * channel);
    std::vector<uint32_t> pixels(9, 0);
    pixels[4] = centre;
    DibPtr bitmap = Blurred(MakeArgb(3, 3, pixels), 1);
    EXPECT_EQ(Pixels(*bitmap), std::vector<uint32_t>(9, 28u << (8 * channel)))
        << "channel " << channel;
  }
}

// A uniform picture need not survive the blur: the result is truncated, so a sum that rounding
// leaves just below a whole number loses one, as 7 does at radius 1 but not at radius 2.
TEST(BlurImageTest, UniformPictures) {
  struct Case {
    uint32_t value;
    int radius;
    uint32_t expected;
  };
  const Case cases[] = {
      // The thirds sum to just under 7.
      {0x07070707, 1, 0x06060606},
      {0x07070707, 2, 0x07070707},
      // Fails where a * b + c is fused into one rounding.
      {0x1B1B1B1B, 2, 0x1B1B1B1B},
      {0xFFFFFFFF, 2, 0xFFFFFFFF},
      {0x00000000, 1, 0x00000000},
  };
  for (const Case& c : cases) {
    DibPtr bitmap = Blurred(MakeFilled(2, 2, CA_DIB_ARGB32, c.value), c.radius);
    EXPECT_EQ(Pixels(*bitmap), std::vector<uint32_t>(4, c.expected))
        << std::hex << c.value << " radius " << std::dec << c.radius;
  }
  // In a 2 by 2 picture every window of radius 2 crosses an edge. This one also has inner pixels
  // whose five samples each way all lie inside.
  DibPtr large = Blurred(MakeFilled(40, 30, CA_DIB_ARGB32, 0x1B1B1B1B), 2);
  EXPECT_EQ(Pixels(*large), std::vector<uint32_t>(1200, 0x1B1B1B1B));
}

TEST(BlurImageTest, RadiusBelowOneChangesNothing) {
  // The last value is the smallest int, for which 2 * radius + 1 would overflow, so the radius has
  // to be rejected before it is used. It is written as a difference because 2147483648 does not
  // fit an int.
  for (int radius : {0, -3, -2147483647 - 1}) {
    DibPtr bitmap = FromBytes(5, 4, blurtest::RandomPicture(5, 4, 3));
    const std::vector<unsigned char> before = RowBytes(*bitmap);
    const CCA_Dib* original = bitmap.get();
    bitmap = Blurred(std::move(bitmap), radius);
    EXPECT_EQ(bitmap.get(), original);
    EXPECT_EQ(RowBytes(*bitmap), before) << radius;
  }
  CCA_Dib* none = nullptr;
  // The argument must be a variable, since BlurImage takes a reference to the pointer.
  varnel::BlurImage(none, 3);
  EXPECT_EQ(none, nullptr);
}

TEST(BlurImageTest, InPlaceAndEqualToTheRule) {
  struct Case {
    int width, height, radius;
  };
  // The last ones have a radius larger than the picture.
  const Case cases[] = {{23, 19, 1}, {23, 19, 4}, {8, 300, 7}, {3, 2, 5}, {1, 1, 9}, {6, 7, 30}};
  // Raised for each case, so the pictures come from different seeds but are the same on every run.
  uint32_t seed = 40;
  for (const Case& c : cases) {
    std::vector<unsigned char> expected = blurtest::RandomPicture(c.width, c.height, seed++);
    // Built while expected still holds the unblurred input; the reference then overwrites expected
    // in place.
    DibPtr bitmap = FromBytes(c.width, c.height, expected);
    const CCA_Dib* original = bitmap.get();
    blurtest::ReferenceBlur(expected.data(), c.width, c.height, c.radius);
    bitmap = Blurred(std::move(bitmap), c.radius);
    EXPECT_EQ(bitmap.get(), original);
    EXPECT_TRUE(RowBytes(*bitmap) == expected) << c.width << "x" << c.height << " r" << c.radius;
  }
}

// Alpha is blurred like colour: a picture opaque in its middle gets a soft,
// partly transparent edge.
TEST(BlurImageTest, AlphaEdgeSoftens) {
  // Colour is white everywhere, inside and outside the opaque 3 by 3 block, so only alpha differs
  // between pixels.
  std::vector<uint32_t> pixels(7 * 7, 0x00FFFFFF);
  for (int y = 2; y < 5; ++y) {
    for (int x = 2; x < 5; ++x) pixels[y * 7 + x] = 0xFFFFFFFF;
  }
  DibPtr bitmap = Blurred(MakeArgb(7, 7, pixels), 1);
  // Alpha is the top byte. At (1, 1) one sample of nine is opaque, 255 / 9 = 28.3, and at (2, 2)
  // four are, 1020 / 9 = 113.3; both are truncated.
  const auto alpha = [&](int x, int y) { return bitmap->GetPixel(CCA_Point(x, y)) >> 24; };
  EXPECT_EQ(alpha(3, 3), 255u);
  EXPECT_EQ(alpha(0, 0), 0u);
  EXPECT_EQ(alpha(1, 1), 28u);   // one of nine samples opaque
  EXPECT_EQ(alpha(2, 1), 56u);   // two of nine
  EXPECT_EQ(alpha(3, 1), 85u);   // three of nine
  EXPECT_EQ(alpha(2, 2), 113u);  // four of nine
}

// Other layouts are not read as 32-bit rows: their format-7 conversion is
// blurred and replaces them.
TEST(BlurImageTest, OtherFormatsAreBlurredAsAFormat7Conversion) {
  for (CA_DibFormat format : {CA_DIB_RGB24, CA_DIB_RGB565, CA_DIB_INDEXED8}) {
    SCOPED_TRACE(format);
    DibPtr bitmap(CCA_Dib::Create(9, 7, format));
    ASSERT_TRUE(bitmap);
    if (format == CA_DIB_INDEXED8) {
      ASSERT_TRUE(bitmap->SetPaletteSize(3));
      bitmap->SetPaletteEntry(0, 0x00000000);
      bitmap->SetPaletteEntry(1, 0xFFFF0000);
      bitmap->SetPaletteEntry(2, 0x800000FF);
    }
    const uint32_t colours[] = {0xFF000000, 0xFFFF0000, 0x800000FF, 0xFFFFFFFF};
    for (int y = 0; y < 7; ++y) {
      // A step right adds 3 to the index and a step down adds 1, modulo 4, so neighbours always
      // ask for different colours and the blur has something to mix.
      for (int x = 0; x < 9; ++x) bitmap->SetPixel(CCA_Point(x, y), colours[(x * 3 + y) % 4]);
    }
    // The expected bytes are taken from a separate conversion made first, because the blur
    // replaces the source bitmap.
    DibPtr converted(bitmap->CloneConvert(CA_DIB_ARGB32));
    ASSERT_TRUE(converted);
    std::vector<unsigned char> expected = RowBytes(*converted);
    blurtest::ReferenceBlur(expected.data(), 9, 7, 2);

    const CCA_Dib* original = bitmap.get();
    bitmap = Blurred(std::move(bitmap), 2);
    ASSERT_NE(bitmap.get(), original);
    EXPECT_EQ(bitmap->GetFormat(), CA_DIB_ARGB32);
    EXPECT_TRUE(RowBytes(*bitmap) == expected);
  }
}

TEST(BlurImageTest, FailedConversionLeavesTheBitmap) {
  DibPtr bitmap = MakeFilled(6, 6, CA_DIB_RGB24, 0xFF336699);
  ASSERT_TRUE(bitmap);
  const std::vector<unsigned char> before = RowBytes(*bitmap);
  const CCA_Dib* original = bitmap.get();
  // Allocation failure is switched on only round the blur, after the bitmap exists, and switched
  // off before an assertion that could leave the test early and carry the setting into later
  // tests.
  CA_SetAllocationFailAfter(0);
  bitmap = Blurred(std::move(bitmap), 2);
  CA_SetAllocationFailAfter(-1);
  ASSERT_EQ(bitmap.get(), original);
  EXPECT_EQ(bitmap->GetFormat(), CA_DIB_RGB24);
  EXPECT_EQ(RowBytes(*bitmap), before);
}

}  // namespace
