/*
 * Finds one glyph's place and rotation on the ellipse without any state between calls. The index
 * picks a quarter, the quarter and start pick the quadrant, and the quadrant supplies the signs
 * that the square roots lose.
 */
#include "stamp/ellipse_walk.h"

#include <cmath>
#include <cstdint>

namespace varnel {

int QuarterOf(int i, int n) {
  const int64_t q1 = n / 4;
  const int64_t q2 = n / 2;
  const int64_t q3 = (3 * static_cast<int64_t>(n)) / 4;
  return i <= q1 ? 0 : i <= q2 ? 1 : i <= q3 ? 2 : 3;
}

EllipseStep WalkEllipse(float A2, float B2, float AB2, int start, int i, int n, float step,
                        double degToRad, double radToDeg) {
  const int quarter = QuarterOf(i, n);
  const bool fromVertical = start == 90 || start == 270;
  const float phi = static_cast<float>(i) * step;
  float degrees;
  // Only the square of the tangent is used, so the sign of `degrees` does not matter. Start 90
  // with n 8 and i 1 gives 90 - 45 = 45.
  if (quarter == 0 || quarter == 2) {
    degrees = fromVertical ? 90.0f - phi : phi;
  } else {
    degrees = fromVertical ? phi - 90.0f : phi - 180.0f;
  }
  const float t = static_cast<float>(std::tan(static_cast<double>(degrees) * degToRad));

  const int quadrant = (start / 90 + quarter) % 4;
  const float xMag =
      static_cast<float>(std::sqrt(static_cast<double>(AB2 / ((A2 * t) * t + B2))));
  // Negated magnitudes keep the sign of a zero, so that the slope below sees
  // the infinity of the right sign at the ends of the axes.
  EllipseStep out;
  out.x = (quadrant == 1 || quadrant == 2) ? xMag : -xMag;
  // Rounding can take the difference just below zero at the ends of the horizontal axis; the
  // absolute value keeps the root a number.
  const float yMag = static_cast<float>(
      std::sqrt(static_cast<double>(std::fabs(AB2 - (B2 * out.x) * out.x) / A2)));
  out.y = (quadrant == 0 || quadrant == 1) ? yMag : -yMag;

  const float quotient = -(B2 * out.x) / (A2 * out.y);
  const float slope = static_cast<float>(std::atan(static_cast<double>(quotient)));
  const float d = static_cast<float>(static_cast<double>(slope) * radToDeg);
  // The arc tangent covers only half a turn, so the lower quadrants are completed to 180. On a
  // circle, d = 45 in quadrant 2 becomes 135.
  if (quadrant == 0 || quadrant == 1) {
    out.r = -d;
  } else if (quadrant == 2) {
    out.r = 180.0f - std::fabs(d);
  } else {
    out.r = std::fabs(d) - 180.0f;
  }
  return out;
}

}  // namespace varnel
