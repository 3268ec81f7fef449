#ifndef VARNEL_PLATFORM_DEVICE_CAIRO_SOURCE_H_
#define VARNEL_PLATFORM_DEVICE_CAIRO_SOURCE_H_

#include "device/ca_cairo.h"
#include "platform/cca_dib.h"
#include "platform/cca_geometry.h"

// A premultiplied cairo image of `area` (inside the bitmap, not empty) of a
// bitmap of any format; null when it cannot be converted or is wider or
// taller than cairo allows.
CA_CairoSurfacePtr CA_NewCairoImageOf(const CCA_Dib& bitmap, const CCA_Rect& area);

#endif  // VARNEL_PLATFORM_DEVICE_CAIRO_SOURCE_H_
