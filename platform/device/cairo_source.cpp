/*
 * Builds the premultiplied images that cairo draws from. One function cuts an area out of a
 * bitmap, converting it to straight ARGB when needed, and premultiplies it row by row into a new
 * image; the other shrinks such an image by averaging. Both write through cairo's raw pixel
 * pointer, so they flush before the access and mark the image dirty after it.
 */
#include "device/cairo_source.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "device/premultiply.h"

CA_CairoSurfacePtr CA_NewCairoImageOf(const CCA_Dib& bitmap, const CCA_Rect& area) {
  const int width = area.Width();
  const int height = area.Height();
  if (width <= 0 || height <= 0 || width > CA_CAIRO_MAX_SIDE || height > CA_CAIRO_MAX_SIDE) {
    return nullptr;
  }
  // The row loop below reads without further checks, so an area reaching past the bitmap is
  // refused here.
  if (area.left < 0 || area.top < 0 || area.right > bitmap.GetWidth() ||
      area.bottom > bitmap.GetHeight()) {
    return nullptr;
  }

  // Straight ARGB rows of the area: read in place, or from a converted copy.
  std::unique_ptr<CCA_Dib> converted;
  const CCA_Dib* source = &bitmap;
  int left = area.left;
  int top = area.top;
  if (bitmap.GetFormat() != CA_DIB_ARGB32) {
    // The copy holds the area alone, so its own origin replaces area.left and area.top below.
    converted.reset(bitmap.CloneConvert(CA_DIB_ARGB32, &area));
    if (!converted || converted->GetWidth() != width || converted->GetHeight() != height) {
      return nullptr;
    }
    source = converted.get();
    left = 0;
    top = 0;
  }

  CA_CairoSurfacePtr surface = CA_NewCairoImage(width, height);
  if (!surface) return nullptr;
  cairo_surface_flush(surface.get());
  unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  for (int y = 0; y < height; ++y) {
    // left is added after the cast and so counts pixels, not bytes.
    const uint32_t* src = reinterpret_cast<const uint32_t*>(source->GetScanline(top + y)) + left;
    uint32_t* dst = reinterpret_cast<uint32_t*>(data + int64_t(y) * stride);
    CA_PremultiplyRow(src, dst, width);
  }
  cairo_surface_mark_dirty(surface.get());
  return surface;
}

CA_CairoSurfacePtr CA_HalveCairoImage(cairo_surface_t* image, bool halveWidth, bool halveHeight) {
  cairo_surface_flush(image);
  const int width = cairo_image_surface_get_width(image);
  const int height = cairo_image_surface_get_height(image);
  const int stride = cairo_image_surface_get_stride(image);
  const unsigned char* data = cairo_image_surface_get_data(image);
  const int outWidth = halveWidth ? (width + 1) / 2 : width;
  const int outHeight = halveHeight ? (height + 1) / 2 : height;
  CA_CairoSurfacePtr out = CA_NewCairoImage(outWidth, outHeight);
  if (!out || !data) return nullptr;
  cairo_surface_flush(out.get());
  unsigned char* outData = cairo_image_surface_get_data(out.get());
  const int outStride = cairo_image_surface_get_stride(out.get());
  const int stepX = halveWidth ? 2 : 1;
  const int stepY = halveHeight ? 2 : 1;
  for (int y = 0; y < outHeight; ++y) {
    const int y0 = y * stepY;
    // The clamp pairs a last odd row with itself: height 5 gives outHeight 3, and y = 2 reads row
    // 4 twice. Without halving, y1 equals y0.
    const int y1 = std::min(y0 + stepY - 1, height - 1);
    const uint32_t* top = reinterpret_cast<const uint32_t*>(data + int64_t(y0) * stride);
    const uint32_t* bottom = reinterpret_cast<const uint32_t*>(data + int64_t(y1) * stride);
    uint32_t* to = reinterpret_cast<uint32_t*>(outData + int64_t(y) * outStride);
    for (int x = 0; x < outWidth; ++x) {
      const int x0 = x * stepX;
      const int x1 = std::min(x0 + stepX - 1, width - 1);
      const uint32_t p[4] = {top[x0], top[x1], bottom[x0], bottom[x1]};
      uint32_t pixel = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        // Each channel is averaged alone. Bytes 255, 255, 0, 0 sum to 510, and (510 + 2) >> 2 is
        // 128; the largest result is (1020 + 2) >> 2 = 255, so nothing carries into the next
        // channel.
        const uint32_t sum = ((p[0] >> shift) & 0xFF) + ((p[1] >> shift) & 0xFF) +
                             ((p[2] >> shift) & 0xFF) + ((p[3] >> shift) & 0xFF);
        pixel |= ((sum + 2) >> 2) << shift;
      }
      to[x] = pixel;
    }
  }
  cairo_surface_mark_dirty(out.get());
  return out;
}
