/*
 * Checks how clips limit drawing on a device and how saved states bring the earlier clip back. A
 * typical test saves the state, sets a clip, fills the whole 40x40 device through FillAll so that
 * the clip alone shapes the result, then restores and draws again outside the old clip. Image
 * comparisons allow no difference, which works because the visible edges lie on whole pixels.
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

// Covers the whole device, so what stays white was cut off by the clip.
bool FillAll(ICA_Device& device, uint32_t color = kRed) {
  return device.FillPath(devicetest::RectPath(0, 0, 40, 40), CCA_Matrix(), color, CA_FILL_NONZERO);
}

TEST(DeviceClip, RectRestrictsDrawingAndRestoreLiftsIt) {
  DevicePtr device = devicetest::NewDevice(40, 40, kWhite);
  ASSERT_TRUE(device);
  device->SaveState();
  ASSERT_TRUE(device->ClipRect(CCA_GRect(10, 10, 20, 30)));
  // What remains is x from max(10, 15) = 15 to min(20, 40) = 20 and y from max(10, 0) = 10 to
  // min(30, 40) = 30.
  ASSERT_TRUE(device->ClipRect(CCA_GRect(15, 0, 40, 40)));  // clips intersect
  ASSERT_TRUE(FillAll(*device));
  device->RestoreState();
  // Lies outside the intersection, so it shows only if the restore lifted the clips.
  ASSERT_TRUE(device->FillPath(devicetest::RectPath(30, 30, 10, 10), CCA_Matrix(), 0xFF0000FFu,
                               CA_FILL_NONZERO));
  DibPtr result = devicetest::Take(*device);
  DibPtr expected = devicetest::Filled(40, 40, kWhite);
  devicetest::FillRect(*expected, CCA_Rect(15, 10, 20, 30), kRed);
  devicetest::FillRect(*expected, CCA_Rect(30, 30, 40, 40), 0xFF0000FFu);
  EXPECT_TRUE(devicetest::ImagesMatch(*result, *expected, 0, 0));
}

TEST(DeviceClip, ScopedSaverAndBitmapsHonourTheClip) {
  DevicePtr device = devicetest::NewDevice(40, 40, kWhite);
  ASSERT_TRUE(device);
  DibPtr red = devicetest::Filled(40, 40, kRed);
  {
    // Restores the state at the closing brace, before blue is drawn at x 30, beyond the clip's
    // right edge of 20.
    CCA_DeviceStateSaver saver(device.get());
    ASSERT_TRUE(device->ClipRect(CCA_GRect(0, 0, 20, 40)));
    ASSERT_TRUE(device->DrawBitmap(red.get(), 0, 0));
  }
  DibPtr blue = devicetest::Filled(10, 10, 0xFF0000FFu);
  ASSERT_TRUE(device->DrawBitmap(blue.get(), 30, 0));
  DibPtr result = devicetest::Take(*device);
  DibPtr expected = devicetest::Filled(40, 40, kWhite);
  devicetest::FillRect(*expected, CCA_Rect(0, 0, 20, 40), kRed);
  devicetest::FillRect(*expected, CCA_Rect(30, 0, 40, 10), 0xFF0000FFu);
  EXPECT_TRUE(devicetest::ImagesMatch(*result, *expected, 0, 0));
}

TEST(DeviceClip, PathClipsByItsRuleThroughTheMatrix) {
  // A 3x3 mm square with a 1 mm hole, at 10 px/mm: the hole stays white
  // only under even-odd.
  CCA_Path path = devicetest::RectPath(1, 1, 2, 2);
  path.AppendRect(1.5f, 1.5f, 1, 1);
  for (CA_FillRule rule : {CA_FILL_NONZERO, CA_FILL_EVENODD}) {
    SCOPED_TRACE(rule);
    DevicePtr device = devicetest::NewDevice(40, 40, kWhite);
    ASSERT_TRUE(device);
    // The matrix scales the path before it clips: 1 to 3 becomes pixels 10 to 30, and the inner
    // 1.5 to 2.5 becomes 15 to 25. Both rectangles run the same way round, so the inner area has
    // winding 2, which is inside for nonzero but outside for even-odd.
    ASSERT_TRUE(device->ClipPath(path, CCA_Matrix(10, 0, 0, 10, 0, 0), rule));
    ASSERT_TRUE(FillAll(*device));
    DibPtr result = devicetest::Take(*device);
    DibPtr expected = devicetest::Filled(40, 40, kWhite);
    devicetest::FillRect(*expected, CCA_Rect(10, 10, 30, 30), kRed);
    if (rule == CA_FILL_EVENODD) devicetest::FillRect(*expected, CCA_Rect(15, 15, 25, 25), kWhite);
    EXPECT_TRUE(devicetest::ImagesMatch(*result, *expected, 0, 0));
  }
}

// An empty clip is a success that leaves nothing visible, not a refusal and not the absence of a
// clip.
TEST(DeviceClip, EmptyClipsHideEverything) {
  struct Case {
    const char* name;
    bool path;
    CCA_GRect rect;
  };
  const Case cases[] = {
      {"empty path", true, {}},
      {"rectangle of no area", false, CCA_GRect(10, 10, 10, 30)},
      {"rectangle off the device", false, CCA_GRect(100, 100, 200, 200)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DevicePtr device = devicetest::NewDevice(40, 40, kWhite);
    ASSERT_TRUE(device);
    device->SaveState();
    ASSERT_TRUE(c.path ? device->ClipPath(CCA_Path(), CCA_Matrix(), CA_FILL_NONZERO)
                       : device->ClipRect(c.rect));
    ASSERT_TRUE(FillAll(*device));
    device->RestoreState();
    // One pixel drawn after the restore shows that the device still works and that the empty clip
    // is gone.
    ASSERT_TRUE(
        device->FillPath(devicetest::RectPath(0, 0, 1, 1), CCA_Matrix(), kRed, CA_FILL_NONZERO));
    DibPtr result = devicetest::Take(*device);
    DibPtr expected = devicetest::Filled(40, 40, kWhite);
    expected->SetPixel(CCA_Point(0, 0), kRed);
    EXPECT_TRUE(devicetest::ImagesMatch(*result, *expected, 0, 0));
  }
}

TEST(DeviceClip, RefusesNonFiniteRectangles) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  DevicePtr device = devicetest::NewDevice(40, 40, kWhite);
  ASSERT_TRUE(device);
  EXPECT_FALSE(device->ClipRect(CCA_GRect(nan, 0, 10, 10)));
  EXPECT_FALSE(device->ClipRect(CCA_GRect(0, 0, inf, 10)));
  EXPECT_TRUE(FillAll(*device));  // nothing was clipped
  DibPtr result = devicetest::Take(*device);
  // Pixel (39, 39) lies below the bottom edge of 10 in both refused rectangles, so red here means
  // neither took effect.
  EXPECT_EQ(At(*result, 39, 39), kRed);
}

// Each restore lifts what was set since its save.
TEST(DeviceState, NestedStatesRestoreInOrder) {
  DevicePtr device = devicetest::NewDevice(40, 40, kWhite);
  ASSERT_TRUE(device);
  device->SaveState();
  ASSERT_TRUE(device->ClipRect(CCA_GRect(0, 0, 20, 40)));
  device->SaveState();
  ASSERT_TRUE(device->ClipRect(CCA_GRect(0, 0, 40, 10)));
  // Green is drawn under both clips and gets x 0 to 20, y 0 to 10. After one restore only the
  // first clip is left, so the 40 wide red bar is cut to 20; after the second, blue gets the full
  // width.
  ASSERT_TRUE(FillAll(*device, 0xFF00FF00u));
  device->RestoreState();
  ASSERT_TRUE(
      device->FillPath(devicetest::RectPath(0, 20, 40, 10), CCA_Matrix(), kRed, CA_FILL_NONZERO));
  device->RestoreState();
  ASSERT_TRUE(device->FillPath(devicetest::RectPath(0, 35, 40, 5), CCA_Matrix(), 0xFF0000FFu,
                               CA_FILL_NONZERO));
  DibPtr result = devicetest::Take(*device);
  DibPtr expected = devicetest::Filled(40, 40, kWhite);
  devicetest::FillRect(*expected, CCA_Rect(0, 0, 20, 10), 0xFF00FF00u);
  devicetest::FillRect(*expected, CCA_Rect(0, 20, 20, 30), kRed);
  devicetest::FillRect(*expected, CCA_Rect(0, 35, 40, 40), 0xFF0000FFu);
  EXPECT_TRUE(devicetest::ImagesMatch(*result, *expected, 0, 0));
}

// Restores without a save are ignored, and saves past the depth the device
// keeps still pair with their restores: once all are restored, nothing of
// what was set in between remains.
TEST(DeviceState, UnpairedAndDeepStatesStayConsistent) {
  DevicePtr device = devicetest::NewDevice(40, 40, kWhite);
  ASSERT_TRUE(device);
  device->RestoreState();
  device->RestoreState();
  device->SaveState();
  ASSERT_TRUE(device->ClipRect(CCA_GRect(0, 0, 30, 40)));
  const int depth = 1000;
  // No clip changes between these saves, so the small clip below belongs to the last of them and
  // must be gone once the same number of restores has run.
  for (int i = 0; i < depth; ++i) device->SaveState();
  ASSERT_TRUE(device->ClipRect(CCA_GRect(0, 0, 10, 10)));
  for (int i = 0; i < depth; ++i) device->RestoreState();
  ASSERT_TRUE(FillAll(*device));  // only the first clip is left
  device->RestoreState();
  // Has no save left to pair with and must do nothing.
  device->RestoreState();
  ASSERT_TRUE(device->FillPath(devicetest::RectPath(30, 30, 10, 10), CCA_Matrix(), 0xFF0000FFu,
                               CA_FILL_NONZERO));
  DibPtr result = devicetest::Take(*device);
  DibPtr expected = devicetest::Filled(40, 40, kWhite);
  devicetest::FillRect(*expected, CCA_Rect(0, 0, 30, 40), kRed);
  devicetest::FillRect(*expected, CCA_Rect(30, 30, 40, 40), 0xFF0000FFu);
  EXPECT_TRUE(devicetest::ImagesMatch(*result, *expected, 0, 0));
}

}  // namespace
