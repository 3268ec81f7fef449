#ifndef VARNEL_STAMP_ELLIPSE_WALK_H_
#define VARNEL_STAMP_ELLIPSE_WALK_H_

namespace varnel {

// The step of round stamp text shared by the device and the page: where the
// ray of glyph i meets the ellipse, and how the glyph turns there.
//
// The ellipse has squared semi-axes A2 (horizontal) and B2 (vertical), AB2 =
// A2 * b * b. `start` is 0, 90, 180 or 270 degrees; the text walks clockwise
// (on a y-down surface) through four quadrants, 0 upper-left, 1
// upper-right, 2 lower-right, 3 lower-left.
struct EllipseStep {
  float x;  // from the centre, to the right
  float y;  // from the centre, upward
  float r;  // the glyph's rotation in degrees: -90 at the left end, 0 at the top
};

// Quarter 0..3 of unit i of n, by index alone: the bounds are n/4, n/2 and
// 3n/4.
int QuarterOf(int i, int n);

// Unit `i` of `n` at `step` degrees per unit, in single precision with the
// tangent, square roots and arc tangent in double as the layouts define.
EllipseStep WalkEllipse(float A2, float B2, float AB2, int start, int i, int n, float step,
                        double degToRad, double radToDeg);

}  // namespace varnel

#endif  // VARNEL_STAMP_ELLIPSE_WALK_H_
