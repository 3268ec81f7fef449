#include "ofd/ofd_pathdata.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Verbs as letters: M move, L line, C cubic, Z close.
std::string Verbs(const CCA_Path& path) {
  std::string out;
  for (CCA_Path::Verb verb : path.verbs()) {
    out += verb == CCA_Path::kMoveTo ? 'M' : verb == CCA_Path::kLineTo ? 'L'
           : verb == CCA_Path::kCubicTo                               ? 'C'
                                                                      : 'Z';
  }
  return out;
}

struct PathCase {
  const char* data;
  bool ok;
  const char* verbs;
};

const PathCase kCases[] = {
    {"M 0 0 L 10 0 L 10 10 C", true, "MLLZ"},
    {"S 0 0 L 10 0 Z", true, "MLZ"},
    {"M 0 0 B 1 1 2 2 3 3", true, "MC"},
    {"M 0 0 Q 5 5 10 0", true, "MC"},
    {"M 0 0 L 1 0 2 0 3 0", true, "MLLL"},  // operands repeat the command
    {"M 0,0 L 1,1", true, "ML"},
    {"m 0 0 l 1 1 z", true, "MLZ"},
    {"M 1e1 -2.5E-1 L .5 +3", true, "ML"},
    {"L 5 5 L 6 6", true, "ML"},  // no current point: starts there
    {"", true, ""},
    {"M 0 0 L 10", false, "M"},       // too few operands: what came before stays
    {"M 0 0 X 1 1", false, "M"},      // unknown command
    {"M 0 0 L 1 nan", false, "M"},    // not a finite number
    {"M 0 0 L 1e39 1", false, "M"},   // overflows float
    {"10 10", false, ""},             // numbers before any command
};

TEST(OfdPathData, Commands) {
  for (const PathCase& c : kCases) {
    CCA_Path path;
    EXPECT_EQ(OFD_ParsePathData(c.data, path), c.ok) << c.data;
    EXPECT_EQ(Verbs(path), c.verbs) << c.data;
  }
}

TEST(OfdPathData, PointsKeepTheirValues) {
  CCA_Path path;
  ASSERT_TRUE(OFD_ParsePathData("M 1.5 2 L 3 -4", path));
  ASSERT_EQ(path.points().size(), 2u);
  EXPECT_FLOAT_EQ(path.points()[0].x, 1.5f);
  EXPECT_FLOAT_EQ(path.points()[0].y, 2.f);
  EXPECT_FLOAT_EQ(path.points()[1].x, 3.f);
  EXPECT_FLOAT_EQ(path.points()[1].y, -4.f);
}

TEST(OfdPathData, ArcEndsAtItsEndPoint) {
  // A full ring as two half arcs: the cubics must end on the given points.
  CCA_Path path;
  ASSERT_TRUE(OFD_ParsePathData("M 0 20 A 20 20 0 1 0 40 20 A 20 20 0 1 0 0 20 C", path));
  ASSERT_GE(path.points().size(), 7u);
  bool sawRight = false;
  for (const CCA_Path::Point& p : path.points()) {
    if (std::abs(p.x - 40) < 1e-3 && std::abs(p.y - 20) < 1e-3) sawRight = true;
  }
  EXPECT_TRUE(sawRight);
  EXPECT_NEAR(path.points().back().x, 0, 1e-3);
  EXPECT_NEAR(path.points().back().y, 20, 1e-3);
}

}  // namespace
