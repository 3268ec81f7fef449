/*
 * Computes where the glyphs of a text go around an ellipse inside a page box. The constructor
 * derives the centre, half axes, angle step and quadrant borders once; IsUsable then tells whether
 * the axes allow placing, and Place turns a glyph's index and width into its matrix without
 * changing the object. Glyphs run clockwise, with y growing downwards on the page.
 */
#include "stamp/page_ellipse.h"

#include <cmath>

namespace varnel {

namespace {

const double kDegToRad = 0.017453292519943295;
const double kRadToDeg = 57.29577951308232;

}  // namespace

// Start codes 0, 90, 180 and 270 put glyph 0 at the left end, top, right end and bottom; unlisted
// pairs fall back to 0.
int PageEllipse::StartCode(int horizontalAlign, int verticalAlign) {
  if (horizontalAlign == 1 && verticalAlign == 2) return 0;
  if (horizontalAlign == 2 && verticalAlign == 0) return 90;
  if (horizontalAlign == 0 && verticalAlign == 2) return 180;
  if (horizontalAlign == 2 && verticalAlign == 1) return 270;
  return 0;
}

// `n` is the number of glyphs and must be positive, as the angle step divides by it. The box's
// edges may come in either order.
PageEllipse::PageEllipse(const CCA_GRect& box, int offsetX, int offsetY, int horizontalAlign,
                         int verticalAlign, float size, int n) {
  const float W = std::fabs(box.right - box.left);
  const float H = std::fabs(box.bottom - box.top);
  cx_ = (box.left + box.right) * 0.5f;
  cy_ = (box.top + box.bottom) * 0.5f;
  const float g2 = size / 3.0f + size / 3.0f;
  a_ = (W * 0.5f - static_cast<float>(offsetY)) - g2;
  b_ = (H * 0.5f - static_cast<float>(offsetX)) - g2;
  start_ = StartCode(horizontalAlign, verticalAlign);
  step_ = 360.0f / static_cast<float>(n);
  q1_ = n / 4;
  q2_ = n / 2;
  // Widened before multiplying, since 3 * n can exceed int.
  q3_ = (3 * static_cast<long long>(n)) / 4;
  A2_ = a_ * a_;
  B2_ = b_ * b_;
  AB2_ = (A2_ * b_) * b_;
}

// To be checked before Place: with a zero axis its divisions reach 0 / 0 and the matrix holds NaN.
bool PageEllipse::IsUsable() const {
  return a_ != 0.0f && b_ != 0.0f && std::isfinite(a_) && std::isfinite(b_);
}

CCA_Matrix PageEllipse::Place(int i, float w) const {
  const int j = i <= q1_ ? 0 : i <= q2_ ? 1 : i <= q3_ ? 2 : 3;
  const bool fromVertical = start_ == 90 || start_ == 270;
  const float phi = static_cast<float>(i) * step_;
  float degrees;
  if (j == 0 || j == 2) {
    degrees = fromVertical ? 90.0f - phi : phi;
  } else {
    degrees = fromVertical ? phi - 90.0f : phi - 180.0f;
  }
  const float t = static_cast<float>(std::tan(static_cast<double>(degrees) * kDegToRad));

  // 0 upper left, 1 upper right, 2 lower right, 3 lower left (y-down page).
  const int quadrant = (start_ / 90 + j) % 4;
  // The point where a ray of slope t meets the ellipse. Half axes 90 and 40 with t = 1 give x =
  // sqrt(12960000 / 9700), about 36.55, and y the same.
  const float xMag =
      static_cast<float>(std::sqrt(static_cast<double>(AB2_ / ((A2_ * t) * t + B2_))));
  // Negated magnitudes keep the sign of a zero, so that the slope below sees
  // the infinity of the right sign at the ends of the axes.
  const float x = (quadrant == 1 || quadrant == 2) ? xMag : -xMag;
  const float yMag = static_cast<float>(
      std::sqrt(static_cast<double>(std::fabs(AB2_ - (B2_ * x) * x) / A2_)));
  const float y = (quadrant == 0 || quadrant == 1) ? yMag : -yMag;

  // The tangent's slope, not the ray's: at that point in the upper right it is -1600 / 8100, so d
  // is about -11.2 and the glyph turns by 11.2 degrees, not 45. At the right end y is 0, the
  // quotient is minus infinity and r becomes 90.
  const float quotient = -(B2_ * x) / (A2_ * y);
  const float slope = static_cast<float>(std::atan(static_cast<double>(quotient)));
  const float d = static_cast<float>(static_cast<double>(slope) * kRadToDeg);
  float r;
  if (quadrant == 0 || quadrant == 1) {
    r = -d;
  } else if (quadrant == 2) {
    r = 180.0f - std::fabs(d);
  } else {
    r = std::fabs(d) - 180.0f;
  }

  // The half-width shift uses radians rounded to float, the matrix entries below use double;
  // sharing one angle could change the last bits of the result.
  const float rho = r * 0.017453292f;
  const float cosRho = static_cast<float>(std::cos(static_cast<double>(rho)));
  const float sinRho = static_cast<float>(std::sin(static_cast<double>(rho)));
  const float X = (cx_ + x) - (w * 0.5f) * cosRho;
  const float Y = (cy_ - y) - (w * 0.5f) * sinRho;

  const double R = static_cast<double>(r) * kDegToRad;
  const float cosR = static_cast<float>(std::cos(R));
  const float sinR = static_cast<float>(std::sin(R));
  return CCA_Matrix(cosR, sinR, -sinR, cosR, X, Y);
}

}  // namespace varnel
