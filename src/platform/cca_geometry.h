#ifndef VARNEL_PLATFORM_CCA_GEOMETRY_H_
#define VARNEL_PLATFORM_CCA_GEOMETRY_H_

#include "ca_export.h"

struct CCA_Point {
  int x = 0;
  int y = 0;
  CCA_Point() = default;
  CCA_Point(int px, int py) : x(px), y(py) {}
};

struct CCA_Size {
  int width = 0;
  int height = 0;
  CCA_Size() = default;
  CCA_Size(int w, int h) : width(w), height(h) {}
};

// Integer pixel rectangle, right and bottom exclusive.
struct CCA_Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  CCA_Rect() = default;
  CCA_Rect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

// Float rectangle (page millimetres or device pixels, y down).
class CA_EXPORT CCA_GRect {
 public:
  float left = 0;
  float top = 0;
  float right = 0;
  float bottom = 0;

  CCA_GRect() = default;
  CCA_GRect(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}

  float Width() const { return right - left; }
  float Height() const { return bottom - top; }
  void OffsetRect(float dx, float dy) {
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
  }
  // A null rectangle is all zeros: the "absent" value of optional rectangles.
  bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  // No area (or not a number).
  bool IsRectEmpty() const { return !(right > left && bottom > top); }
  // Normalises so that left <= right and top <= bottom.
  void Normalize();
  // Both expect normalised rectangles. An empty intersection is the null
  // rectangle; Union ignores empty rectangles on either side.
  void Intersect(const CCA_GRect& other);
  void Union(const CCA_GRect& other);
};

#endif  // VARNEL_PLATFORM_CCA_GEOMETRY_H_
