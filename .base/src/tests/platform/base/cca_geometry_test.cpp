/*
 * Tests the float rectangle: null and empty states, offset, normalising, intersection and union.
 * Intersect and Union change the rectangle they are called on, so each table row runs them on
 * separate copies. In the table, a rectangle without area adds nothing to a union and gives the
 * null rectangle when intersected.
 */
#include "platform/cca_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Expected values run left, top, right, bottom, as in the CCA_GRect constructor.
void ExpectRect(const CCA_GRect& r, float l, float t, float rt, float b) {
  EXPECT_FLOAT_EQ(r.left, l);
  EXPECT_FLOAT_EQ(r.top, t);
  EXPECT_FLOAT_EQ(r.right, rt);
  EXPECT_FLOAT_EQ(r.bottom, b);
}

TEST(CcaGRectTest, NullEmptyAndOffset) {
  CCA_GRect r;
  EXPECT_TRUE(r.IsRectNull());
  EXPECT_TRUE(r.IsRectEmpty());
  r = CCA_GRect(1, 2, 4, 8);
  EXPECT_FALSE(r.IsRectNull());
  EXPECT_FALSE(r.IsRectEmpty());
  EXPECT_FLOAT_EQ(r.Width(), 3);
  EXPECT_FLOAT_EQ(r.Height(), 6);
  r.OffsetRect(-1, 0.5f);
  ExpectRect(r, 0, 2.5f, 3, 8.5f);
  EXPECT_TRUE(CCA_GRect(0, 0, 5, 0).IsRectEmpty());
  // Comparisons with NaN are false, so an emptiness test that only asked for right <= left would
  // miss this one.
  EXPECT_TRUE(CCA_GRect(0, 0, NAN, 5).IsRectEmpty());
}

TEST(CcaGRectTest, Normalize) {
  CCA_GRect r(5, 9, 1, 2);
  // Both pairs arrive reversed: 5 and 1 swap, and so do 9 and 2.
  r.Normalize();
  ExpectRect(r, 1, 2, 5, 9);
}

TEST(CcaGRectTest, IntersectAndUnionTable) {
  struct Case {
    CCA_GRect a, b, intersect, unite;
  } cases[] = {
      {{0, 0, 10, 10}, {5, 5, 15, 15}, {5, 5, 10, 10}, {0, 0, 15, 15}},
      {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}, {0, 0, 10, 10}},
      // Disjoint: the intersection is the null rectangle.
      {{0, 0, 1, 1}, {2, 2, 3, 3}, {0, 0, 0, 0}, {0, 0, 3, 3}},
      // Touching edges share no area.
      {{0, 0, 1, 1}, {1, 0, 2, 1}, {0, 0, 0, 0}, {0, 0, 2, 1}},
      // An empty side does not widen a union.
      {{-5, -5, -5, -5}, {1, 1, 2, 2}, {0, 0, 0, 0}, {1, 1, 2, 2}},
      {{1, 1, 2, 2}, {7, 7, 7, 9}, {0, 0, 0, 0}, {1, 1, 2, 2}},
  };
  for (const Case& c : cases) {
    CCA_GRect i = c.a;
    i.Intersect(c.b);
    ExpectRect(i, c.intersect.left, c.intersect.top, c.intersect.right, c.intersect.bottom);
    CCA_GRect u = c.a;
    u.Union(c.b);
    ExpectRect(u, c.unite.left, c.unite.top, c.unite.right, c.unite.bottom);
  }
}

}  // namespace
