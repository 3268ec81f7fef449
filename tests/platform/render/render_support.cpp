/*
 * Builds small OFD packages in memory, draws a loaded page into an ARGB bitmap and measures the
 * result. The package builders return named entries, which a test can extend before loading them
 * into the page that RenderPage draws. The pixel helpers then reduce bitmaps to a number or a yes
 * or no that a test can assert on.
 */
#include "render_support.h"

#include <cstdlib>

#include "platform/cca_binarybuf.h"
#include "platform/cofd_page.h"
#include "platform/ica_device.h"

namespace rendertest {

ofdtest::Entries PagePackage(const std::string& objects, float w, float h,
                             const std::string& res) {
  return LayersPackage("<ofd:Layer ID=\"50\">" + objects + "</ofd:Layer>", w, h, res);
}

ofdtest::Entries LayersPackage(const std::string& layers, float w, float h,
                               const std::string& res) {
  // std::to_string writes floats with six decimals, so the default size becomes "0 0 40.000000
  // 40.000000".
  std::string box = "0 0 " + std::to_string(w) + " " + std::to_string(h);
  // The entries refer to one another by path, so renaming one means changing its reference too.
  // BaseLoc is why font files named in `res` belong under Doc_0/Res/.
  return {{"OFD.xml", ofdtest::OfdXml()},
          {"Doc_0/Document.xml",
           ofdtest::DocumentXml({"Pages/Page_0/Content.xml"},
                                "<ofd:PublicRes>PublicRes.xml</ofd:PublicRes>")},
          {"Doc_0/PublicRes.xml",
           "<ofd:Res xmlns:ofd=\"http://www.ofdspec.org/2016\" BaseLoc=\"Res\">" + res +
               "</ofd:Res>"},
          {"Doc_0/Pages/Page_0/Content.xml",
           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<ofd:Page xmlns:ofd=\"http://www.ofdspec.org/2016\"><ofd:Area><ofd:PhysicalBox>" +
               box + "</ofd:PhysicalBox></ofd:Area><ofd:Content>" + layers +
               "</ofd:Content></ofd:Page>"}};
}

std::unique_ptr<CCA_Dib> RenderPage(COFD_Page* page, float scale, const Options& options,
                                    int* calls, int pw, int ph) {
  // Adding 0.5 rounds to the nearest pixel: 40 mm at 3.7795 gives 151.68, cut to 151. A given `pw`
  // or `ph` resizes only the bitmap, not the drawing scale.
  int w = pw ? pw : static_cast<int>(page->GetWidth() * scale + 0.5f);
  int h = ph ? ph : static_cast<int>(page->GetHeight() * scale + 0.5f);
  std::unique_ptr<ICA_Device> device(
      CA_CreateRasterDevice(w, h, CA_DIB_ARGB32, options.background, nullptr));
  if (!device) return nullptr;
  CCA_Matrix matrix(scale, 0, 0, scale, 0, 0);
  COFD_RenderContext context(options.contextFlag);
  context.AppendPage(page, &matrix, 1);
  if (options.clipToPage) OFD_ClipPageArea(device.get(), page, &matrix);
  COFD_ProgressiveRender render(page, CA_CreateRasterDevice, nullptr, 0, 0, 0);
  render.SetSliceSize(options.slice);
  render.SetWorkLimits(options.maxUnits, options.maxSegments, options.maxPixels,
                       options.maxEdgeRows, options.maxPicturePixels);
  if (options.parser) render.SetSealImageParser(options.parser, options.parserContext);
  // A failed start leaves `calls` and `cutShort` unwritten.
  if (!render.StartRender(&context, device.get())) return nullptr;
  // The final call, which returns zero, is not counted, so a page finished by its first call gives
  // 0.
  int count = 0;
  while (render.Continue()) ++count;
  if (calls) *calls = count;
  if (options.cutShort) *options.cutShort = render.IsCutShort() != 0;
  return std::unique_ptr<CCA_Dib>(device->TakeBitmap());
}

std::string SolidPng(uint32_t argb, int w, int h) {
  std::unique_ptr<CCA_Dib> dib(CCA_Dib::Create(w, h, CA_DIB_ARGB32));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) dib->SetPixel(CCA_Point(x, y), argb);
  CCA_BinaryBuf png;
  if (!CA_EncodePng(dib.get(), png)) return std::string();
  // The size is passed because PNG data contains zero bytes.
  return std::string(reinterpret_cast<const char*>(png.GetBuffer()), png.GetSize());
}

int CountInk(const CCA_Dib& dib, int left, int top, int right, int bottom) {
  int ink = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      // Only green is tested, so pure red 0xFFFF0000 counts as ink and pure green does not.
      if (((dib.GetPixel(CCA_Point(x, y)) >> 8) & 0xFF) < 128) ++ink;
    }
  }
  return ink;
}

int MaxDifference(const CCA_Dib& a, const CCA_Dib& b) {
  // Channels differ by at most 255, so 256 exceeds every real result.
  if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight()) return 256;
  int worst = 0;
  for (int y = 0; y < a.GetHeight(); ++y) {
    for (int x = 0; x < a.GetWidth(); ++x) {
      uint32_t pa = a.GetPixel(CCA_Point(x, y));
      uint32_t pb = b.GetPixel(CCA_Point(x, y));
      for (int shift = 0; shift < 32; shift += 8) {
        // The casts to int let the difference go negative before abs; unsigned subtraction would
        // wrap.
        int d = std::abs(int((pa >> shift) & 0xFF) - int((pb >> shift) & 0xFF));
        if (d > worst) worst = d;
      }
    }
  }
  return worst;
}

bool Near(uint32_t argb, uint32_t expected, int tolerance) {
  for (int shift = 0; shift < 32; shift += 8) {
    int d = std::abs(int((argb >> shift) & 0xFF) - int((expected >> shift) & 0xFF));
    // The bound is inclusive and covers alpha: with tolerance 8, 0x88 matches 0x80 but 0x89 does
    // not.
    if (d > tolerance) return false;
  }
  return true;
}

}  // namespace rendertest
