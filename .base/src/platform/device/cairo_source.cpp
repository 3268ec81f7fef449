/*
 * Copies a rectangle of a bitmap into a new cairo image, turning straight ARGB into premultiplied
 * ARGB row by row. Bitmaps in another format go through a temporary converted copy that holds just
 * the area.
 */
#include "device/cairo_source.h"

#include <cstdint>
#include <memory>

#include "device/premultiply.h"

CA_CairoSurfacePtr CA_NewCairoImageOf(const CCA_Dib& bitmap, const CCA_Rect& area) {
  const int width = area.Width();
  const int height = area.Height();
  if (width <= 0 || height <= 0 || width > CA_CAIRO_MAX_SIDE || height > CA_CAIRO_MAX_SIDE) {
    return nullptr;
  }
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
    converted.reset(bitmap.CloneConvert(CA_DIB_ARGB32, &area));
    if (!converted || converted->GetWidth() != width || converted->GetHeight() != height) {
      return nullptr;
    }
    source = converted.get();
    // The converted copy starts at the area's own corner, so the offsets into the full bitmap no
    // longer apply.
    left = 0;
    top = 0;
  }

  CA_CairoSurfacePtr surface = CA_NewCairoImage(width, height);
  if (!surface) return nullptr;
  cairo_surface_flush(surface.get());
  unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  for (int y = 0; y < height; ++y) {
    const uint32_t* src = reinterpret_cast<const uint32_t*>(source->GetScanline(top + y)) + left;
    // y is widened because the byte offset can pass the int range: 20000 rows of 120000 bytes make
    // 2.4 billion.
    uint32_t* dst = reinterpret_cast<uint32_t*>(data + int64_t(y) * stride);
    CA_PremultiplyRow(src, dst, width);
  }
  cairo_surface_mark_dirty(surface.get());
  return surface;
}
