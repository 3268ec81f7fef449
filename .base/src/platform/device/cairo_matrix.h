#ifndef VARNEL_PLATFORM_DEVICE_CAIRO_MATRIX_H_
#define VARNEL_PLATFORM_DEVICE_CAIRO_MATRIX_H_

#include "device/ca_cairo.h"
#include "platform/cca_matrix.h"

// A device matrix as cairo takes it.
cairo_matrix_t CA_ToCairoMatrix(const CCA_Matrix& m);

// True when cairo can use `m` as a transformation: its inverse exists and is
// finite. cairo puts the whole context into an error state for any other
// matrix, so nothing else is ever handed to cairo_set_matrix.
bool CA_IsUsableCairoMatrix(const cairo_matrix_t& m);

// Point transformed in double precision (text and paths are flattened to
// device space before they reach cairo, so singular maps need no inverse).
struct CA_DevicePoint {
  double x;
  double y;
};
inline CA_DevicePoint CA_Apply(const cairo_matrix_t& m, double x, double y) {
  return {m.xx * x + m.xy * y + m.x0, m.yx * x + m.yy * y + m.y0};
}

#endif  // VARNEL_PLATFORM_DEVICE_CAIRO_MATRIX_H_
