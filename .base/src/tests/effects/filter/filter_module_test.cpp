/*
 * Checks the kernels handed to the convolution: how make_box fills them, when normalize rescales
 * them, and that their storage is released through the base type. Weights are compared as exact
 * doubles, because a last-bit change can move a blurred byte by one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "effects/filter/filter_t.h"
#include "effects/filter/make_box.h"
#include "effects/filter/normalize.h"

namespace {

// Copies the weights out; an empty kernel gives an empty vector.
std::vector<double> Weights(const filter::filter_t& kernel) {
  return std::vector<double>(kernel.data, kernel.data + kernel.size);
}

TEST(MakeBoxTest, EqualWeightsOfOneOverN) {
  for (int radius : {0, 1, 2, 5, 20}) {
    filter::filter_t box;
    filter::make_box(box, radius);
    const int n = 2 * radius + 1;
    ASSERT_NE(box.data, nullptr);
    EXPECT_EQ(box.size, n);
    EXPECT_EQ(box.radius, radius);
    EXPECT_EQ(Weights(box), std::vector<double>(size_t(n), 1.0 / n)) << "radius " << radius;
  }
}

TEST(MakeBoxTest, RadiiWithoutAKernelLeaveItEmpty) {
  // The last two would need 2r + 1 past a 32-bit size.
  for (int radius : {-1, -3, std::numeric_limits<int>::max(), 1 << 30}) {
    filter::filter_t box;
    filter::make_box(box, radius);
    EXPECT_EQ(box.data, nullptr) << radius;
    EXPECT_EQ(box.size, 0) << radius;
    EXPECT_EQ(box.radius, 0) << radius;
  }
}

TEST(NormalizeTest, ScalesUnlessTheSumIsAlreadyOne) {
  struct Case {
    std::vector<double> before;
    std::vector<double> after;
  };
  // Each weight is divided by the sum: five times 0.5 is 2.5, and 0.5 / 2.5 is 0.2. Three times
  // 0.3333333 is only 1e-7 short of 1, so it stays.
  const Case cases[] = {
      {{1.0, 2.0, 1.0}, {0.25, 0.5, 0.25}},
      {{0.5, 0.5, 0.5, 0.5, 0.5}, {0.2, 0.2, 0.2, 0.2, 0.2}},
      // Within 1e-6 of 1: untouched, though not exactly 1.
      {{0.3333333, 0.3333333, 0.3333333}, {0.3333333, 0.3333333, 0.3333333}},
      {{1.0 / 3, 1.0 / 3, 1.0 / 3}, {1.0 / 3, 1.0 / 3, 1.0 / 3}},
      // 1e-5 off: scaled.
      {{0.50001, 0.5}, {0.50001 / (0.50001 + 0.5), 0.5 / (0.50001 + 0.5)}},
  };
  for (const Case& c : cases) {
    filter::filter_t kernel;
    ASSERT_TRUE(kernel.reset(int32_t(c.before.size())));
    std::memcpy(kernel.data, c.before.data(), c.before.size() * sizeof(double));
    filter::normalize(kernel);
    EXPECT_EQ(Weights(kernel), c.after);
  }
}

// Adding 1.0 / n up n times can miss 1 by a rounding error. The tolerance has to absorb that, or
// normalize would alter the weights make_box wrote.
TEST(NormalizeTest, TheBoxKernelIsLeftBitForBit) {
  for (int radius = 1; radius <= 50; ++radius) {
    filter::filter_t box;
    filter::make_box(box, radius);
    const std::vector<double> before = Weights(box);
    filter::normalize(box);
    EXPECT_EQ(Weights(box), before) << radius;
  }
}

TEST(FilterTest, AnEmptyFilterFreesNothingAndAFilledOneIsFreedByItsBase) {
  filter::filter_t empty;
  EXPECT_EQ(empty.data, nullptr);
  EXPECT_EQ(empty.size, 0);
  EXPECT_EQ(empty.radius, 0);
  // Deleted through the base: the weights are released (LeakSanitizer would
  // report them otherwise).
  filter::auto_t<double, filter::alloc_t>* base = new filter::filter_t;
  filter::make_box(*static_cast<filter::filter_t*>(base), 3);
  // Deleting through the base is defined only while the base destructor is virtual.
  delete base;
}

}  // namespace
