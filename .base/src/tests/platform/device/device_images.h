#ifndef VARNEL_TESTS_PLATFORM_DEVICE_DEVICE_IMAGES_H_
#define VARNEL_TESTS_PLATFORM_DEVICE_DEVICE_IMAGES_H_

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/cca_dib.h"
#include "platform/cca_path.h"
#include "platform/ica_device.h"

namespace devicetest {

using DibPtr = std::unique_ptr<CCA_Dib>;
using DevicePtr = std::unique_ptr<ICA_Device>;

// A device of the platform creator; fails the test when there is none.
DevicePtr NewDevice(int width, int height, uint32_t background);
// The device's bitmap, the device then spent.
DibPtr Take(ICA_Device& device);

// A format-7 bitmap filled with `argb`, and a rectangle of it refilled.
DibPtr Filled(int width, int height, uint32_t argb);
void FillRect(CCA_Dib& dib, const CCA_Rect& rect, uint32_t argb);

// A rectangle path (x, y, width, height).
CCA_Path RectPath(float x, float y, float w, float h);

// Largest difference of any channel between two colours.
int ChannelDiff(uint32_t a, uint32_t b);

// Pixels compared channel by channel: passes when no channel differs by more
// than `maxDiff` and the differences add up to at most `sumDiff`. On failure
// the actual, expected and difference images are written as PNGs (to
// $VARNEL_TEST_OUTPUT or the temporary folder) and their paths reported.
testing::AssertionResult ImagesMatch(const CCA_Dib& actual, const CCA_Dib& expected, int maxDiff,
                                     int64_t sumDiff);

// Where pixels differ from `background` by more than `tolerance`.
struct InkBox {
  int left = 0;
  int top = 0;
  int right = 0;  // exclusive; right <= left means no ink
  int bottom = 0;
  bool empty() const { return right <= left || bottom <= top; }
};
InkBox FindInk(const CCA_Dib& dib, uint32_t background, int tolerance);

// Pixel value, for readable expectations.
inline uint32_t At(const CCA_Dib& dib, int x, int y) { return dib.GetPixel(CCA_Point(x, y)); }

}  // namespace devicetest

#endif  // VARNEL_TESTS_PLATFORM_DEVICE_DEVICE_IMAGES_H_
