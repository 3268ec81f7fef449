// A page of a document drawn with its seals: the pipeline that page,
// convert and text share.
#include "page_drawing.h"

#include <chrono>
#include <cmath>

#include "ofd_file.h"
#include "platform/cofd_annotationseal.h"
#include "platform/cofd_multimedia.h"
#include "platform/cofd_render.h"
#include "signature_reports.h"

namespace cli {

// The page's side in pixels at `dpi`, or 0 when that is no sensible size.
int PixelsAt(float millimetres, int dpi) {
  // Millimetres become inches and then pixels, rounded up: 210 mm at 96 dpi is 793.7 and gives
  // 794. The 1e-6 taken off first keeps a size that is whole but for rounding noise from gaining a
  // pixel, so 254 mm stays at 960.
  double pixels = std::ceil(static_cast<double>(millimetres) * dpi / 25.4 - 1e-6);
  // Written as a negated range so that a NaN fails it too, before the cast to int.
  if (!(pixels >= 1 && pixels <= CA_DIB_MAX_SIDE)) return 0;
  return static_cast<int>(pixels);
}

// An early return leaves `drawn.drawn` false and the picture null, with the warnings gathered so
// far still in `leftOut`.
DrawnPage DrawPageWith(const PageOptions& options, COFD_Document& document,
                       varnel::Varnel& seals, CRF_ReferenceOESPlugin& plugin, int number,
                       const DeviceForPage& target) {
  DrawnPage drawn;
  const auto started = std::chrono::steady_clock::now();
  // Looked at only between steps, so one long step can run past the limit before it is noticed. A
  // timeout of 0 or less never expires.
  auto timedOut = [&]() {
    if (options.timeout > 0 &&
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() >
            options.timeout) {
      drawn.error = "the page took more than " + options.timeoutText + " s to render (--timeout)";
      return true;
    }
    return false;
  };
  // Under --strict the first thing left out fails the page.
  auto leaveOut = [&](const std::vector<std::string>& lines) {
    if (options.strict && !lines.empty()) {
      drawn.error = lines.front() + " (--strict)";
      return false;
    }
    drawn.leftOut.insert(drawn.leftOut.end(), lines.begin(), lines.end());
    return true;
  };
  std::unique_ptr<COFD_Page> page = LoadPageOf(document, number, true, drawn.error);
  if (!page) return drawn;
  if (!leaveOut(PageWarnings(*page, number)) || timedOut()) return drawn;
  // Holds the device only when it is made here. With a `target` it stays null, which later tells
  // that there is no picture to take.
  std::unique_ptr<ICA_Device> owned;
  ICA_Device* device = nullptr;
  CCA_Matrix matrix;
  if (target) {
    device = target(*page, matrix, drawn.error);
    if (!device) return drawn;
  } else {
    int width = PixelsAt(page->GetWidth(), options.dpi);
    int height = PixelsAt(page->GetHeight(), options.dpi);
    if (width == 0 || height == 0 ||
        static_cast<long long>(width) * height > CA_DIB_MAX_PIXELS) {
      drawn.error = "the page is too large or too small at this resolution";
      return drawn;
    }
    owned.reset(CA_CreateRasterDevice(width, height, CA_DIB_ARGB32, 0xFFFFFFFFu, nullptr));
    if (!owned) {
      drawn.error = "cannot create a device for the page";
      return drawn;
    }
    device = owned.get();
    matrix = page->GetDisplayMatrix(0, 0, width, height, 0);
  }
  {
    // The context and the renderer live only in this block: they are gone before the seals are
    // drawn, and the page and matrix they are given by address outlast them.
    COFD_RenderContext context(0);
    context.AppendPage(page.get(), &matrix, 1);
    OFD_ClipPageArea(device, page.get(), &matrix);
    COFD_ProgressiveRender renderer(page.get(), CA_CreateRasterDevice, nullptr, 0, 0, 0);
    if (renderer.StartRender(&context, device) == 0) {
      drawn.error = "the page cannot be rendered";
      return drawn;
    }
    while (renderer.Continue() != 0) {
      if (timedOut()) return drawn;
    }
    // Reaching the work limit is no failure by itself: what was drawn is kept and the seals still
    // follow, unless --strict turns the message into the error.
    if (renderer.IsCutShort() &&
        !leaveOut({"page " + std::to_string(number) +
                   ": drawing stopped at the work limit of a page (" +
                   std::to_string(OFD_MAX_RENDER_UNITS) + " graphic units, " +
                   std::to_string(OFD_MAX_RENDER_SEGMENTS) + " path segments, " +
                   std::to_string(OFD_MAX_RENDER_PIXELS) + " pixels covered, " +
                   std::to_string(OFD_MAX_RENDER_EDGE_ROWS) + " rows crossed by edges, " +
                   std::to_string(OFD_MAX_RENDER_PICTURE_PIXELS) +
                   " picture pixels); the rest is left out"})) {
      return drawn;
    }
  }
  if (options.seals) {
    varnel::RenderSealParam::ImageParam image = {};
    image.colorMode = options.colorMode;
    varnel::RenderSealParam::TextParam text;
    if (options.text) text = *options.text;
    // `param` keeps the address of `image`, so the cross-out set for each seal in the loop below
    // reaches the draw without building `param` again.
    varnel::RenderSealParam param{&image, options.text ? &text : nullptr};
    for (int i = 0; i < page->GetSealAnnotationCount(); ++i) {
      COFD_AnnotationSeal* seal = page->GetSealAnnotation(i);
      if (!seal) continue;
      image.crossOut =
          options.crossOut || options.notValid.count(OFD_GetSealSignedValue(seal)) ? 1 : 0;
      // A seal whose picture cannot be had draws nothing: said first, as a
      // small decode of the same picture.
      if (const COFD_MultiMedia* media = OFD_GetSealMedia(seal)) {
        bool isOfd = false;
        // The 16 by 16 picture is thrown away; only whether there is one matters. Without --strict
        // a failure adds a warning and RenderSignature is still called.
        std::unique_ptr<CCA_Dib> probe(
            varnel::ParseSealImage(media, 0, &plugin, nullptr, 16, 16, 0, isOfd));
        if (!probe && !leaveOut({"page " + std::to_string(number) + ", seal " +
                                 std::to_string(i + 1) + ": its signed value " +
                                 media->GetLocation().c_str() +
                                 " gives no seal picture that can be read"})) {
          return drawn;
        }
      }
      seals.RenderSignature(page.get(), &plugin, nullptr, seal, param, device, matrix);
      if (timedOut()) return drawn;
    }
  }
  // A caller's device already holds the drawing, so `picture` stays null for it and `drawn` is the
  // sign that the drawing ran to its end.
  if (owned) {
    drawn.picture.reset(owned->TakeBitmap());
    if (!drawn.picture) drawn.error = "out of memory taking the page's picture";
  }
  drawn.drawn = true;
  return drawn;
}


}  // namespace cli
