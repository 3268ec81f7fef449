#ifndef VARNEL_STAMP_PAGE_ELLIPSE_H_
#define VARNEL_STAMP_PAGE_ELLIPSE_H_

#include "platform/cca_geometry.h"
#include "platform/cca_matrix.h"

namespace varnel {

// Round stamp text in page millimetres: the ellipse inscribed in a box,
// centred on its centre. Unlike the device engine, the horizontal semi-axis
// is inset by offsetY and the vertical one by offsetX (millimetres here),
// each also by two thirds of the em size.
class PageEllipse {
 public:
  // `n` units (at least 1) at em size `size` (mm); the alignment codes pick
  // the start point.
  PageEllipse(const CCA_GRect& box, int offsetX, int offsetY, int horizontalAlign,
              int verticalAlign, float size, int n);

  // False when a semi-axis is zero or not finite: every glyph position would
  // then not be a number.
  bool IsUsable() const;

  // The placement matrix of unit `i` whose advance is `w` mm: a rotation by
  // the glyph's angle about its baseline origin, half the advance back from
  // its point of the ellipse. Not finite when the ellipse is not usable.
  CCA_Matrix Place(int i, float w) const;

  // 0 (left end of the horizontal axis), 90 (top), 180 (right end) or 270
  // (bottom), from the alignment codes.
  static int StartCode(int horizontalAlign, int verticalAlign);

 private:
  float cx_;
  float cy_;
  float a_;
  float b_;
  float A2_;
  float B2_;
  float AB2_;
  float step_;
  int start_;
  int n_;
};

}  // namespace varnel

#endif  // VARNEL_STAMP_PAGE_ELLIPSE_H_
