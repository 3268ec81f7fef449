#ifndef VARNEL_PLATFORM_DEVICE_CA_CAIRO_VECTOR_H_
#define VARNEL_PLATFORM_DEVICE_CA_CAIRO_VECTOR_H_

// The one place that includes cairo's PDF, SVG and FreeType font headers,
// for the vector device alone.

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo-svg.h>

#include <memory>

#include "device/ca_cairo.h"

struct CA_CairoFontFaceDeleter {
  void operator()(cairo_font_face_t* face) const { cairo_font_face_destroy(face); }
};
using CA_CairoFontFacePtr = std::unique_ptr<cairo_font_face_t, CA_CairoFontFaceDeleter>;

#endif  // VARNEL_PLATFORM_DEVICE_CA_CAIRO_VECTOR_H_
