/*
 * Checks filling and stroking of paths on a raster device: geometry through the matrix, fill
 * rules, pen width, caps, dashes, and the line between refused and empty input. Where an exact
 * match is asked for, shapes have their edges on whole pixels; the circle is checked at sample
 * points and by its bounds instead. Values that are not finite and negative widths or dashes make
 * a call return false, while empty paths and flattening matrices return true and draw nothing.
 */
#include <gtest/gtest.h>

#include <limits>

#include "device_images.h"
#include "platform/cca_path.h"

namespace {

using devicetest::At;
using devicetest::DevicePtr;
using devicetest::DibPtr;

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlack = 0xFF000000u;

// An open path of one segment, so strokes of it have two ends to cap and no joins.
CCA_Path Line(float x0, float y0, float x1, float y1) {
  CCA_Path path;
  path.MoveTo(x0, y0);
  path.LineTo(x1, y1);
  return path;
}

// The four cases arrive at the same pixels. In the last, x' = 0 * x - 1 * y + 40 and y' = 1 * x +
// 0 * y + 20, so x 0 to 10 becomes y 20 to 30, and y 0 to 30 becomes x 40 down to 10.
TEST(DeviceFillPath, FillsThroughTheMatrix) {
  struct Case {
    const char* name;
    CCA_Path path;
    CCA_Matrix matrix;
    CCA_Rect expected;
  };
  const Case cases[] = {
      {"device rectangle", devicetest::RectPath(10, 20, 30, 10), CCA_Matrix(),
       CCA_Rect(10, 20, 40, 30)},
      {"millimetres at 10 px/mm", devicetest::RectPath(1, 2, 3, 1), CCA_Matrix(10, 0, 0, 10, 0, 0),
       CCA_Rect(10, 20, 40, 30)},
      {"moved", devicetest::RectPath(0, 0, 30, 10), CCA_Matrix(1, 0, 0, 1, 10, 20),
       CCA_Rect(10, 20, 40, 30)},
      {"turned 90 degrees", devicetest::RectPath(0, 0, 10, 30), CCA_Matrix(0, 1, -1, 0, 40, 20),
       CCA_Rect(10, 20, 40, 30)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DevicePtr device = devicetest::NewDevice(50, 50, kWhite);
    ASSERT_TRUE(device);
    ASSERT_TRUE(device->FillPath(c.path, c.matrix, kRed, CA_FILL_NONZERO));
    DibPtr result = devicetest::Take(*device);
    DibPtr expected = devicetest::Filled(50, 50, kWhite);
    devicetest::FillRect(*expected, c.expected, kRed);
    EXPECT_TRUE(devicetest::ImagesMatch(*result, *expected, 0, 0));
  }
}

TEST(DeviceFillPath, FillRuleDecidesTheHole) {
  // Two nested squares drawn the same way round: a hole only for even-odd.
  CCA_Path path = devicetest::RectPath(10, 10, 30, 30);
  path.AppendRect(20, 20, 10, 10);
  struct Case {
    CA_FillRule rule;
    uint32_t centre;
  };
  for (const Case& c : {Case{CA_FILL_NONZERO, kRed}, Case{CA_FILL_EVENODD, kWhite}}) {
    SCOPED_TRACE(c.rule);
    DevicePtr device = devicetest::NewDevice(50, 50, kWhite);
    ASSERT_TRUE(device);
    ASSERT_TRUE(device->FillPath(path, CCA_Matrix(), kRed, c.rule));
    DibPtr result = devicetest::Take(*device);
    // (25, 25) lies within both squares and has winding 2: nonzero counts it as inside, even-odd
    // does not. (15, 15) lies within the outer square alone and is filled under both rules.
    EXPECT_EQ(At(*result, 25, 25), c.centre);
    EXPECT_EQ(At(*result, 15, 15), kRed);
    EXPECT_EQ(At(*result, 5, 5), kWhite);
  }
}

TEST(DeviceFillPath, CurvesAndTranslucentColour) {
  // A circle of radius 20 about (25, 25), in translucent blue over white.
  CCA_Path circle;
  circle.MoveTo(45, 25);
  // Two half arcs are needed because an arc that ends at its own start adds no curve.
  circle.ArcTo(20, 20, 0, false, true, 5, 25);
  circle.ArcTo(20, 20, 0, false, true, 45, 25);
  circle.Close();
  DevicePtr device = devicetest::NewDevice(50, 50, kWhite);
  ASSERT_TRUE(device);
  ASSERT_TRUE(device->FillPath(circle, CCA_Matrix(), 0x800000FFu, CA_FILL_NONZERO));
  DibPtr result = devicetest::Take(*device);
  // Alpha 128 of 255 leaves 127 of the white in red and green: 255 * 127 / 255 = 127, or 0x7F.
  EXPECT_LE(devicetest::ChannelDiff(At(*result, 25, 25), 0xFF7F7FFFu), 1);
  EXPECT_LE(devicetest::ChannelDiff(At(*result, 25, 8), 0xFF7F7FFFu), 1);  // inside the rim
  // The pixel's middle (6.5, 6.5) is about 26 from the circle's centre, beyond the radius of 20.
  EXPECT_EQ(At(*result, 6, 6), kWhite);                                    // corner, outside
  devicetest::InkBox ink = devicetest::FindInk(*result, kWhite, 2);
  EXPECT_NEAR(ink.left, 5, 1);
  EXPECT_NEAR(ink.right, 45, 1);
}

// A width of 4 reaches 2 to either side of y = 20, giving rows 18 to 22. Butt caps stop at x 10
// and 40, while square caps add half the width, giving 8 to 42.
TEST(DeviceStrokePath, WidthCapsAndDashes) {
  struct Case {
    const char* name;
    CA_StrokeStyle style;
    CCA_Rect ink;  // what the stroke of a line (10, 20)-(40, 20) covers
  };
  CA_StrokeStyle butt;
  butt.width = 4;
  CA_StrokeStyle square = butt;
  square.cap = CA_CAP_SQUARE;
  CA_StrokeStyle scaled = butt;
  scaled.width = 0.4f;  // under the 10x matrix of its case
  const Case cases[] = {
      {"butt", butt, CCA_Rect(10, 18, 40, 22)},
      {"square", square, CCA_Rect(8, 18, 42, 22)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DevicePtr device = devicetest::NewDevice(50, 50, kWhite);
    ASSERT_TRUE(device);
    ASSERT_TRUE(device->StrokePath(Line(10, 20, 40, 20), CCA_Matrix(), c.style, kBlack));
    DibPtr result = devicetest::Take(*device);
    DibPtr expected = devicetest::Filled(50, 50, kWhite);
    devicetest::FillRect(*expected, c.ink, kBlack);
    EXPECT_TRUE(devicetest::ImagesMatch(*result, *expected, 0, 0));
  }
  {
    SCOPED_TRACE("width scales with the matrix");
    DevicePtr device = devicetest::NewDevice(50, 50, kWhite);
    ASSERT_TRUE(device);
    // The matrix turns width 0.4 into 4 and the line (1, 2)-(4, 2) into (10, 20)-(40, 20), so the
    // pixels of the butt case are expected.
    ASSERT_TRUE(
        device->StrokePath(Line(1, 2, 4, 2), CCA_Matrix(10, 0, 0, 10, 0, 0), scaled, kBlack));
    DibPtr result = devicetest::Take(*device);
    DibPtr expected = devicetest::Filled(50, 50, kWhite);
    devicetest::FillRect(*expected, CCA_Rect(10, 18, 40, 22), kBlack);
    EXPECT_TRUE(devicetest::ImagesMatch(*result, *expected, 0, 0));
  }
  {
    SCOPED_TRACE("dashes 5 on 5 off");
    CA_StrokeStyle dashed = butt;
    dashed.dashes = {5, 5};
    DevicePtr device = devicetest::NewDevice(50, 50, kWhite);
    ASSERT_TRUE(device);
    ASSERT_TRUE(device->StrokePath(Line(10, 20, 40, 20), CCA_Matrix(), dashed, kBlack));
    DibPtr result = devicetest::Take(*device);
    DibPtr expected = devicetest::Filled(50, 50, kWhite);
    // The pattern begins with a dash at the line's start and repeats after 10: dashes at 10, 20
    // and 30, the last gap ending at 40.
    for (int x = 10; x < 40; x += 10)
      devicetest::FillRect(*expected, CCA_Rect(x, 18, x + 5, 22), kBlack);
    EXPECT_TRUE(devicetest::ImagesMatch(*result, *expected, 0, 0));
  }
  {
    // Millions of dashes, nearly all off the device, would only cost time.
    SCOPED_TRACE("dashes too fine for the length are solid");
    CA_StrokeStyle fine = butt;
    fine.dashes = {1, 1};
    DevicePtr device = devicetest::NewDevice(50, 50, kWhite);
    ASSERT_TRUE(device);
    ASSERT_TRUE(device->StrokePath(Line(0, 20, 4e6f, 20), CCA_Matrix(), fine, kBlack));
    DibPtr result = devicetest::Take(*device);
    EXPECT_EQ(At(*result, 10, 20), kBlack);
    // With dashes drawn, x 11 to 12 would be a gap, so black here tells solid from dashed; x 10
    // alone would not.
    EXPECT_EQ(At(*result, 11, 20), kBlack);
  }
  {
    SCOPED_TRACE("all-zero dashes are solid");
    CA_StrokeStyle zeros = butt;
    zeros.dashes = {0, 0};
    DevicePtr device = devicetest::NewDevice(50, 50, kWhite);
    ASSERT_TRUE(device);
    ASSERT_TRUE(device->StrokePath(Line(10, 20, 40, 20), CCA_Matrix(), zeros, kBlack));
    DibPtr result = devicetest::Take(*device);
    EXPECT_EQ(At(*result, 25, 20), kBlack);
  }
}

// Width 0 is the thinnest visible line: one device pixel whatever the
// matrix, where a scaled pen would shrink to nothing.
TEST(DeviceStrokePath, ZeroWidthIsAOnePixelHairline) {
  CA_StrokeStyle hairline;
  hairline.width = 0;
  const CCA_Matrix matrices[] = {CCA_Matrix(), CCA_Matrix(0.01f, 0, 0, 0.01f, 0, 0),
                                 CCA_Matrix(100, 0, 0, 100, 0, 0)};
  // Dividing the points by m.a cancels the scale, so the device sees the same line under the three
  // matrices: at 0.01, x 10 becomes 1000 and then 10 again.
  for (const CCA_Matrix& m : matrices) {
    SCOPED_TRACE(m.a);
    DevicePtr device = devicetest::NewDevice(50, 50, kWhite);
    ASSERT_TRUE(device);
    // Along the middle of pixel row 20, from x 10 to 40.
    ASSERT_TRUE(device->StrokePath(Line(10 / m.a, 20.5f / m.a, 40 / m.a, 20.5f / m.a), m, hairline,
                                   kBlack));
    DibPtr result = devicetest::Take(*device);
    DibPtr expected = devicetest::Filled(50, 50, kWhite);
    devicetest::FillRect(*expected, CCA_Rect(10, 20, 40, 21), kBlack);
    // Leaves room for 1020 channel values being off by 1, but a missing pixel fails on maxDiff.
    EXPECT_TRUE(devicetest::ImagesMatch(*result, *expected, 1, 4 * 255));
  }
}

TEST(DevicePaths, RefuseWhatCannotBeDrawn) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  CA_StrokeStyle good;
  good.width = 2;
  CA_StrokeStyle negativeWidth = good;
  negativeWidth.width = -1;
  CA_StrokeStyle nanWidth = good;
  nanWidth.width = nan;
  CA_StrokeStyle negativeDash = good;
  negativeDash.dashes = {4, -1};
  CA_StrokeStyle infiniteDash = good;
  infiniteDash.dashes = {4, inf};
  CA_StrokeStyle nanOffset = good;
  nanOffset.dashes = {4, 4};
  nanOffset.dashOffset = nan;
  CA_StrokeStyle nanMiter = good;
  // The line tested has no join for the limit to act on, and the style must be refused all the
  // same.
  nanMiter.miterLimit = nan;

  const CCA_Path line = Line(10, 20, 40, 20);
  const CCA_Path nanPoint = Line(10, nan, 40, 20);
  const CCA_Matrix nanMatrix(1, 0, 0, 1, nan, 0);
  for (const CA_StrokeStyle* style :
       {&negativeWidth, &nanWidth, &negativeDash, &infiniteDash, &nanOffset, &nanMiter}) {
    // A new device for each style, apart from the one used after the loop, because the good stroke
    // leaves ink.
    DevicePtr device = devicetest::NewDevice(50, 50, kWhite);
    ASSERT_TRUE(device);
    EXPECT_FALSE(device->StrokePath(line, CCA_Matrix(), *style, kBlack));
    // The refusal leaves the device working.
    EXPECT_TRUE(device->StrokePath(line, CCA_Matrix(), good, kBlack));
  }
  DevicePtr device = devicetest::NewDevice(50, 50, kWhite);
  ASSERT_TRUE(device);
  EXPECT_FALSE(device->StrokePath(nanPoint, CCA_Matrix(), good, kBlack));
  EXPECT_FALSE(device->StrokePath(line, nanMatrix, good, kBlack));
  EXPECT_FALSE(device->FillPath(nanPoint, CCA_Matrix(), kBlack, CA_FILL_NONZERO));
  EXPECT_FALSE(
      device->FillPath(devicetest::RectPath(0, 0, 5, 5), nanMatrix, kBlack, CA_FILL_NONZERO));
  EXPECT_FALSE(device->ClipPath(nanPoint, CCA_Matrix(), CA_FILL_NONZERO));
  EXPECT_FALSE(device->ClipPath(line, nanMatrix, CA_FILL_NONZERO));
  DibPtr result = devicetest::Take(*device);
  // Refused calls must not leave part of their drawing behind either.
  EXPECT_TRUE(devicetest::FindInk(*result, kWhite, 0).empty());
}

// What draws nothing still succeeds: there was nothing to draw.
TEST(DevicePaths, EmptyPathsAndFlatMatricesDrawNothing) {
  CA_StrokeStyle style;
  style.width = 2;
  // Sends every point to (10, 10).
  const CCA_Matrix flat(0, 0, 0, 0, 10, 10);
  DevicePtr device = devicetest::NewDevice(50, 50, kWhite);
  ASSERT_TRUE(device);
  EXPECT_TRUE(device->FillPath(CCA_Path(), CCA_Matrix(), kBlack, CA_FILL_NONZERO));
  EXPECT_TRUE(device->StrokePath(CCA_Path(), CCA_Matrix(), style, kBlack));
  EXPECT_TRUE(device->FillPath(devicetest::RectPath(0, 0, 50, 50), flat, kBlack, CA_FILL_NONZERO));
  EXPECT_TRUE(device->StrokePath(Line(0, 0, 50, 50), flat, style, kBlack));
  // Keeps x but puts y at 25: the line still runs from 0 to 50, but the pen is flattened with it
  // and has no height left to fill.
  EXPECT_TRUE(device->StrokePath(Line(0, 0, 50, 50), CCA_Matrix(1, 0, 0, 0, 0, 25), style, kBlack));
  DibPtr result = devicetest::Take(*device);
  EXPECT_TRUE(devicetest::FindInk(*result, kWhite, 0).empty());
}

}  // namespace
