/*
 * Records outlines as a list of verbs and a parallel list of points, where a move or line takes
 * one point, a cubic three and a close none. Quadratics and arcs are turned into cubics on the way
 * in, so readers meet just four verbs. Each drawing call first makes sure an open subpath exists,
 * which also guarantees a last point to start from.
 */
#include "platform/cca_path.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Angle from vector u to vector v, in (-pi, pi].
double VectorAngle(double ux, double uy, double vx, double vy) {
  return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
}

}  // namespace

void CCA_Path::MoveTo(float x, float y) {
  // A move right after a move replaces it: an empty subpath draws nothing.
  if (!verbs_.empty() && verbs_.back() == kMoveTo) {
    points_.back() = {x, y};
  } else {
    verbs_.push_back(kMoveTo);
    points_.push_back({x, y});
  }
  // Remembered for drawing that continues after a close.
  start_ = {x, y};
}

// Drawing without a current point, or after a close, starts a subpath at the
// last subpath start so that every segment follows a move.
void CCA_Path::EnsureSubpath() {
  if (verbs_.empty() || verbs_.back() == kClose) MoveTo(start_.x, start_.y);
}

void CCA_Path::LineTo(float x, float y) {
  EnsureSubpath();
  verbs_.push_back(kLineTo);
  points_.push_back({x, y});
}

void CCA_Path::CubicTo(float x1, float y1, float x2, float y2, float x3, float y3) {
  EnsureSubpath();
  verbs_.push_back(kCubicTo);
  points_.push_back({x1, y1});
  points_.push_back({x2, y2});
  points_.push_back({x3, y3});
}

void CCA_Path::QuadTo(float x1, float y1, float x2, float y2) {
  EnsureSubpath();
  // Must follow EnsureSubpath: after a close, the last stored point is the end of the closed
  // outline, not the place where drawing resumes.
  Point p0 = points_.back();
  // Raises the curve's degree without changing its shape: from 0 to 6 with control 3, the cubic
  // controls are 2 and 4.
  float c1x = p0.x + 2.0f / 3.0f * (x1 - p0.x);
  float c1y = p0.y + 2.0f / 3.0f * (y1 - p0.y);
  float c2x = x2 + 2.0f / 3.0f * (x1 - x2);
  float c2y = y2 + 2.0f / 3.0f * (y1 - y2);
  CubicTo(c1x, c1y, c2x, c2y, x2, y2);
}

void CCA_Path::Close() {
  if (verbs_.empty() || verbs_.back() == kClose) return;
  verbs_.push_back(kClose);
}

// Finds the ellipse's centre from the two end points, then the start angle and the signed sweep,
// and emits cubics along it. The rotation is in degrees. Equal end points add no curve, and a zero
// or non-finite radius gives a straight line.
void CCA_Path::ArcTo(float rx, float ry, float rotation, bool largeArc, bool sweep, float x,
                     float y) {
  EnsureSubpath();
  Point from = points_.back();
  if (from.x == x && from.y == y) return;
  double rxd = std::fabs(double(rx));
  double ryd = std::fabs(double(ry));
  if (rxd == 0 || ryd == 0 || !std::isfinite(rxd) || !std::isfinite(ryd)) {
    LineTo(x, y);
    return;
  }
  double phi = double(rotation) * kPi / 180.0;
  double cos_phi = std::cos(phi);
  double sin_phi = std::sin(phi);
  // Endpoint to centre parameterisation, radii scaled up when too small.
  double dx = (double(from.x) - x) / 2;
  double dy = (double(from.y) - y) / 2;
  double x1p = cos_phi * dx + sin_phi * dy;
  double y1p = -sin_phi * dx + cos_phi * dy;
  double lambda = (x1p * x1p) / (rxd * rxd) + (y1p * y1p) / (ryd * ryd);
  // Above 1 the ellipse cannot reach both points. For end points 10 apart and radii of 3, lambda
  // is 25/9, so the radii grow by 5/3 to 5 and just span the gap.
  if (lambda > 1) {
    double scale = std::sqrt(lambda);
    rxd *= scale;
    ryd *= scale;
  }
  double rx2 = rxd * rxd;
  double ry2 = ryd * ryd;
  double num = rx2 * ry2 - rx2 * y1p * y1p - ry2 * x1p * x1p;
  double den = rx2 * y1p * y1p + ry2 * x1p * x1p;
  // After scaling, num is about zero and rounding can push it below; the test keeps the square
  // root from giving NaN.
  double coef = (den > 0 && num > 0) ? std::sqrt(num / den) : 0;
  // Two centres fit the same end points, and the sign picks the one that matches both flags.
  if (largeArc == sweep) coef = -coef;
  double cxp = coef * rxd * y1p / ryd;
  double cyp = -coef * ryd * x1p / rxd;
  double cx = cos_phi * cxp - sin_phi * cyp + (double(from.x) + x) / 2;
  double cy = sin_phi * cxp + cos_phi * cyp + (double(from.y) + y) / 2;
  double ux = (x1p - cxp) / rxd;
  double uy = (y1p - cyp) / ryd;
  double vx = (-x1p - cxp) / rxd;
  double vy = (-y1p - cyp) / ryd;
  double theta = VectorAngle(1, 0, ux, uy);
  double delta = VectorAngle(ux, uy, vx, vy);
  // The angle found is the short way round. A sweep flag against its sign takes the long way: -90
  // degrees becomes 270, drawn as three cubics.
  if (!sweep && delta > 0) delta -= 2 * kPi;
  if (sweep && delta < 0) delta += 2 * kPi;

  // Quarter turns at most per cubic keeps the error far below a pixel.
  int segments = int(std::ceil(std::fabs(delta) / (kPi / 2) - 1e-9));
  // A tiny sweep can round to zero segments, which would divide by zero below. The small term
  // subtracted above keeps rounding noise from splitting an exact quarter turn in two.
  if (segments < 1) segments = 1;
  double step = delta / segments;
  // Control arm length for a unit circle, about 0.5523 for a quarter turn.
  double k = 4.0 / 3.0 * std::tan(step / 4);
  // Takes a point on the unit circle to the rotated, shifted ellipse.
  auto map = [&](double ex, double ey, float& ox, float& oy) {
    ox = float(cx + rxd * cos_phi * ex - ryd * sin_phi * ey);
    oy = float(cy + rxd * sin_phi * ex + ryd * cos_phi * ey);
  };
  double angle = theta;
  for (int i = 0; i < segments; ++i) {
    double next = angle + step;
    double c0 = std::cos(angle), s0 = std::sin(angle);
    double c1 = std::cos(next), s1 = std::sin(next);
    float p1x, p1y, p2x, p2y, p3x, p3y;
    map(c0 - k * s0, s0 + k * c0, p1x, p1y);
    map(c1 + k * s1, s1 - k * c1, p2x, p2y);
    // The last cubic ends on the caller's exact point, so rounding leaves no gap before the next
    // segment.
    if (i == segments - 1) {
      p3x = x;
      p3y = y;
    } else {
      map(c1, s1, p3x, p3y);
    }
    CubicTo(p1x, p1y, p2x, p2y, p3x, p3y);
    angle = next;
  }
}

// Adds a closed subpath of its own: five verbs and four points.
void CCA_Path::AppendRect(float x, float y, float w, float h) {
  MoveTo(x, y);
  LineTo(x + w, y);
  LineTo(x + w, y + h);
  LineTo(x, y + h);
  Close();
}
