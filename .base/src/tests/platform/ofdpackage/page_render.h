#ifndef VARNEL_TESTS_PLATFORM_OFDPACKAGE_PAGE_RENDER_H_
#define VARNEL_TESTS_PLATFORM_OFDPACKAGE_PAGE_RENDER_H_

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/cca_dib.h"
#include "platform/cofd_annotationseal.h"
#include "platform/cofd_page.h"
#include "platform/cofd_render.h"

namespace ofdtest {

// What the raster device starts from: transparent white (0xFFFFFF).
constexpr uint32_t kBackground = 0x00FFFFFF;

struct RenderResult {
  std::unique_ptr<CCA_Dib> bitmap;
  // Continue() calls that returned non-zero.
  int slices = 0;
};

// Draws the page's contents onto a new w x h raster device the way the
// library draws a seal page: display matrix, page clip, progressive render.
RenderResult RenderPage(COFD_Page* page, int width, int height);

// Draws one seal annotation's appearance into its boundary on a page mapped
// onto w x h pixels, with `parser` supplying seal pictures.
RenderResult RenderAnnotation(COFD_Page* page, COFD_AnnotationSeal* annotation, int width,
                              int height, COFD_SealImageParser parser, void* context);

// The page's contents and then every seal annotation's appearance, in one
// render context onto one device, as a viewer draws a signed page.
RenderResult RenderPageWithSeals(COFD_Page* page, int width, int height,
                                 COFD_SealImageParser parser, void* context);

// Pixel at page millimetres (x, y) of a bitmap that shows the whole page at
// `scale` pixels per millimetre.
uint32_t PixelAt(const CCA_Dib& bitmap, double scale, double x, double y);

// Pixels in the page-millimetre box [x0, x1) x [y0, y1) that satisfy `test`.
int CountPixels(const CCA_Dib& bitmap, double scale, double x0, double y0, double x1,
                double y1, const std::function<bool(uint32_t)>& test);

inline int Alpha(uint32_t p) { return p >> 24; }
inline int Red(uint32_t p) { return (p >> 16) & 0xFF; }
inline int Green(uint32_t p) { return (p >> 8) & 0xFF; }
inline int Blue(uint32_t p) { return p & 0xFF; }

// Solid-looking ink of one colour (anti-aliased edges excluded).
inline bool IsRed(uint32_t p) {
  return Alpha(p) > 200 && Red(p) > 200 && Green(p) < 80 && Blue(p) < 80;
}
inline bool IsBlue(uint32_t p) {
  return Alpha(p) > 200 && Blue(p) > 200 && Red(p) < 80 && Green(p) < 80;
}
// Any visible mark.
inline bool IsInk(uint32_t p) { return Alpha(p) > 64; }

// Number of pixels where the two bitmaps differ (sizes must match; a size
// difference counts every pixel).
long DifferentPixels(const CCA_Dib& a, const CCA_Dib& b);

}  // namespace ofdtest

#endif  // VARNEL_TESTS_PLATFORM_OFDPACKAGE_PAGE_RENDER_H_
