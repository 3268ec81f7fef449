#ifndef VARNEL_PLATFORM_DEVICE_CAIRO_SOURCE_H_
#define VARNEL_PLATFORM_DEVICE_CAIRO_SOURCE_H_

#include "device/ca_cairo.h"
#include "platform/cca_dib.h"
#include "platform/cca_geometry.h"

// A premultiplied cairo image of `area` (inside the bitmap, not empty) of a
// bitmap of any format; null when it cannot be converted or is wider or
// taller than cairo allows.
CA_CairoSurfacePtr CA_NewCairoImageOf(const CCA_Dib& bitmap, const CCA_Rect& area);

// A premultiplied ARGB32 image of half the width and/or half the height
// (rounded up), each pixel the rounded mean of the two or four it covers;
// a last odd column or row stands for itself. Null when out of memory.
CA_CairoSurfacePtr CA_HalveCairoImage(cairo_surface_t* image, bool halveWidth, bool halveHeight);

#endif  // VARNEL_PLATFORM_DEVICE_CAIRO_SOURCE_H_
