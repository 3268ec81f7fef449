#ifndef VARNEL_TESTS_PLATFORM_RENDER_RENDER_SUPPORT_H_
#define VARNEL_TESTS_PLATFORM_RENDER_RENDER_SUPPORT_H_

#include <cstdint>
#include <memory>
#include <string>

#include "platform/cca_dib.h"
#include "platform/cofd_render.h"
#include "test_package.h"

namespace rendertest {

// A one-page package whose page (0 0 w h millimetres) holds `objects` in
// one layer; `res` is a PublicRes body (inside <ofd:Res>).
ofdtest::Entries PagePackage(const std::string& objects, float w = 40, float h = 40,
                             const std::string& res = "");

// The same with the page's whole <ofd:Content> body given: its layers.
ofdtest::Entries LayersPackage(const std::string& layers, float w = 40, float h = 40,
                               const std::string& res = "");

struct Options {
  int slice = OFD_RENDER_SLICE_UNITS;
  COFD_SealImageParser parser = nullptr;
  void* parserContext = nullptr;
  uint32_t background = 0xFFFFFFFFu;
  bool clipToPage = true;
  int contextFlag = 0;  // the render context's: 1 print, 0 display
  long long maxUnits = OFD_MAX_RENDER_UNITS;
  long long maxSegments = OFD_MAX_RENDER_SEGMENTS;
  long long maxPixels = OFD_MAX_RENDER_PIXELS;
  long long maxEdgeRows = OFD_MAX_RENDER_EDGE_ROWS;
  long long maxPicturePixels = OFD_MAX_RENDER_PICTURE_PIXELS;
  bool* cutShort = nullptr;  // set to IsCutShort() when given
};

// Renders the page at `scale` pixels per millimetre onto a new raster
// device of `pw` x `ph` pixels (the page's own size when 0). `calls` gets
// the number of Continue() calls that returned non-zero.
std::unique_ptr<CCA_Dib> RenderPage(COFD_Page* page, float scale, const Options& options,
                                    int* calls = nullptr, int pw = 0, int ph = 0);

// Largest difference of any channel between two bitmaps of one size; 256
// when the sizes differ.
int MaxDifference(const CCA_Dib& a, const CCA_Dib& b);

// PNG bytes of a `w` x `h` picture of one colour.
std::string SolidPng(uint32_t argb, int w = 4, int h = 4);

// Pixels in the box [left, right) x [top, bottom) darker than mid-grey in
// their green channel.
int CountInk(const CCA_Dib& dib, int left, int top, int right, int bottom);

// Whether the channels of `argb` are within `tolerance` of `expected`.
bool Near(uint32_t argb, uint32_t expected, int tolerance = 8);

}  // namespace rendertest

#endif  // VARNEL_TESTS_PLATFORM_RENDER_RENDER_SUPPORT_H_
