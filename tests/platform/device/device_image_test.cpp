#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "device_images.h"
#include "platform/cca_path.h"

namespace {

using devicetest::At;
using devicetest::DevicePtr;
using devicetest::DibPtr;

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kBlack = 0xFF000000u;

// A square of `side` device pixels with its top-left corner at (x, y).
CCA_Matrix Square(float x, float y, float side) { return CCA_Matrix(side, 0, 0, side, x, y); }

DibPtr Quadrants() {
  DibPtr dib(CCA_Dib::Create(2, 2, CA_DIB_ARGB32));
  dib->SetPixel(CCA_Point(0, 0), kRed);
  dib->SetPixel(CCA_Point(1, 0), kGreen);
  dib->SetPixel(CCA_Point(0, 1), kBlue);
  dib->SetPixel(CCA_Point(1, 1), kBlack);
  return dib;
}

TEST(DeviceDrawImage, MapsTheUnitSquareTopRowFirst) {
  DibPtr picture = Quadrants();
  struct Case {
    const char* name;
    CCA_Matrix matrix;
    // Device pixels well inside the red, green, blue and black quadrants.
    CCA_Point red, green, blue, black;
  };
  const Case cases[] = {
      {"upright", Square(10, 10, 40), {12, 12}, {47, 12}, {12, 47}, {47, 47}},
      // Turned 90 degrees clockwise: the top row runs down the right side.
      {"turned", CCA_Matrix(0, 40, -40, 0, 50, 10), {47, 12}, {47, 47}, {12, 12}, {12, 47}},
      {"mirrored", CCA_Matrix(-40, 0, 0, 40, 50, 10), {47, 12}, {12, 12}, {47, 47}, {12, 47}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DevicePtr device = devicetest::NewDevice(60, 60, kWhite);
    ASSERT_TRUE(device);
    ASSERT_TRUE(device->DrawImage(picture.get(), c.matrix, 1, CA_BLEND_NORMAL));
    DibPtr result = devicetest::Take(*device);
    EXPECT_EQ(At(*result, c.red.x, c.red.y), kRed);
    EXPECT_EQ(At(*result, c.green.x, c.green.y), kGreen);
    EXPECT_EQ(At(*result, c.blue.x, c.blue.y), kBlue);
    EXPECT_EQ(At(*result, c.black.x, c.black.y), kBlack);
    // Sharp edges on whole pixels: nothing outside the square.
    devicetest::InkBox ink = devicetest::FindInk(*result, kWhite, 0);
    EXPECT_EQ(ink.left, 10);
    EXPECT_EQ(ink.top, 10);
    EXPECT_EQ(ink.right, 50);
    EXPECT_EQ(ink.bottom, 50);
  }
}

// Shrunk ten times, a one-pixel checkerboard averages to grey; a sampling
// that merely picks pixels would give black or white.
TEST(DeviceDrawImage, ShrinksSmoothly) {
  DibPtr checker(CCA_Dib::Create(100, 100, CA_DIB_ARGB32));
  ASSERT_TRUE(checker);
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 100; ++x) checker->SetPixel(CCA_Point(x, y), (x + y) % 2 ? kWhite : kBlack);
  }
  DevicePtr device = devicetest::NewDevice(10, 10, kWhite);
  ASSERT_TRUE(device);
  ASSERT_TRUE(device->DrawImage(checker.get(), Square(0, 0, 10), 1, CA_BLEND_NORMAL));
  DibPtr result = devicetest::Take(*device);
  DibPtr grey = devicetest::Filled(10, 10, 0xFF808080u);
  EXPECT_TRUE(devicetest::ImagesMatch(*result, *grey, 16, 100 * 3 * 8));
}

// Shrinks on each side of the halvings (below 3/4 the picture is halved
// first) of an odd-sized picture, equal and unequal along the axes: the
// square it covers stays exactly the target, and where it is halved, columns
// of black and white one pixel wide average to grey everywhere instead of
// beating.
TEST(DeviceDrawImage, ShrinksToTheTargetAtEveryScale) {
  constexpr int kW = 101;
  constexpr int kH = 77;
  DibPtr picture(CCA_Dib::Create(kW, kH, CA_DIB_ARGB32));
  ASSERT_TRUE(picture);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) picture->SetPixel(CCA_Point(x, y), x % 2 ? kWhite : kBlack);
  }
  struct Case {
    double scaleX;
    double scaleY;
  };
  const Case cases[] = {{0.9, 0.9},   {0.76, 0.76}, {0.74, 0.74}, {0.51, 0.51}, {0.37, 0.37},
                        {0.12, 0.12}, {0.3, 1.2},   {1.5, 0.2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.scaleX << " x " << c.scaleY);
    const int w = int(kW * c.scaleX);
    const int h = int(kH * c.scaleY);
    DevicePtr device = devicetest::NewDevice(w + 8, h + 8, 0xFFFF0000u);
    ASSERT_TRUE(device);
    ASSERT_TRUE(device->DrawImage(picture.get(), CCA_Matrix(float(w), 0, 0, float(h), 4, 4), 1,
                                  CA_BLEND_NORMAL));
    DibPtr result = devicetest::Take(*device);
    devicetest::InkBox ink = devicetest::FindInk(*result, 0xFFFF0000u, 0);
    EXPECT_EQ(ink.left, 4);
    EXPECT_EQ(ink.top, 4);
    EXPECT_EQ(ink.right, 4 + w);
    EXPECT_EQ(ink.bottom, 4 + h);
    double sum = 0;
    for (int y = 5; y < 3 + h; ++y) {
      for (int x = 5; x < 3 + w; ++x) sum += At(*result, x, y) & 0xFF;
    }
    const double mean = sum / (double(w - 2) * (h - 2));
    if (c.scaleX < 0.75) {
      EXPECT_NEAR(mean, 127.5, 3.0);
      // Halved along x: no column is left black or white (but the last,
      // whose odd source column stands for itself).
      for (int x = 5; x < 2 + w; ++x) {
        const int v = int(At(*result, x, 4 + h / 2) & 0xFF);
        EXPECT_NEAR(v, 128, 40) << x;
      }
    }
  }
}

TEST(DeviceDrawImage, AlphaAndBlending) {
  struct Case {
    const char* name;
    uint32_t page;
    uint32_t picture;
    float alpha;
    CA_BlendMode blend;
    uint32_t expected;
  };
  const Case cases[] = {
      {"half alpha", kWhite, kRed, 0.5f, CA_BLEND_NORMAL, 0xFFFF7F7Fu},
      {"alpha above 1 is 1", kWhite, kRed, 3, CA_BLEND_NORMAL, kRed},
      {"normal white hides the page", kRed, kWhite, 1, CA_BLEND_NORMAL, kWhite},
      // A seal's white background never hides the page under it.
      {"multiply white over red page", kRed, kWhite, 1, CA_BLEND_MULTIPLY, kRed},
      {"multiply red ink over white", kWhite, kRed, 1, CA_BLEND_MULTIPLY, kRed},
      {"multiply red over blue", kBlue, kRed, 1, CA_BLEND_MULTIPLY, kBlack},
      {"multiply grey over grey", 0xFF808080u, 0xFF808080u, 1, CA_BLEND_MULTIPLY, 0xFF404040u},
      {"multiply half alpha", kBlue, kRed, 0.5f, CA_BLEND_MULTIPLY, 0xFF00007Fu},
      {"multiply on a blank area is normal", 0x00FFFFFFu, kRed, 1, CA_BLEND_MULTIPLY, kRed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DevicePtr device = devicetest::NewDevice(20, 20, c.page);
    ASSERT_TRUE(device);
    DibPtr picture = devicetest::Filled(4, 4, c.picture);
    ASSERT_TRUE(device->DrawImage(picture.get(), Square(5, 5, 10), c.alpha, c.blend));
    DibPtr result = devicetest::Take(*device);
    EXPECT_LE(devicetest::ChannelDiff(At(*result, 10, 10), c.expected), 1)
        << std::hex << At(*result, 10, 10);
    EXPECT_EQ(At(*result, 2, 2), c.page == 0x00FFFFFFu ? 0x00FFFFFFu : c.page);
  }
}

// Opacity is exact whatever resampling the scale picks (drawn 1:1, sampled,
// halved first, enlarged): over white, every pixel drawn at opacity a is
// 255 - a (255 - v), v being the pixel drawn opaque, to one level for each
// of the two roundings (v's and the draw's). Measured
// against the source instead, a picture shrunk by sampling keeps more
// contrast than an area average of it, which a least-squares fit of the
// opacity reads as a few hundredths too much.
TEST(DeviceDrawImage, OpacityIsExactAtEveryScale) {
  constexpr int kW = 101;
  constexpr int kH = 77;
  DibPtr picture(CCA_Dib::Create(kW, kH, CA_DIB_ARGB32));
  ASSERT_TRUE(picture);
  uint32_t seed = 12345;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      seed = seed * 1103515245u + 12345u;
      const uint32_t grey = (seed >> 16) & 0xFF;
      const uint32_t alpha = (x + y) % 3 ? 0xFFu : (seed >> 8) & 0xFF;
      picture->SetPixel(CCA_Point(x, y), (alpha << 24) | (grey << 16) | (grey << 8) | grey);
    }
  }
  const double scales[] = {1, 0.9, 0.76, 0.74, 0.51, 0.12, 1.5, 3};
  const int opacities[] = {1, 64, 128, 135, 200, 254};
  for (CA_BlendMode blend : {CA_BLEND_NORMAL, CA_BLEND_MULTIPLY}) {
    for (double scale : scales) {
      const float w = float(kW * scale);
      const float h = float(kH * scale);
      const CCA_Matrix placed(w, 0, 0, h, 3, 3);
      DevicePtr opaque = devicetest::NewDevice(int(w) + 6, int(h) + 6, kWhite);
      ASSERT_TRUE(opaque);
      ASSERT_TRUE(opaque->DrawImage(picture.get(), placed, 1, blend));
      DibPtr full = devicetest::Take(*opaque);
      for (int opacity : opacities) {
        SCOPED_TRACE(testing::Message() << "blend " << blend << ", scale " << scale
                                        << ", opacity " << opacity);
        const double a = opacity / 255.0;
        DevicePtr device = devicetest::NewDevice(int(w) + 6, int(h) + 6, kWhite);
        ASSERT_TRUE(device);
        ASSERT_TRUE(device->DrawImage(picture.get(), placed, float(a), blend));
        DibPtr result = devicetest::Take(*device);
        int worst = 0;
        for (int y = 0; y < result->GetHeight(); ++y) {
          for (int x = 0; x < result->GetWidth(); ++x) {
            const uint32_t v = At(*full, x, y);
            const uint32_t got = At(*result, x, y);
            for (int shift = 0; shift < 24; shift += 8) {
              const double want = 255 - a * (255 - double((v >> shift) & 0xFF));
              const int d = int(std::lround(std::fabs(double((got >> shift) & 0xFF) - want)));
              if (d > worst) worst = d;
            }
          }
        }
        EXPECT_LE(worst, 2);
      }
    }
  }
}

TEST(DeviceDrawImage, RefusalsAndNothingToDraw) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  DibPtr picture = devicetest::Filled(2, 2, kRed);
  DevicePtr device = devicetest::NewDevice(20, 20, kWhite);
  ASSERT_TRUE(device);
  EXPECT_FALSE(device->DrawImage(nullptr, Square(0, 0, 10), 1, CA_BLEND_NORMAL));
  EXPECT_FALSE(device->DrawImage(picture.get(), Square(0, 0, 10), nan, CA_BLEND_NORMAL));
  EXPECT_FALSE(device->DrawImage(picture.get(), Square(nan, 0, 10), 1, CA_BLEND_NORMAL));
  EXPECT_FALSE(device->DrawImage(picture.get(), Square(0, 0, 10), 1, static_cast<CA_BlendMode>(7)));
  EXPECT_TRUE(device->DrawImage(picture.get(), Square(0, 0, 10), 0, CA_BLEND_NORMAL));
  EXPECT_TRUE(device->DrawImage(picture.get(), CCA_Matrix(10, 0, 10, 0, 0, 0), 1,
                                CA_BLEND_NORMAL));  // flat
  DibPtr result = devicetest::Take(*device);
  EXPECT_TRUE(devicetest::FindInk(*result, kWhite, 0).empty());
}

// Two half-transparent red squares overlap: drawn one by one the overlap is
// darker; drawn in a group composited at half alpha, it is one even tint.
TEST(DeviceGroup, CompositesTheGroupAtOnce) {
  struct Case {
    bool grouped;
    uint32_t overlap;
  };
  for (const Case& c : {Case{false, 0xFFFF3F3Fu}, Case{true, 0xFFFF7F7Fu}}) {
    SCOPED_TRACE(c.grouped ? "grouped" : "one by one");
    DevicePtr device = devicetest::NewDevice(30, 30, kWhite);
    ASSERT_TRUE(device);
    const uint32_t color = c.grouped ? kRed : 0x80FF0000u;
    if (c.grouped) {
      ASSERT_TRUE(device->BeginGroup());
    }
    ASSERT_TRUE(
        device->FillPath(devicetest::RectPath(0, 0, 20, 20), CCA_Matrix(), color, CA_FILL_NONZERO));
    ASSERT_TRUE(device->FillPath(devicetest::RectPath(10, 10, 20, 20), CCA_Matrix(), color,
                                 CA_FILL_NONZERO));
    if (c.grouped) {
      ASSERT_TRUE(device->EndGroup(0.5f));
    }
    DibPtr result = devicetest::Take(*device);
    EXPECT_LE(devicetest::ChannelDiff(At(*result, 5, 5), 0xFFFF7F7Fu), 1);
    EXPECT_LE(devicetest::ChannelDiff(At(*result, 15, 15), c.overlap), 2)
        << std::hex << At(*result, 15, 15);
    EXPECT_EQ(At(*result, 25, 5), kWhite);
  }
}

TEST(DeviceGroup, NestsUpToTheLimitAndPairs) {
  DevicePtr device = devicetest::NewDevice(10, 10, kWhite);
  ASSERT_TRUE(device);
  EXPECT_FALSE(device->EndGroup(1));
  int opened = 0;
  while (opened < 100 && device->BeginGroup()) ++opened;
  EXPECT_GE(opened, 8);
  EXPECT_LT(opened, 100);
  ASSERT_TRUE(
      device->FillPath(devicetest::RectPath(0, 0, 5, 5), CCA_Matrix(), kRed, CA_FILL_NONZERO));
  for (int i = 0; i < opened; ++i) EXPECT_TRUE(device->EndGroup(1)) << i;
  EXPECT_FALSE(device->EndGroup(1));
  DibPtr result = devicetest::Take(*device);
  EXPECT_EQ(At(*result, 2, 2), kRed);
  EXPECT_EQ(At(*result, 7, 7), kWhite);
}

// A group keeps its own state: what is clipped or saved inside ends with
// it, and a restore cannot reach out of it.
TEST(DeviceGroup, StateInsideEndsWithTheGroup) {
  DevicePtr device = devicetest::NewDevice(40, 40, kWhite);
  ASSERT_TRUE(device);
  device->SaveState();
  ASSERT_TRUE(device->ClipRect(CCA_GRect(0, 0, 20, 40)));
  ASSERT_TRUE(device->BeginGroup());
  device->RestoreState();  // belongs outside the group: ignored
  device->SaveState();     // left open: EndGroup restores it
  ASSERT_TRUE(device->ClipRect(CCA_GRect(0, 0, 40, 10)));
  ASSERT_TRUE(
      device->FillPath(devicetest::RectPath(0, 0, 40, 40), CCA_Matrix(), kRed, CA_FILL_NONZERO));
  ASSERT_TRUE(device->EndGroup(1));
  ASSERT_TRUE(
      device->FillPath(devicetest::RectPath(0, 30, 40, 10), CCA_Matrix(), kBlue, CA_FILL_NONZERO));
  device->RestoreState();
  ASSERT_TRUE(
      device->FillPath(devicetest::RectPath(30, 0, 10, 5), CCA_Matrix(), kGreen, CA_FILL_NONZERO));
  DibPtr result = devicetest::Take(*device);
  DibPtr expected = devicetest::Filled(40, 40, kWhite);
  devicetest::FillRect(*expected, CCA_Rect(0, 0, 20, 10), kRed);
  devicetest::FillRect(*expected, CCA_Rect(0, 30, 20, 40), kBlue);
  devicetest::FillRect(*expected, CCA_Rect(30, 0, 40, 5), kGreen);
  EXPECT_TRUE(devicetest::ImagesMatch(*result, *expected, 0, 0));
}

TEST(DeviceGroup, BadAlphaClosesTheGroupUnseenAndOpenGroupsAreDroppedOnTake) {
  DevicePtr device = devicetest::NewDevice(20, 20, kWhite);
  ASSERT_TRUE(device);
  ASSERT_TRUE(device->BeginGroup());
  ASSERT_TRUE(
      device->FillPath(devicetest::RectPath(0, 0, 5, 5), CCA_Matrix(), kRed, CA_FILL_NONZERO));
  EXPECT_FALSE(device->EndGroup(std::numeric_limits<float>::quiet_NaN()));
  ASSERT_TRUE(
      device->FillPath(devicetest::RectPath(10, 10, 5, 5), CCA_Matrix(), kBlue, CA_FILL_NONZERO));
  ASSERT_TRUE(device->BeginGroup());
  ASSERT_TRUE(
      device->FillPath(devicetest::RectPath(0, 10, 5, 5), CCA_Matrix(), kGreen, CA_FILL_NONZERO));
  DibPtr result = devicetest::Take(*device);
  DibPtr expected = devicetest::Filled(20, 20, kWhite);
  devicetest::FillRect(*expected, CCA_Rect(10, 10, 15, 15), kBlue);
  EXPECT_TRUE(devicetest::ImagesMatch(*result, *expected, 0, 0));
}

}  // namespace
