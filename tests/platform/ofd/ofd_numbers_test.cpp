/*
 * Checks how attribute texts become boxes, matrices, ids and flags. Boxes are written as x, y,
 * width and height but come out as edges, and a boundary differs from a box in accepting negative
 * sizes. A text that cannot be read leaves the box, origin or matrix it was meant for unchanged,
 * while ids fall back to 0 and flags to the default passed in.
 */
#include "ofd/ofd_numbers.h"

#include <gtest/gtest.h>

namespace {

TEST(OfdNumbers, Boxes) {
  struct {
    const char* text;
    bool ok;
    CCA_GRect expected;
  } cases[] = {
      {"10 20 30 40", true, CCA_GRect(10, 20, 40, 60)},
      {" 1.5,2.5 3 4 ", true, CCA_GRect(1.5f, 2.5f, 4.5f, 6.5f)},
      {"0 0 0 0", true, CCA_GRect(0, 0, 0, 0)},
      {"10 20 -1 40", false, CCA_GRect()},   // negative size
      {"10 20 30", false, CCA_GRect()},      // too few
      {"10 20 30 40 50", false, CCA_GRect()},
      {"3e38 0 3e38 1", false, CCA_GRect()},  // the right edge overflows
      {"a b c d", false, CCA_GRect()},
  };
  for (const auto& c : cases) {
    // Filled with sevens so that a refused text can be seen to have written nothing.
    CCA_GRect rect(7, 7, 7, 7);
    EXPECT_EQ(OFD_ParseBox(c.text, rect), c.ok) << c.text;
    CCA_GRect want = c.ok ? c.expected : CCA_GRect(7, 7, 7, 7);
    EXPECT_FLOAT_EQ(rect.left, want.left) << c.text;
    EXPECT_FLOAT_EQ(rect.top, want.top) << c.text;
    EXPECT_FLOAT_EQ(rect.right, want.right) << c.text;
    EXPECT_FLOAT_EQ(rect.bottom, want.bottom) << c.text;
  }
}

TEST(OfdNumbers, BoundariesWithNegativeExtentsSpanTheirArea) {
  struct {
    const char* text;
    bool ok;
    CCA_GRect expected;
    float originX, originY;  // the written x, y
  } cases[] = {
      {"10 20 30 40", true, CCA_GRect(10, 20, 40, 60), 10, 20},
      {"40 20 -30 40", true, CCA_GRect(10, 20, 40, 60), 40, 20},
      {"10 60 30 -40", true, CCA_GRect(10, 20, 40, 60), 10, 60},
      {"40 60 -30 -40", true, CCA_GRect(10, 20, 40, 60), 40, 60},
      {"-3e38 0 -3e38 1", false, CCA_GRect(), 7, 7},  // the left edge overflows
      {"10 20 -30", false, CCA_GRect(), 7, 7},
  };
  for (const auto& c : cases) {
    CCA_GRect rect(7, 7, 7, 7);
    float x = 7;
    float y = 7;
    EXPECT_EQ(OFD_ParseBoundary(c.text, rect, &x, &y), c.ok) << c.text;
    EXPECT_EQ(x, c.originX) << c.text;
    EXPECT_EQ(y, c.originY) << c.text;
    CCA_GRect want = c.ok ? c.expected : CCA_GRect(7, 7, 7, 7);
    EXPECT_FLOAT_EQ(rect.left, want.left) << c.text;
    EXPECT_FLOAT_EQ(rect.top, want.top) << c.text;
    EXPECT_FLOAT_EQ(rect.right, want.right) << c.text;
    EXPECT_FLOAT_EQ(rect.bottom, want.bottom) << c.text;
  }
}

TEST(OfdNumbers, MatricesIdsAndFlags) {
  CCA_Matrix m;
  EXPECT_TRUE(OFD_ParseMatrix("2 0 0 3 4 5", m));
  EXPECT_FLOAT_EQ(m.d, 3);
  EXPECT_FLOAT_EQ(m.f, 5);
  EXPECT_FALSE(OFD_ParseMatrix("1 0 0 1 0", m));
  EXPECT_FLOAT_EQ(m.a, 2);  // unchanged

  EXPECT_EQ(OFD_ParseId(" 42 "), 42u);
  // 4294967296 is 2^32, one more than 32 bits can hold.
  EXPECT_EQ(OFD_ParseId("4294967296"), 0u);  // does not fit
  EXPECT_EQ(OFD_ParseId("-3"), 0u);
  EXPECT_EQ(OFD_ParseId("7a"), 0u);
  EXPECT_EQ(OFD_ParseId(nullptr), 0u);

  EXPECT_TRUE(OFD_ParseBool("true", false));
  // The default is the opposite of the text here and above, so the result can only come from the
  // text.
  EXPECT_FALSE(OFD_ParseBool(" false ", true));
  EXPECT_TRUE(OFD_ParseBool("maybe", true));
  EXPECT_FALSE(OFD_ParseBool("", false));
}

}  // namespace
