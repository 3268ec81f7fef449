/*
 * Converts device matrices to cairo's form and rejects those that cairo could not invert.
 */
#include "device/cairo_matrix.h"

#include <cmath>

cairo_matrix_t CA_ToCairoMatrix(const CCA_Matrix& m) {
  cairo_matrix_t out;
  cairo_matrix_init(&out, m.a, m.b, m.c, m.d, m.e, m.f);
  return out;
}

bool CA_IsUsableCairoMatrix(const cairo_matrix_t& m) {
  const double values[] = {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
  for (double v : values) {
    if (!std::isfinite(v)) return false;
  }
  double det = m.xx * m.yy - m.yx * m.xy;
  if (!std::isfinite(det) || det == 0) return false;
  // Finite input with a non-zero determinant can still have an infinite inverse: xx = 1e-10 with
  // x0 = 1e300 needs an offset of -1e310.
  cairo_matrix_t inverse = m;
  if (cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS) return false;
  const double inverted[] = {inverse.xx, inverse.yx, inverse.xy,
                             inverse.yy, inverse.x0, inverse.y0};
  for (double v : inverted) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}
