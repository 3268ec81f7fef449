// Stamp text on the real raster device: the ink lands where the layout
// rules put it, in the stamp's colour, round glyphs with their tops outward.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/cca_dib.h"
#include "platform/ica_device.h"
#include "stamp/stamp_on_page.h"
#include "stamp_fixture.h"
#include "varnel/varnel.h"

namespace varnel {
namespace {

using stamptest::Param;

const uint32_t kWhite = 0xFFFFFFFFu;

struct DeviceDeleter {
  void operator()(ICA_Device* device) const { delete device; }
};
struct DibDeleter {
  void operator()(CCA_Dib* dib) const { delete dib; }
};
using DevicePtr = std::unique_ptr<ICA_Device, DeviceDeleter>;
using DibPtr = std::unique_ptr<CCA_Dib, DibDeleter>;

// Pixels of a window that the ink covers fully (solid) or at all (any), with
// the centroid and bounds of the solid ones.
struct Ink {
  long solid = 0;
  long any = 0;
  double cx = 0, cy = 0;
  int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
};

// Ink of colour `ink` (opaque) over a white background.
Ink Measure(const CCA_Dib& dib, uint32_t ink, int x0, int y0, int x1, int y1) {
  Ink result;
  for (int y = std::max(y0, 0); y < std::min(y1, dib.GetHeight()); ++y) {
    for (int x = std::max(x0, 0); x < std::min(x1, dib.GetWidth()); ++x) {
      const uint32_t pixel = dib.GetPixel(CCA_Point(x, y));
      if (pixel != kWhite) ++result.any;
      if (pixel != ink) continue;
      ++result.solid;
      result.cx += x + 0.5;
      result.cy += y + 0.5;
      result.minX = std::min(result.minX, x);
      result.minY = std::min(result.minY, y);
      result.maxX = std::max(result.maxX, x);
      result.maxY = std::max(result.maxY, y);
    }
  }
  if (result.solid) {
    result.cx /= result.solid;
    result.cy /= result.solid;
  }
  return result;
}

class StampRasterTest : public stamptest::StampTest {
 protected:
  DevicePtr NewDevice(int width, int height) {
    return DevicePtr(CA_CreateRasterDevice(width, height, CA_DIB_ARGB32, kWhite, nullptr));
  }
  DibPtr Take(ICA_Device& device) { return DibPtr(device.TakeBitmap()); }
};

// Ten full-width glyphs at 80 % of 200 px: size 16, one baseline from x 20
// to 180 at y 80 (left, bottom, offsets 20 and -20). Each glyph's ink runs
// from 0.1 to 0.9 em along and from 0.8 em above to 0.1 em below the line.
TEST_F(StampRasterTest, StraightLineCoversItsWidth) {
  DevicePtr device = NewDevice(200, 100);
  ASSERT_NE(device, nullptr);
  RenderSealParam::TextParam param = Param(stamptest::kTenCjk);
  param.offsetX = 20;
  param.offsetY = -20;
  param.color = 0xFF0000FFu;
  ASSERT_TRUE(AddStampOnDevice(device.get(), param));
  DibPtr dib = Take(*device);
  ASSERT_NE(dib, nullptr);
  const Ink all = Measure(*dib, 0xFF0000FFu, 0, 0, 200, 100);
  ASSERT_GT(all.solid, 0);
  EXPECT_NEAR(all.minX, 21.6, 1.0);
  EXPECT_NEAR(all.maxX + 1, 178.4, 1.0);
  EXPECT_NEAR(all.minY, 67.2, 1.0);
  EXPECT_NEAR(all.maxY + 1, 81.6, 1.0);
  // Nothing outside the glyphs' boxes.
  EXPECT_EQ(Measure(*dib, 0xFF0000FFu, 0, 0, 200, 66).any, 0);
  EXPECT_EQ(Measure(*dib, 0xFF0000FFu, 0, 83, 200, 100).any, 0);
  EXPECT_EQ(Measure(*dib, 0xFF0000FFu, 0, 0, 20, 100).any, 0);
  EXPECT_EQ(Measure(*dib, 0xFF0000FFu, 181, 0, 200, 100).any, 0);
  // Ten separate glyphs: the gap between the first two stays paper.
  EXPECT_EQ(Measure(*dib, 0xFF0000FFu, 35, 60, 37, 90).any, 0);
}

// Turned by 90 degrees about the baseline origin (50, 26): the line runs
// down the device, and the glyph tops (text-space -y) face +x.
TEST_F(StampRasterTest, RotatedLineRunsDownward) {
  DevicePtr device = NewDevice(100, 200);
  ASSERT_NE(device, nullptr);
  RenderSealParam::TextParam param = Param(stamptest::kFourCjk);
  param.verticalAlign = 0;  // baseline maxH (16) below offsetY
  param.offsetX = 50;
  param.offsetY = 10;
  param.angle = 90;
  param.color = 0xFF008000u;
  ASSERT_TRUE(AddStampOnDevice(device.get(), param));
  DibPtr dib = Take(*device);
  ASSERT_NE(dib, nullptr);
  const Ink all = Measure(*dib, 0xFF008000u, 0, 0, 100, 200);
  ASSERT_GT(all.solid, 0);
  // Along the line: 26 + 2 .. 26 + 78; across: 50 - 2 .. 50 + 16.
  EXPECT_NEAR(all.minY, 28, 1.0);
  EXPECT_NEAR(all.maxY + 1, 104, 1.0);
  EXPECT_NEAR(all.minX, 48, 1.0);
  EXPECT_NEAR(all.maxX + 1, 66, 1.0);
}

// Four glyphs round a 200 px device, offsets 20, size 20: the ellipse is a
// circle of radius 80 - 13.33 round (100, 100). Each glyph's ink is centred
// 0.35 em outward of its point: tops outward.
TEST_F(StampRasterTest, RoundGlyphsFaceOutward) {
  DevicePtr device = NewDevice(200, 200);
  ASSERT_NE(device, nullptr);
  RenderSealParam::TextParam param = Param(stamptest::kFourCjk);
  param.layout = 1;
  param.fontSize = 20;
  param.offsetX = 20;
  param.offsetY = 20;
  param.color = 0xFFFF0000u;
  ASSERT_TRUE(AddStampOnDevice(device.get(), param));
  DibPtr dib = Take(*device);
  ASSERT_NE(dib, nullptr);
  const double r = 80.0 - 40.0 / 3.0;
  struct Glyph {
    const char* where;
    double ux, uy;  // outward unit vector
  };
  const Glyph glyphs[] = {{"left", -1, 0}, {"top", 0, -1}, {"right", 1, 0}, {"bottom", 0, 1}};
  for (const Glyph& g : glyphs) {
    const double px = 100 + g.ux * r, py = 100 + g.uy * r;
    const Ink ink = Measure(*dib, 0xFFFF0000u, int(px) - 20, int(py) - 20, int(px) + 20,
                            int(py) + 20);
    ASSERT_GT(ink.solid, 100) << g.where;
    EXPECT_NEAR(ink.cx, px + 7 * g.ux, 1.0) << g.where;
    EXPECT_NEAR(ink.cy, py + 7 * g.uy, 1.0) << g.where;
    // Paper 5 px inward of the point, solid ink 8 px outward.
    EXPECT_EQ(dib->GetPixel(CCA_Point(int(px - 5 * g.ux), int(py - 5 * g.uy))), kWhite) << g.where;
    EXPECT_EQ(dib->GetPixel(CCA_Point(int(px + 8 * g.ux), int(py + 8 * g.uy))), 0xFFFF0000u)
        << g.where;
  }
  // The centre of the seal stays paper.
  EXPECT_EQ(Measure(*dib, 0xFFFF0000u, 60, 60, 140, 140).any, 0);
}

// Page text through a page matrix of 4 px per mm: "中国" at 36 pt
// (12.7 mm) hangs from the top of the box (5, 5)-(45, 45) mm.
TEST_F(StampRasterTest, PageTextThroughThePageMatrix) {
  DevicePtr device = NewDevice(200, 200);
  ASSERT_NE(device, nullptr);
  RenderSealParam::TextParam param = Param(u"中国");
  param.fontSize = 36;
  param.verticalAlign = 0;
  param.color = 0xFF0000FFu;
  AddStampOnPage(device.get(), CCA_GRect(5, 5, 45, 45), CCA_Matrix(4, 0, 0, 4, 0, 0), param);
  DibPtr dib = Take(*device);
  ASSERT_NE(dib, nullptr);
  const Ink all = Measure(*dib, 0xFF0000FFu, 0, 0, 200, 200);
  ASSERT_GT(all.solid, 0);
  const double size = 12.7;
  const double baseline = 5 + 0.8 * size;
  EXPECT_NEAR(all.minX, 4 * (5 + 0.1 * size), 1.0);
  EXPECT_NEAR(all.maxX + 1, 4 * (5 + 1.9 * size), 1.0);
  EXPECT_NEAR(all.minY, 4 * (baseline - 0.8 * size), 1.0);
  EXPECT_NEAR(all.maxY + 1, 4 * (baseline + 0.1 * size), 1.0);
}

// Round page text through the same page matrix: four glyphs round the box
// (5, 5)-(45, 45) mm at 36 pt, each inked 0.35 em outward of its point.
TEST_F(StampRasterTest, RoundPageTextFacesOutward) {
  DevicePtr device = NewDevice(200, 200);
  ASSERT_NE(device, nullptr);
  RenderSealParam::TextParam param = Param(stamptest::kFourCjk);
  param.fontSize = 36;
  param.layout = 1;
  param.color = 0xFFFF0000u;
  AddStampOnPage(device.get(), CCA_GRect(5, 5, 45, 45), CCA_Matrix(4, 0, 0, 4, 0, 0), param);
  DibPtr dib = Take(*device);
  ASSERT_NE(dib, nullptr);
  const double size = 12.7;
  const double radius = 20 - 2 * size / 3;  // mm
  struct Glyph {
    const char* where;
    double ux, uy;
  };
  const Glyph glyphs[] = {{"left", -1, 0}, {"top", 0, -1}, {"right", 1, 0}, {"bottom", 0, 1}};
  for (const Glyph& g : glyphs) {
    const double px = 4 * (25 + g.ux * radius), py = 4 * (25 + g.uy * radius);
    const Ink ink = Measure(*dib, 0xFFFF0000u, int(px) - 40, int(py) - 40, int(px) + 40,
                            int(py) + 40);
    ASSERT_GT(ink.solid, 100) << g.where;
    EXPECT_NEAR(ink.cx, px + 4 * 0.35 * size * g.ux, 1.5) << g.where;
    EXPECT_NEAR(ink.cy, py + 4 * 0.35 * size * g.uy, 1.5) << g.where;
  }
}

}  // namespace
}  // namespace varnel
