/*
 * Works out round text in page millimetres, drawing nothing itself. The constructor fixes the
 * ellipse, start and step, IsUsable tells whether they give real positions, and Place then returns
 * the matrix of any one unit. Place does not check usability, so callers ask IsUsable first.
 */
#include "stamp/page_ellipse.h"

#include <cmath>

#include "stamp/ellipse_walk.h"

namespace varnel {

namespace {

const double kDegToRad = 0.017453292519943295;
const double kRadToDeg = 57.29577951308232;

}  // namespace

// The same table as ImageEngine_Round::StartAngle, in codes instead of names; a change to one
// without the other would make device and page text start at different points.
int PageEllipse::StartCode(int horizontalAlign, int verticalAlign) {
  if (horizontalAlign == 1 && verticalAlign == 2) return 0;
  if (horizontalAlign == 2 && verticalAlign == 0) return 90;
  if (horizontalAlign == 0 && verticalAlign == 2) return 180;
  if (horizontalAlign == 2 && verticalAlign == 1) return 270;
  return 0;
}

PageEllipse::PageEllipse(const CCA_GRect& box, int offsetX, int offsetY, int horizontalAlign,
                         int verticalAlign, float size, int n) {
  // The absolute values let the box come with its edges in either order.
  const float W = std::fabs(box.right - box.left);
  const float H = std::fabs(box.bottom - box.top);
  cx_ = (box.left + box.right) * 0.5f;
  cy_ = (box.top + box.bottom) * 0.5f;
  const float g2 = size / 3.0f + size / 3.0f;
  // A box 60 wide and 40 high with no offsets and size 6 gives g2 = 4, a_ = 26 and b_ = 16.
  a_ = (W * 0.5f - static_cast<float>(offsetY)) - g2;
  b_ = (H * 0.5f - static_cast<float>(offsetX)) - g2;
  start_ = StartCode(horizontalAlign, verticalAlign);
  step_ = 360.0f / static_cast<float>(n);
  n_ = n;
  A2_ = a_ * a_;
  B2_ = b_ * b_;
  AB2_ = (A2_ * b_) * b_;
}

bool PageEllipse::IsUsable() const {
  return a_ != 0.0f && b_ != 0.0f && std::isfinite(a_) && std::isfinite(b_);
}

CCA_Matrix PageEllipse::Place(int i, float w) const {
  const EllipseStep at = WalkEllipse(A2_, B2_, AB2_, start_, i, n_, step_, kDegToRad, kRadToDeg);
  const float x = at.x;
  const float y = at.y;
  const float r = at.r;

  // The angle is converted twice on purpose of precision: the position uses this single-precision
  // product, the rotation below a double one. Sharing one value could change the last digits of
  // the result.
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
