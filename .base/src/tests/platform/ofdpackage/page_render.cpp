/*
 * Draws page contents, seal appearances or both into a bitmap, and examines bitmaps pixel by
 * pixel. The public Render functions differ only in what they pass to RenderOnto, which makes the
 * device, queues the layers in one context and sets the clip. Run then steps the progressive
 * render until it stops and takes the bitmap out of the device.
 */
#include "page_render.h"

#include <cmath>
#include <vector>

#include "platform/ica_device.h"
#include "platform/cofd_pageobject.h"

namespace ofdtest {

namespace {

RenderResult Run(COFD_Page* page, COFD_RenderContext* context, ICA_Device* device,
                 COFD_SealImageParser parser, void* parserContext) {
  RenderResult result;
  {
    // Scoped so that the renderer is destroyed before the bitmap is taken from the device. A start
    // that returns 0 still yields the bitmap, with slices left at 0.
    COFD_ProgressiveRender render(page, CA_CreateRasterDevice, nullptr, 0, 0, 0);
    if (parser) render.SetSealImageParser(parser, parserContext);
    if (render.StartRender(context, device)) {
      // A runaway renderer should fail the test, not hang it.
      while (render.Continue() && result.slices < 1000000) ++result.slices;
    }
  }
  result.bitmap.reset(device->TakeBitmap());
  return result;
}

// The page's contents when `content`, then the appearances of `seals`, in
// one render context onto one device clipped to the page.
RenderResult RenderOnto(COFD_Page* page, int width, int height, bool content,
                        const std::vector<COFD_AnnotationSeal*>& seals,
                        COFD_SealImageParser parser, void* parserContext) {
  std::unique_ptr<ICA_Device> device(
      CA_CreateRasterDevice(width, height, CA_DIB_ARGB32, 0xFFFFFF, nullptr));
  if (!device) return {};
  // Contents, seals and page clip share this one matrix, which keeps them aligned.
  CCA_Matrix matrix = page->GetDisplayMatrix(0, 0, width, height, 0);
  COFD_RenderContext context(0);
  if (content) context.AppendPage(page, &matrix, 1);
  std::vector<CCA_GRect> areas;
  // AppendPageBlock receives a pointer to an element of this vector. With room reserved for every
  // seal, push_back never reallocates, so the earlier pointers stay valid until Run returns.
  areas.reserve(seals.size());
  for (COFD_AnnotationSeal* seal : seals) {
    if (!seal->GetAppearance()) continue;
    seal->GetAppearance()->SetPage(page);
    areas.push_back(seal->GetBoundary());
    context.AppendPageBlock(seal->GetAppearance(), &matrix, &areas.back());
  }
  OFD_ClipPageArea(device.get(), page, &matrix);
  return Run(page, &context, device.get(), parser, parserContext);
}

}  // namespace

RenderResult RenderPage(COFD_Page* page, int width, int height) {
  return RenderOnto(page, width, height, true, {}, nullptr, nullptr);
}

RenderResult RenderAnnotation(COFD_Page* page, COFD_AnnotationSeal* annotation, int width,
                              int height, COFD_SealImageParser parser, void* context) {
  return RenderOnto(page, width, height, false, {annotation}, parser, context);
}

RenderResult RenderPageWithSeals(COFD_Page* page, int width, int height,
                                 COFD_SealImageParser parser, void* context) {
  std::vector<COFD_AnnotationSeal*> seals;
  for (int i = 0; i < page->GetSealAnnotationCount(); ++i) {
    seals.push_back(page->GetSealAnnotation(i));
  }
  return RenderOnto(page, width, height, true, seals, parser, context);
}

// At scale 10, x = 12.34 falls in column 123. Floor rather than a plain cast keeps x = -0.05 in
// column -1 instead of moving it into column 0.
uint32_t PixelAt(const CCA_Dib& bitmap, double scale, double x, double y) {
  return bitmap.GetPixel(CCA_Point(static_cast<int>(std::floor(x * scale)),
                                   static_cast<int>(std::floor(y * scale))));
}

int CountPixels(const CCA_Dib& bitmap, double scale, double x0, double y0, double x1,
                double y1, const std::function<bool(uint32_t)>& test) {
  int count = 0;
  // Both ends are truncated the same way, so boxes that share an edge never count a pixel twice:
  // at scale 10, 1.25 to 2 mm covers columns 12 to 19.
  for (int y = static_cast<int>(y0 * scale); y < static_cast<int>(y1 * scale); ++y) {
    for (int x = static_cast<int>(x0 * scale); x < static_cast<int>(x1 * scale); ++x) {
      if (test(bitmap.GetPixel(CCA_Point(x, y)))) ++count;
    }
  }
  return count;
}

long DifferentPixels(const CCA_Dib& a, const CCA_Dib& b) {
  if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight()) {
    return static_cast<long>(a.GetWidth()) * a.GetHeight();
  }
  long count = 0;
  for (int y = 0; y < a.GetHeight(); ++y) {
    for (int x = 0; x < a.GetWidth(); ++x) {
      if (a.GetPixel(CCA_Point(x, y)) != b.GetPixel(CCA_Point(x, y))) ++count;
    }
  }
  return count;
}

}  // namespace ofdtest
