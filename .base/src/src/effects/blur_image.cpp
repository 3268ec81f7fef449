/*
 * Blurs a bitmap with a separable box filter, in place when its pixels are packed 32-bit,
 * otherwise through an ARGB copy.
 */
#include "effects/blur_image.h"

#include <cstdint>
#include <memory>

#include "effects/filter/convolve_isa.h"
#include "effects/filter/filter_t.h"
#include "effects/filter/image_t.h"
#include "effects/filter/make_box.h"
#include "platform/cca_dib.h"

namespace varnel {

namespace {

// The filter view's layout.
bool IsPacked32(const CCA_Dib& bitmap) {
  // Rows must have no padding: a width of 10 needs a pitch of 40. The product is taken in 64 bits
  // so that it cannot overflow.
  return bitmap.GetBuffer() && bitmap.GetBPP() == 32 && bitmap.GetWidth() > 0 &&
         bitmap.GetHeight() > 0 && int64_t(bitmap.GetPitch()) == int64_t(bitmap.GetWidth()) * 4;
}

bool Blur(CCA_Dib& bitmap, int radius) {
  filter::image_t image;
  image.data = bitmap.GetBuffer();
  image.width = bitmap.GetWidth();
  image.height = bitmap.GetHeight();
  image.count = 0;
  filter::filter_t box;
  filter::make_box(box, radius);
  if (!box.data) return false;
  return filter::ConvolveSeparableOn(filter::BestConvolveIsa(), image, box);
}

}  // namespace

void BlurImage(CCA_Dib*& bitmap, int radius) {
  if (!bitmap || radius < 1) return;
  if (IsPacked32(*bitmap)) {
    Blur(*bitmap, radius);
    return;
  }
  std::unique_ptr<CCA_Dib> converted(bitmap->CloneConvert(CA_DIB_ARGB32));
  if (!converted || !IsPacked32(*converted) || !Blur(*converted, radius)) return;
  // The caller's bitmap is replaced only after the copy was blurred; other pointers to the old one
  // become invalid.
  delete bitmap;
  bitmap = converted.release();
}

}  // namespace varnel
