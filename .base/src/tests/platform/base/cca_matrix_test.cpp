/*
 * Pins down the arithmetic of the 2D affine matrix: identity and finite checks, concatenation,
 * inversion, and mapping of points and rectangles. Some checks compare bits, so regrouping a sum
 * can break them even where the algebra is equal.
 */
#include "platform/cca_matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// Unlike ==, this tells 0 from -0 and accepts a NaN with the same bits.
bool SameBits(float x, float y) { return std::memcmp(&x, &y, sizeof(float)) == 0; }

TEST(CcaMatrixTest, DefaultIsIdentity) {
  CCA_Matrix m;
  EXPECT_TRUE(m.IsIdentity());
  EXPECT_TRUE(m.IsFinite());
  // An offset of 1e-7 already ends the identity, so no tolerance of that size may be added.
  m.Set(1, 0, 0, 1, 0, 1e-7f);
  EXPECT_FALSE(m.IsIdentity());
  m.SetIdentity();
  EXPECT_TRUE(m.IsIdentity());
  EXPECT_FALSE(CCA_Matrix(1, 0, 0, INFINITY, 0, 0).IsFinite());
  EXPECT_FALSE(CCA_Matrix(1, 0, 0, 1, NAN, 0).IsFinite());
}

TEST(CcaMatrixTest, ContactAppliesThisThenOther) {
  CCA_Matrix scale(2, 0, 0, 3, 0, 0);
  CCA_Matrix move(1, 0, 0, 1, 10, 20);
  CCA_Matrix m = scale;
  // Scale first: (1, 1) becomes (2, 3), then moves to (12, 23).
  m.Contact(move);
  float x = 1, y = 1;
  m.TransformPoint(x, y);
  EXPECT_FLOAT_EQ(x, 12);
  EXPECT_FLOAT_EQ(y, 23);

  m = move;
  // Move first: (1, 1) becomes (11, 21), then scales to (22, 63).
  m.Contact(scale);
  x = 1;
  y = 1;
  m.TransformPoint(x, y);
  EXPECT_FLOAT_EQ(x, 22);
  EXPECT_FLOAT_EQ(y, 63);
}

TEST(CcaMatrixTest, ContactKeepsItsOperandOrder) {
  // e*m.a + f*m.c + m.e summed left to right gives 1; any other grouping
  // loses the 1 next to 1e8 in single precision.
  CCA_Matrix m(1, 0, 0, 1, 1e8f, -1e8f);
  m.Contact(CCA_Matrix(1, 0, 1, 0, 1, 0));
  EXPECT_TRUE(SameBits(m.e, 1.0f)) << m.e;

  CCA_Matrix p(0.1f, 0.7f, -0.3f, 1.9f, 3.3f, -7.1f);
  CCA_Matrix q(1.7f, -0.2f, 0.45f, 0.9f, 11.5f, 0.25f);
  CCA_Matrix r = p;
  r.Contact(q);
  // Storing to volatile rounds each product to float, so the expected value is not computed with
  // extra precision or a fused multiply-add.
  volatile float t1 = p.a * q.a, t2 = p.b * q.c;
  EXPECT_TRUE(SameBits(r.a, t1 + t2));
  volatile float u1 = p.e * q.b, u2 = p.f * q.d;
  volatile float u3 = u1 + u2;
  EXPECT_TRUE(SameBits(r.f, u3 + q.f));
}

TEST(CcaMatrixTest, InvertRoundTrips) {
  CCA_Matrix m(0.5f, 0.25f, -1.5f, 2, 30, -4);
  CCA_Matrix inverse = m;
  ASSERT_TRUE(inverse.Invert());
  CCA_Matrix product = m;
  product.Contact(inverse);
  const float expected[6] = {1, 0, 0, 1, 0, 0};
  const float got[6] = {product.a, product.b, product.c, product.d, product.e, product.f};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(got[i], expected[i], 1e-5f) << i;
}

TEST(CcaMatrixTest, InvertRefusesSingularAndNonFinite) {
  // The last has an inverse too large for a float.
  const CCA_Matrix cases[] = {CCA_Matrix(1, 2, 2, 4, 5, 6), CCA_Matrix(0, 0, 0, 0, 0, 0),
                              CCA_Matrix(1, 0, 0, 1, NAN, 0), CCA_Matrix(1e-39f, 0, 0, 1e-39f, 0, 0)};
  // The first is singular because 1 * 4 - 2 * 2 = 0.
  for (const CCA_Matrix& c : cases) {
    CCA_Matrix m = c;
    EXPECT_FALSE(m.Invert());
    // Compares bytes because a NaN is unequal to itself; a refused matrix must stay untouched.
    EXPECT_EQ(std::memcmp(&m, &c, sizeof(m)), 0);
  }
}

TEST(CcaMatrixTest, TransformRectIsTheBoundingBox) {
  // A quarter turn then a move.
  CCA_Matrix m(0, 1, -1, 0, 100, 0);
  CCA_GRect r(0, 0, 10, 20);
  // Here x becomes 100 - y and y becomes x, so the y range 0 to 20 turns into x from 80 to 100.
  m.TransformRect(r);
  EXPECT_FLOAT_EQ(r.left, 80);
  EXPECT_FLOAT_EQ(r.top, 0);
  EXPECT_FLOAT_EQ(r.right, 100);
  EXPECT_FLOAT_EQ(r.bottom, 10);

  CCA_Matrix flip(1, 0, 0, -1, 0, 50);
  CCA_GRect s(1, 2, 3, 4);
  // With y mapped to 50 - y, 2 goes to 48 and 4 to 46; the edges are put back in order, so top is
  // 46.
  flip.TransformRect(s);
  EXPECT_FLOAT_EQ(s.top, 46);
  EXPECT_FLOAT_EQ(s.bottom, 48);
}

TEST(CcaMatrixTest, Scales) {
  CCA_Matrix m(3, 4, -1, 0, 7, 7);
  // The length of (3, 4) is sqrt(9 + 16) = 5. Below, (-1, 0) gives 1, so the sign is lost, and the
  // offsets play no part.
  EXPECT_FLOAT_EQ(m.GetXScale(), 5);
  EXPECT_FLOAT_EQ(m.GetYScale(), 1);
}

}  // namespace
