#ifndef VARNEL_PLATFORM_CCA_PATH_H_
#define VARNEL_PLATFORM_CCA_PATH_H_

#include <vector>

#include "ca_export.h"

enum CA_FillRule : int { CA_FILL_NONZERO = 0, CA_FILL_EVENODD = 1 };
enum CA_LineCap : int { CA_CAP_BUTT = 0, CA_CAP_ROUND = 1, CA_CAP_SQUARE = 2 };
enum CA_LineJoin : int { CA_JOIN_MITER = 0, CA_JOIN_ROUND = 1, CA_JOIN_BEVEL = 2 };

struct CA_StrokeStyle {
  float width = 0.353f;  // 0 draws the thinnest visible line
  CA_LineCap cap = CA_CAP_BUTT;
  CA_LineJoin join = CA_JOIN_MITER;
  float miterLimit = 4.234f;
  float dashOffset = 0;
  std::vector<float> dashes;  // empty: solid
};

// A path of lines and cubic curves in user space.
class CA_EXPORT CCA_Path {
 public:
  enum Verb : unsigned char { kMoveTo, kLineTo, kCubicTo, kClose };
  struct Point {
    float x;
    float y;
  };

  // Lines, curves and arcs without a current point, or right after Close,
  // first move to the start of the last subpath ((0, 0) at first). A move
  // right after a move replaces it.
  void MoveTo(float x, float y);
  void LineTo(float x, float y);
  void CubicTo(float x1, float y1, float x2, float y2, float x3, float y3);
  // Quadratic curve, stored as the equivalent cubic.
  void QuadTo(float x1, float y1, float x2, float y2);
  void Close();
  // Elliptical arc as in SVG/OFD: to (x, y) with radii rx, ry, x-axis
  // rotation in degrees and the two flags; approximated by cubics.
  void ArcTo(float rx, float ry, float rotation, bool largeArc, bool sweep, float x, float y);
  void AppendRect(float x, float y, float w, float h);

  bool IsEmpty() const { return verbs_.empty(); }
  const std::vector<Verb>& verbs() const { return verbs_; }
  // kMoveTo and kLineTo take one point, kCubicTo three, kClose none.
  const std::vector<Point>& points() const { return points_; }

 private:
  bool HasCurrentPoint() const { return !points_.empty(); }
  void EnsureSubpath();
  std::vector<Verb> verbs_;
  std::vector<Point> points_;
  Point start_{0, 0};
};

#endif  // VARNEL_PLATFORM_CCA_PATH_H_
