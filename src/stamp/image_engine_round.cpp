/*
 * Draws a text clockwise around an ellipse centred on the device, one glyph per DrawText call. The
 * alignment picks the quadrant of the first glyph, and equal angle steps of 360 / n lead to the
 * others. For each glyph the loop finds the point on the ellipse, then the tangent there, and
 * builds a matrix that turns the glyph along it.
 */
#include "stamp/image_engine_round.h"

#include <cmath>
#include <cstdint>

#include "platform/cca_matrix.h"
#include "platform/ica_device.h"
#include "stamp/stamp_math.h"

namespace varnel {

namespace {

// The half size less the offset as the unsigned difference it is defined as;
// false when that difference would wrap (offset beyond the half size).
bool SemiAxisBase(unsigned int size, int offset, float& base) {
  // The subtraction is checked in 64 bits first. A negative offset enlarges the axis: size 100 and
  // offset -10 give 50 + 10 = 60, as the unsigned wrap cancels out.
  const uint32_t half = size / 2u;
  if (static_cast<int64_t>(half) - static_cast<int64_t>(offset) < 0) return false;
  base = static_cast<float>(half - static_cast<uint32_t>(offset));
  return true;
}

// Quadrants in clockwise order on the device: 0 upper-left, 1 upper-right,
// 2 lower-right, 3 lower-left.
bool XPositive(int quadrant) { return quadrant == 1 || quadrant == 2; }
bool YPositive(int quadrant) { return quadrant == 0 || quadrant == 1; }

}  // namespace

// The result divided by 90 is the first quadrant, so 0 begins at the left end of the ellipse, 90
// at the top, 180 at the right end and 270 at the bottom. Other pairs count as 0.
int ImageEngine_Round::StartAngle(const std::string& horizontalAlign,
                                  const std::string& verticalAlign) {
  if (horizontalAlign == "Right" && verticalAlign == "Center") return 0;
  if (horizontalAlign == "Center" && verticalAlign == "Top") return 90;
  if (horizontalAlign == "Left" && verticalAlign == "Center") return 180;
  if (horizontalAlign == "Center" && verticalAlign == "Bottom") return 270;
  return 0;
}

bool ImageEngine_Round::Draw(ICA_Device* device) {
  const int n = text.GetLength();
  if (!text.GetBuffer() || n <= 0) return false;
  if (!device || !font) return false;
  const CA_WCHAR* units = text.GetBuffer();
  const float size = fontSize;

  const float s = size / 3.0f;
  // Two thirds of the font size: width 200, offset 10 and size 12 give rx = 100 - 10 - 8 = 82.
  const float inset = s + s;
  float baseX = 0.0f;
  float baseY = 0.0f;
  if (!SemiAxisBase(deviceWidth, offsetX, baseX) || !SemiAxisBase(deviceHeight, offsetY, baseY)) {
    return false;
  }
  const float rx = baseX - inset;
  const float ry = baseY - inset;
  // A zero axis would lead to 0 / 0 below; the negated test also turns away NaN. A negative axis
  // passes, since only the squares are used.
  if (!(rx != 0.0f && ry != 0.0f && std::isfinite(rx) && std::isfinite(ry))) return false;
  const float A2 = rx * rx;
  const float B2 = ry * ry;
  const float AB2 = (A2 * ry) * ry;

  const float step = 360.0f / static_cast<float>(n);
  const int start = StartAngle(horizontalAlign, verticalAlign);
  const bool fromVertical = start == 90 || start == 270;
  const int64_t q1 = n / 4;
  const int64_t q2 = n / 2;
  const int64_t q3 = (3 * static_cast<int64_t>(n)) / 4;
  const float cx = static_cast<float>(deviceWidth / 2u);
  const float cy = static_cast<float>(deviceHeight / 2u);

  for (int i = 0; i < n; ++i) {
    // Comparing integers tells exactly whether i * 360 / n is within 90, 180 or 270 degrees, with
    // no float rounding at the borders. With n = 8 the glyphs 0-2, 3-4, 5-6 and 7 get k = 0, 1, 2
    // and 3.
    const int k = i <= q1 ? 0 : i <= q2 ? 1 : i <= q3 ? 2 : 3;
    const int quadrant = (start / 90 + k) % 4;
    const float phi = static_cast<float>(i) * step;

    float degrees;
    // The slope angle is measured from the horizontal axis, so a start at the top or bottom needs
    // the complement of phi. Only the square of its tangent is used; the signs of x and y come
    // from the quadrant.
    if (k == 0 || k == 2) {
      degrees = fromVertical ? 90.0f - phi : phi;
    } else {
      degrees = fromVertical ? phi - 90.0f : phi - 180.0f;
    }
    const float t = static_cast<float>(std::tan(static_cast<double>(degrees) * degToRad));

    const float xMag = static_cast<float>(std::sqrt(static_cast<double>(AB2 / ((t * A2) * t + B2))));
    const float x = XPositive(quadrant) ? xMag : -xMag;
    // Near the ends of the horizontal axis rounding can push the difference just below zero; fabs
    // keeps the root from becoming NaN.
    const float yMag = static_cast<float>(
        std::sqrt(static_cast<double>(std::fabs(AB2 - (B2 * x) * x) / A2)));
    const float y = YPositive(quadrant) ? yMag : -yMag;

    const float quotient = -(B2 * x) / (A2 * y);
    const float slopeRad = static_cast<float>(std::atan(static_cast<double>(quotient)));
    const float delta = static_cast<float>(static_cast<double>(slopeRad) * radToDeg);
    // The arctangent covers only -90 to 90 degrees, so the lower quadrants are brought to
    // upside-down angles. On a circle with delta 45, quadrant 2 gives 135 and quadrant 3 gives
    // -135.
    float r;
    if (quadrant == 0 || quadrant == 1) {
      r = -delta;
    } else if (quadrant == 2) {
      r = 180.0f - std::fabs(delta);
    } else {
      r = std::fabs(delta) - 180.0f;
    }

    const unsigned int glyph = font->GlyphIndexFromCharCode(units[i]);
    const float w = glyph == 0 ? 0.0f : GlyphMetricAt(font->GetGlyphWidth(glyph), size);

    const double rad = static_cast<double>(r) * degToRad;
    const float cosR = static_cast<float>(std::cos(rad));
    const float sinR = static_cast<float>(std::sin(rad));
    // Steps back half the advance along the tangent so that the glyph's middle, not its origin,
    // meets the point. With r = 90 and w = 10 the origin moves up by 5.
    const float e = (cx + x) - (w * 0.5f) * cosR;
    const float f = (cy - y) - (w * 0.5f) * sinR;
    const CCA_Matrix matrix(cosR, sinR, -sinR, cosR, e, f);
    if (!matrix.IsFinite()) continue;

    const CA_WCHAR unit = units[i];
    device->DrawText(&unit, 1, font.get(), size, &matrix, color);
  }
  return true;
}

}  // namespace varnel
