#ifndef VARNEL_PLATFORM_DEVICE_CAIRO_PATH_H_
#define VARNEL_PLATFORM_DEVICE_CAIRO_PATH_H_

#include "device/ca_cairo.h"
#include "platform/cca_path.h"

// True when every point of `path` is finite and its verbs and points agree.
bool CA_IsDrawablePath(const CCA_Path& path);

// Appends a drawable `path` to the context's current path, each point mapped
// by `map` first (an identity map leaves it in the context's user space).
void CA_AppendPath(cairo_t* cr, const CCA_Path& path, const cairo_matrix_t& map);

// Length of the path's lines and curve control polygons (at least the
// length of the curves) after `map`, closing segments included.
double CA_PathPolygonLength(const CCA_Path& path, const cairo_matrix_t& map);

#endif  // VARNEL_PLATFORM_DEVICE_CAIRO_PATH_H_
