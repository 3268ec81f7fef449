/*
 * Applies and combines affine maps of the form x' = a*x + c*y + e, y' = b*x + d*y + f.
 */
#include "platform/cca_matrix.h"

#include <algorithm>
#include <cmath>

void CCA_Matrix::Set(float ma, float mb, float mc, float md, float me, float mf) {
  a = ma;
  b = mb;
  c = mc;
  d = md;
  e = me;
  f = mf;
}

bool CCA_Matrix::IsIdentity() const {
  return a == 1 && b == 0 && c == 0 && d == 1 && e == 0 && f == 0;
}

bool CCA_Matrix::IsFinite() const {
  return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) &&
         std::isfinite(e) && std::isfinite(f);
}

// Makes this map run first and m second. Scaling by 2 and then contacting a shift of 10 sends x =
// 3 to 16; the other order gives 26. The results are held in locals until the end, so m may be
// this very matrix.
void CCA_Matrix::Contact(const CCA_Matrix& m) {
  // Operand order is fixed: layouts compare results bit for bit.
  float na = a * m.a + b * m.c;
  float nb = a * m.b + b * m.d;
  float nc = c * m.a + d * m.c;
  float nd = c * m.b + d * m.d;
  float ne = e * m.a + f * m.c + m.e;
  float nf = e * m.b + f * m.d + m.f;
  Set(na, nb, nc, nd, ne, nf);
}

// Works in double and returns false, leaving the matrix unchanged, for non-finite input, a zero
// determinant or an inverse that does not fit in float.
bool CCA_Matrix::Invert() {
  if (!IsFinite()) return false;
  double det = double(a) * d - double(b) * c;
  if (det == 0 || !std::isfinite(det)) return false;
  double ia = d / det;
  double ib = -b / det;
  double ic = -c / det;
  double id = a / det;
  double ie = -(e * ia + f * ic);
  double iff = -(e * ib + f * id);
  CCA_Matrix inverse{float(ia), float(ib), float(ic), float(id), float(ie), float(iff)};
  if (!inverse.IsFinite()) return false;
  *this = inverse;
  return true;
}

void CCA_Matrix::TransformPoint(float& x, float& y) const {
  float nx = a * x + c * y + e;
  float ny = b * x + d * y + f;
  x = nx;
  y = ny;
}

// All four corners are needed because a rotation can make any of them the extreme. A quarter turn
// (0, 1, -1, 0) takes (0, 0, 10, 20) to x from -20 to 0 and y from 0 to 10.
void CCA_Matrix::TransformRect(CCA_GRect& rect) const {
  float xs[4] = {rect.left, rect.right, rect.right, rect.left};
  float ys[4] = {rect.top, rect.top, rect.bottom, rect.bottom};
  for (int i = 0; i < 4; ++i) TransformPoint(xs[i], ys[i]);
  rect.left = *std::min_element(xs, xs + 4);
  rect.right = *std::max_element(xs, xs + 4);
  rect.top = *std::min_element(ys, ys + 4);
  rect.bottom = *std::max_element(ys, ys + 4);
}

// The length of the transformed unit x vector: a = 3, b = 4 gives 5. A mirroring sign is lost.
float CCA_Matrix::GetXScale() const { return std::sqrt(a * a + b * b); }

float CCA_Matrix::GetYScale() const { return std::sqrt(c * c + d * d); }
