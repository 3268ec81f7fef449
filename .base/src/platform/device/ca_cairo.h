#ifndef VARNEL_PLATFORM_DEVICE_CA_CAIRO_H_
#define VARNEL_PLATFORM_DEVICE_CA_CAIRO_H_

// The one place that includes cairo: owning handles, and cairo's statuses
// turned into null or false.

#include <cairo.h>

#include <memory>

struct CA_CairoDeleter {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
struct CA_CairoSurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct CA_CairoPatternDeleter {
  void operator()(cairo_pattern_t* pattern) const { cairo_pattern_destroy(pattern); }
};
using CA_CairoPtr = std::unique_ptr<cairo_t, CA_CairoDeleter>;
using CA_CairoSurfacePtr = std::unique_ptr<cairo_surface_t, CA_CairoSurfaceDeleter>;
using CA_CairoPatternPtr = std::unique_ptr<cairo_pattern_t, CA_CairoPatternDeleter>;

// cairo's image surfaces are limited to this many pixels a side.
constexpr int CA_CAIRO_MAX_SIDE = 32767;

// A premultiplied ARGB32 image surface that cairo allocates, or null.
inline CA_CairoSurfacePtr CA_NewCairoImage(int width, int height) {
  CA_CairoSurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  return surface;
}

// A premultiplied ARGB32 surface over caller memory, which must outlive it;
// null when cairo refuses the size or the stride.
inline CA_CairoSurfacePtr CA_WrapCairoImage(unsigned char* data, int width, int height,
                                            int stride) {
  if (stride != cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width)) return nullptr;
  CA_CairoSurfacePtr surface(
      cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, width, height, stride));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  return surface;
}

// A drawing context on `surface`, or null.
inline CA_CairoPtr CA_NewCairo(cairo_surface_t* surface) {
  CA_CairoPtr cr(cairo_create(surface));
  if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  return cr;
}

// False once the context has failed: cairo then ignores every further call.
inline bool CA_CairoOk(cairo_t* cr) { return cairo_status(cr) == CAIRO_STATUS_SUCCESS; }

#endif  // VARNEL_PLATFORM_DEVICE_CA_CAIRO_H_
