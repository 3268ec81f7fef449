/*
 * Holds the separable convolution to a slow reference, byte for byte, on each instruction set the
 * machine offers. A seeded random picture is copied; one copy goes through ConvolveSeparableOn,
 * the other through the reference, and the two must be identical. Box kernels, unequal weights and
 * uniform pictures are compared this way. Fixed expected bytes cover sums outside the byte range
 * and the stored pixel count, and a last test checks that unusable input is refused without
 * touching anything.
 */
#include "effects/filter/convolve_separable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "effects/blur_reference.h"
#include "effects/filter/convolve_isa.h"
#include "effects/filter/filter_t.h"
#include "effects/filter/image_t.h"
#include "effects/filter/make_box.h"
#include "effects/random_picture.h"

namespace {

using filter::ConvolveIsa;

const char* IsaName(ConvolveIsa isa) {
  switch (isa) {
    case ConvolveIsa::kPortable:
      return "portable";
    case ConvolveIsa::kSse2:
      return "sse2";
    case ConvolveIsa::kAvx:
      return "avx";
  }
  return "?";
}

// The tests loop over this list, so an instruction set the processor lacks is skipped instead of
// being executed.
std::vector<ConvolveIsa> AvailableIsas() {
  std::vector<ConvolveIsa> out;
  for (ConvolveIsa isa : {ConvolveIsa::kPortable, ConvolveIsa::kSse2, ConvolveIsa::kAvx}) {
    if (filter::ConvolveIsaAvailable(isa)) out.push_back(isa);
  }
  return out;
}

// Returns void because ASSERT_TRUE can only be used in a function that does.
void SetWeights(filter::filter_t& kernel, const std::vector<double>& weights) {
  ASSERT_TRUE(kernel.reset(int32_t(weights.size())));
  // Half the size rounded down, which fits odd kernels: 7 taps give radius 3, a single tap gives
  // radius 0.
  kernel.radius = int32_t(weights.size() / 2);
  for (size_t i = 0; i < weights.size(); ++i) kernel.data[i] = weights[i];
}

// Convolves in place: the view borrows the vector's storage, so the result replaces the caller's
// bytes. The view's count is left as image_t initialises it.
bool Convolve(ConvolveIsa isa, std::vector<unsigned char>& bytes, int width, int height,
              filter::filter_t& kernel) {
  filter::image_t image;
  image.data = bytes.data();
  image.width = width;
  image.height = height;
  return filter::ConvolveSeparableOn(isa, image, kernel);
}

// Where the first difference lies, for the failure message.
std::string FirstDifference(const std::vector<unsigned char>& got,
                            const std::vector<unsigned char>& want, int width) {
  // Both vectors must have the same length. At width 3, byte 17 belongs to pixel 4, which is (1,
  // 1), channel 1.
  for (size_t i = 0; i < got.size(); ++i) {
    if (got[i] != want[i]) {
      const size_t pixel = i / 4;
      return "pixel (" + std::to_string(pixel % width) + ", " + std::to_string(pixel / width) +
             ") channel " + std::to_string(i % 4) + ": " + std::to_string(got[i]) + " instead of " +
             std::to_string(want[i]);
    }
  }
  return "none";
}

struct Size {
  int width;
  int height;
};

// Odd sizes: single pixels, single rows and columns, sizes that are not
// multiples of the blocks of four, and pictures smaller than the radius.
const Size kSizes[] = {{1, 1},  {1, 9},   {9, 1},   {2, 2},   {3, 200}, {200, 3},
                       {17, 13}, {101, 67}, {64, 5}, {5, 64}, {31, 33}};

TEST(ConvolveSeparableTest, BoxMatchesTheTapByTapRuleBitForBit) {
  uint32_t seed = 1;
  for (ConvolveIsa isa : AvailableIsas()) {
    for (const Size& size : kSizes) {
      // Three more than the longer side, so the kernel reaches past both edges from any pixel: 203
      // for 200 x 3, 4 for 1 x 1.
      const int larger = (size.width > size.height ? size.width : size.height) + 3;
      for (int radius : {1, 2, 3, 5, 9, 20, larger}) {
        SCOPED_TRACE(std::string(IsaName(isa)) + " " + std::to_string(size.width) + "x" +
                     std::to_string(size.height) + " radius " + std::to_string(radius));
        // The seed moves on with each combination, across instruction sets too, so each run gets a
        // picture of its own. The copy has to be taken before the in-place convolution.
        std::vector<unsigned char> fast = blurtest::RandomPicture(size.width, size.height, seed++);
        std::vector<unsigned char> slow = fast;
        filter::filter_t box;
        filter::make_box(box, radius);
        ASSERT_TRUE(Convolve(isa, fast, size.width, size.height, box));
        blurtest::ReferenceBlur(slow.data(), size.width, size.height, radius);
        // Compared as a bool, so that a failure names the first differing byte instead of printing
        // two buffers.
        ASSERT_TRUE(fast == slow) << FirstDifference(fast, slow, size.width);
      }
    }
  }
}

// Kernels whose weights differ take the per-tap products.
TEST(ConvolveSeparableTest, UnequalWeightsMatchTheRule) {
  // The lists include single taps, which have radius 0, and a kernel whose inner weights are zero,
  // so that its two outer taps carry the whole result.
  const std::vector<std::vector<double>> kernels = {
      {0.25, 0.5, 0.25},
      {1, 2, 3, 4, 3, 2, 1},  // scaled by the sum 16
      {0.1, 0.2, 0.4, 0.2, 0.1},
      {1.0},
      {2.0},
      {0.5, 0.0, 0.0, 0.0, 0.5},
  };
  uint32_t seed = 100;
  for (ConvolveIsa isa : AvailableIsas()) {
    for (const std::vector<double>& weights : kernels) {
      // 3 x 40 and 40 x 2 are narrower or lower than the seven-tap kernel, so taps fall beyond
      // both edges at once.
      for (const Size& size : {Size{1, 1}, Size{17, 13}, Size{3, 40}, Size{40, 2}}) {
        SCOPED_TRACE(std::string(IsaName(isa)) + " " + std::to_string(weights.size()) +
                     " taps on " + std::to_string(size.width) + "x" + std::to_string(size.height));
        std::vector<unsigned char> fast = blurtest::RandomPicture(size.width, size.height, seed++);
        std::vector<unsigned char> slow = fast;
        filter::filter_t kernel;
        SetWeights(kernel, weights);
        ASSERT_TRUE(Convolve(isa, fast, size.width, size.height, kernel));
        blurtest::ReferenceConvolve(slow.data(), size.width, size.height, weights);
        ASSERT_TRUE(fast == slow) << FirstDifference(fast, slow, size.width);
      }
    }
  }
}

// Sums beyond the byte range: above 255 gives 255, below 0 gives 0 (a plain
// conversion of a negative double to a byte would be undefined).
TEST(ConvolveSeparableTest, SumsOutsideTheByteRangeAreLimited) {
  for (ConvolveIsa isa : AvailableIsas()) {
    std::vector<unsigned char> bytes = {255, 0, 10, 255, 0, 255, 10, 0, 255, 0, 10, 255};
    filter::filter_t kernel;
    // At the left edge the outside tap repeats the edge pixel, so channel 0 there is -255 + 765 -
    // 0 = 510. The weights sum to 1, so no scaling changes these figures.
    SetWeights(kernel, {-1.0, 3.0, -1.0});
    ASSERT_TRUE(Convolve(isa, bytes, 3, 1, kernel));
    // Channels 0 and 3 are 255, 0, 255 across: 510 at the edges, -510
    // between. Channel 1 is 0, 255, 0: -255, 765, -255. Channel 2 stays 10
    // (the weights sum to 1). The single row repeats vertically.
    EXPECT_EQ(bytes, (std::vector<unsigned char>{255, 0, 10, 255, 0, 255, 10, 0, 255, 0, 10, 255}))
        << IsaName(isa);
  }
}

// Uniform areas are where rounding shows: each value lands just below or on
// an integer. Every byte value at several radii, against the rule; radius 2
// keeps every value.
TEST(ConvolveSeparableTest, UniformPicturesOfEveryValue) {
  for (ConvolveIsa isa : AvailableIsas()) {
    for (int radius = 1; radius <= 6; ++radius) {
      for (int value = 0; value < 256; ++value) {
        // 6 x 5 pixels, so the larger radii reach past the whole picture. Edge taps repeat the
        // same value, which makes each pixel the same sum.
        std::vector<unsigned char> fast(6 * 5 * 4, static_cast<unsigned char>(value));
        std::vector<unsigned char> slow = fast;
        filter::filter_t box;
        filter::make_box(box, radius);
        ASSERT_TRUE(Convolve(isa, fast, 6, 5, box));
        blurtest::ReferenceBlur(slow.data(), 6, 5, radius);
        ASSERT_TRUE(fast == slow) << IsaName(isa) << " radius " << radius << " value " << value;
        // 1.0 / 5 is stored slightly above one fifth, while 1.0 / 3 is slightly below a third.
        // That is why a value can survive radius 2 and still drop by one at radius 1.
        if (radius == 2) {
          ASSERT_EQ(fast, std::vector<unsigned char>(fast.size(), static_cast<unsigned char>(value)))
              << IsaName(isa) << " value " << value;
        }
      }
    }
  }
}

TEST(ConvolveSeparableTest, CountIsStoredBack) {
  std::vector<unsigned char> bytes(7 * 3 * 4, 7);
  filter::image_t image;
  image.data = bytes.data();
  image.width = 7;
  image.height = 3;
  filter::filter_t box;
  filter::make_box(box, 1);
  filter::convolve_separable(image, box);
  // The count is in pixels, 7 * 3, not in bytes. It was not set before the call.
  EXPECT_EQ(image.count, 21);
  // Three taps of 7 * (1.0 / 3) add up to just under 7 in doubles, and dropping the fraction
  // leaves 6. Another pass keeps the 6, because 6 * (1.0 / 3) rounds to exactly 2.
  EXPECT_EQ(bytes, std::vector<unsigned char>(bytes.size(), 6));
}

TEST(ConvolveSeparableTest, UnusableViewsAndFiltersChangeNothing) {
  struct Case {
    const char* name;
    int width, height, count;
    bool nullData;
    int filterSize;  // -1: the box's own
  };
  // 65536 * 65536 is 2^32, which wraps to 0 in 32 bits and would then agree with the given count
  // of 0, so the product has to be checked in a wider type.
  const Case cases[] = {
      {"count not the pixel count", 4, 4, 15, false, -1},
      {"count past the pixels", 4, 4, 17, false, -1},
      {"zero width", 0, 4, 0, false, -1},
      {"negative height", 4, -1, 0, false, -1},
      {"pixel count past 32 bits", 65536, 65536, 0, false, -1},
      {"no pixels", 4, 4, 0, true, -1},
      {"filter size not 2r + 1", 4, 4, 0, false, 4},
      {"empty filter", 4, 4, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The buffer is 4 x 4 whatever size the case claims, so the claimed size must be refused
    // before any pixel is reached.
    std::vector<unsigned char> bytes = blurtest::RandomPicture(4, 4, 7);
    const std::vector<unsigned char> before = bytes;
    filter::image_t image;
    image.data = c.nullData ? nullptr : bytes.data();
    image.width = c.width;
    image.height = c.height;
    image.count = c.count;
    filter::filter_t kernel;
    // A filterSize of 0 takes neither branch and leaves the kernel as constructed, without
    // weights.
    if (c.filterSize < 0) {
      filter::make_box(kernel, 1);
    } else if (c.filterSize > 0) {
      SetWeights(kernel, std::vector<double>(size_t(c.filterSize), 1.0 / c.filterSize));
      // Replaces the radius 2 that SetWeights derives from four taps. With radius 1 the size would
      // have to be 3.
      kernel.radius = 1;
    }
    for (ConvolveIsa isa : AvailableIsas()) {
      EXPECT_FALSE(filter::ConvolveSeparableOn(isa, image, kernel)) << IsaName(isa);
    }
    // The plain entry point gives no verdict here, so its refusal shows in the unchanged bytes and
    // the count that is not stored back.
    filter::convolve_separable(image, kernel);
    EXPECT_EQ(bytes, before);
    EXPECT_EQ(image.count, c.count);
  }
}

}  // namespace
