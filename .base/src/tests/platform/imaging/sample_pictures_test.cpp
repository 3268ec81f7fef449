// Real pictures that nobody here made, when the shared samples are present.
#include <gtest/gtest.h>

#include <string>

#include "image_fixtures.h"
#include "platform/cca_dib.h"
#include "support/fixtures.h"

namespace {

using namespace imagetest;

// The sample's bytes, or empty (and the test skipped) when it is absent.
std::vector<unsigned char> Sample(const std::string& name) {
  std::string path = testsupport::SamplesPath("pictures/" + name);
  // An empty path means the sample is absent. The empty vector passes this on, as the skip itself
  // has to happen in the test body, where it can return from the test.
  if (path.empty()) return {};
  return testsupport::ReadFile(path);
}

// Counts entries with alpha 0 only; an entry with alpha 1 to 254 is not counted. A bitmap without
// a palette gives 0.
int TransparentEntries(const CCA_Dib& dib) {
  int count = 0;
  for (int i = 0; i < dib.GetPaletteSize(); ++i) count += (dib.GetPaletteEntry(i) >> 24) == 0;
  return count;
}

TEST(SamplePicturesTest, PalettePngWithTransparency) {
  std::vector<unsigned char> bytes = Sample("palette-trns-400.png");
  if (bytes.empty()) GTEST_SKIP() << "sample pictures absent";
  Decoded d = DecodeBytes(bytes);
  ASSERT_TRUE(d.dib);
  EXPECT_EQ(d.detected, CA_IMAGE_PNG);
  EXPECT_EQ(d.dib->GetFormat(), CA_DIB_INDEXED8);
  EXPECT_EQ(d.dib->GetWidth(), 400);
  EXPECT_EQ(d.dib->GetHeight(), 400);
  // A PNG palette can hold several transparent entries, so the test asks for at least one and not
  // for an exact number.
  EXPECT_GT(TransparentEntries(*d.dib), 0);
}

TEST(SamplePicturesTest, RgbaPng) {
  std::vector<unsigned char> bytes = Sample("rgba-125.png");
  if (bytes.empty()) GTEST_SKIP() << "sample pictures absent";
  Decoded d = DecodeBytes(bytes);
  ASSERT_TRUE(d.dib);
  EXPECT_EQ(d.dib->GetFormat(), CA_DIB_ARGB32);
  EXPECT_EQ(d.dib->GetWidth(), 125);
  EXPECT_EQ(d.dib->GetHeight(), 125);
}

TEST(SamplePicturesTest, TransparentGif) {
  std::vector<unsigned char> bytes = Sample("gif-transparent-474x472.gif");
  if (bytes.empty()) GTEST_SKIP() << "sample pictures absent";
  Decoded d = DecodeBytes(bytes);
  ASSERT_TRUE(d.dib);
  EXPECT_EQ(d.detected, CA_IMAGE_GIF);
  EXPECT_EQ(d.dib->GetFormat(), CA_DIB_INDEXED8);
  EXPECT_EQ(d.dib->GetWidth(), 474);
  EXPECT_EQ(d.dib->GetHeight(), 472);
  // Exactly one, because a GIF image can name only a single transparent index.
  EXPECT_EQ(TransparentEntries(*d.dib), 1);
}

}  // namespace
