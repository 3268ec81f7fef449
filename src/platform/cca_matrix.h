#ifndef VARNEL_PLATFORM_CCA_MATRIX_H_
#define VARNEL_PLATFORM_CCA_MATRIX_H_

#include "ca_export.h"
#include "cca_geometry.h"

// Affine map (u, v) -> (a*u + c*v + e, b*u + d*v + f), in single precision.
class CA_EXPORT CCA_Matrix {
 public:
  float a = 1;
  float b = 0;
  float c = 0;
  float d = 1;
  float e = 0;
  float f = 0;

  CCA_Matrix() = default;
  CCA_Matrix(float ma, float mb, float mc, float md, float me, float mf)
      : a(ma), b(mb), c(mc), d(md), e(me), f(mf) {}

  void Set(float ma, float mb, float mc, float md, float me, float mf);
  void SetIdentity() { Set(1, 0, 0, 1, 0, 0); }
  bool IsIdentity() const;
  // All six values finite.
  bool IsFinite() const;

  // This matrix, then `m`: the result maps p to m(this(p)). Formed in float
  // with no fused operations, so results are the same on every build.
  void Contact(const CCA_Matrix& m);
  // Inverse; false (and unchanged) when singular or not finite.
  bool Invert();

  void TransformPoint(float& x, float& y) const;
  // Replaces the rectangle by the bounding box of its transformed corners.
  void TransformRect(CCA_GRect& rect) const;
  // Length scale along x and y (for line widths and font sizes).
  float GetXScale() const;
  float GetYScale() const;
};

#endif  // VARNEL_PLATFORM_CCA_MATRIX_H_
