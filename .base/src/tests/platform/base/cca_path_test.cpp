#include "platform/cca_path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Verb = CCA_Path::Verb;

// Point at t of the cubic starting at `from` (points p[0..2]).
CCA_Path::Point CubicAt(CCA_Path::Point from, const CCA_Path::Point* p, double t) {
  double u = 1 - t;
  double x = u * u * u * from.x + 3 * u * u * t * p[0].x + 3 * u * t * t * p[1].x +
             t * t * t * p[2].x;
  double y = u * u * u * from.y + 3 * u * u * t * p[0].y + 3 * u * t * t * p[1].y +
             t * t * t * p[2].y;
  return {float(x), float(y)};
}

// Largest distance from the circle (cx, cy, r) over samples of every cubic.
double MaxRadiusError(const CCA_Path& path, double cx, double cy, double r) {
  double worst = 0;
  const std::vector<CCA_Path::Point>& pts = path.points();
  for (std::size_t i = 1; i + 2 < pts.size(); i += 3) {
    for (double t = 0; t <= 1; t += 0.125) {
      CCA_Path::Point p = CubicAt(pts[i - 1], &pts[i], t);
      worst = std::max(worst, std::fabs(std::hypot(p.x - cx, p.y - cy) - r));
    }
  }
  return worst;
}

TEST(CcaPathTest, QuarterArcIsOneCubic) {
  CCA_Path path;
  path.MoveTo(1, 0);
  path.ArcTo(1, 1, 0, false, true, 0, 1);
  ASSERT_EQ(path.verbs(), (std::vector<Verb>{CCA_Path::kMoveTo, CCA_Path::kCubicTo}));
  const float k = 0.5522847f;
  const std::vector<CCA_Path::Point>& p = path.points();
  EXPECT_NEAR(p[1].x, 1, 1e-6);
  EXPECT_NEAR(p[1].y, k, 1e-6);
  EXPECT_NEAR(p[2].x, k, 1e-6);
  EXPECT_NEAR(p[2].y, 1, 1e-6);
  EXPECT_EQ(p[3].x, 0);  // the end point is exact
  EXPECT_EQ(p[3].y, 1);
}

TEST(CcaPathTest, ArcFlagsPickTheFourArcs) {
  // Circles of radius 2 through (0, 0) and (2, 0) have centres (1, +-sqrt 3);
  // the short arc spans 60 degrees, the long one 300.
  const double h = std::sqrt(3.0);
  struct Case {
    bool large, sweep;
    double cy;
    std::size_t cubics;
  } cases[] = {
      {false, true, h, 1}, {true, false, h, 4}, {false, false, -h, 1}, {true, true, -h, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.large << c.sweep);
    CCA_Path path;
    path.MoveTo(0, 0);
    path.ArcTo(2, 2, 0, c.large, c.sweep, 2, 0);
    EXPECT_EQ(path.verbs().size(), 1 + c.cubics);
    EXPECT_LT(MaxRadiusError(path, 1, c.cy, 2), 2e-3);
    EXPECT_EQ(path.points().back().x, 2);
    EXPECT_EQ(path.points().back().y, 0);
  }
}

TEST(CcaPathTest, ArcRadiiTooSmallAreScaledUp) {
  CCA_Path path;
  path.MoveTo(0, 0);
  path.ArcTo(1, 1, 0, false, true, 4, 0);  // needs radius 2: a half circle
  EXPECT_EQ(path.verbs().size(), 3u);
  EXPECT_LT(MaxRadiusError(path, 2, 0, 2), 2e-3);
}

TEST(CcaPathTest, RotatedEllipseArc) {
  // Half of an ellipse with radii 4 and 1, turned by 90 degrees: from the
  // top of the long axis to the bottom.
  CCA_Path path;
  path.MoveTo(0, -4);
  path.ArcTo(4, 1, 90, false, true, 0, 4);
  const std::vector<CCA_Path::Point>& pts = path.points();
  for (std::size_t i = 1; i + 2 < pts.size(); i += 3) {
    for (double t = 0; t <= 1; t += 0.25) {
      CCA_Path::Point p = CubicAt(pts[i - 1], &pts[i], t);
      double on = (p.x * p.x) / 1.0 + (p.y * p.y) / 16.0;
      EXPECT_NEAR(on, 1, 2e-3);
    }
  }
}

TEST(CcaPathTest, DegenerateArcs) {
  CCA_Path same;
  same.MoveTo(3, 3);
  same.ArcTo(5, 5, 0, false, false, 3, 3);
  EXPECT_EQ(same.verbs().size(), 1u);

  CCA_Path flat;
  flat.MoveTo(0, 0);
  flat.ArcTo(0, 5, 0, false, false, 3, 4);
  EXPECT_EQ(flat.verbs(), (std::vector<Verb>{CCA_Path::kMoveTo, CCA_Path::kLineTo}));

  CCA_Path bad;
  bad.MoveTo(0, 0);
  bad.ArcTo(NAN, 5, 0, false, false, 3, 4);
  EXPECT_EQ(bad.verbs().back(), CCA_Path::kLineTo);
}

TEST(CcaPathTest, SubpathsAlwaysStartWithAMove) {
  CCA_Path path;
  path.LineTo(1, 1);  // no current point: moves to (0, 0) first
  path.MoveTo(5, 5);
  path.MoveTo(6, 6);  // replaces the previous move
  path.LineTo(7, 6);
  path.Close();
  path.Close();       // nothing to close
  path.LineTo(8, 8);  // after a close: starts again at (6, 6)
  EXPECT_EQ(path.verbs(),
            (std::vector<Verb>{CCA_Path::kMoveTo, CCA_Path::kLineTo, CCA_Path::kMoveTo,
                               CCA_Path::kLineTo, CCA_Path::kClose, CCA_Path::kMoveTo,
                               CCA_Path::kLineTo}));
  const std::vector<CCA_Path::Point>& p = path.points();
  ASSERT_EQ(p.size(), 6u);
  EXPECT_EQ(p[0].x, 0);
  EXPECT_EQ(p[2].x, 6);
  EXPECT_EQ(p[4].x, 6);
  EXPECT_EQ(p[4].y, 6);
}

TEST(CcaPathTest, QuadBecomesTheSameCurveAsCubic) {
  CCA_Path path;
  path.MoveTo(0, 0);
  path.QuadTo(3, 6, 6, 0);
  ASSERT_EQ(path.points().size(), 4u);
  const std::vector<CCA_Path::Point>& p = path.points();
  EXPECT_FLOAT_EQ(p[1].x, 2);
  EXPECT_FLOAT_EQ(p[1].y, 4);
  EXPECT_FLOAT_EQ(p[2].x, 4);
  EXPECT_FLOAT_EQ(p[2].y, 4);
  // The quadratic's apex at t = 0.5 is (3, 3).
  CCA_Path::Point mid = CubicAt(p[0], &p[1], 0.5);
  EXPECT_FLOAT_EQ(mid.x, 3);
  EXPECT_FLOAT_EQ(mid.y, 3);
}

TEST(CcaPathTest, AppendRect) {
  CCA_Path path;
  EXPECT_TRUE(path.IsEmpty());
  path.AppendRect(1, 2, 3, 4);
  EXPECT_EQ(path.verbs(), (std::vector<Verb>{CCA_Path::kMoveTo, CCA_Path::kLineTo,
                                             CCA_Path::kLineTo, CCA_Path::kLineTo,
                                             CCA_Path::kClose}));
  EXPECT_EQ(path.points()[2].x, 4);
  EXPECT_EQ(path.points()[2].y, 6);
}

}  // namespace
