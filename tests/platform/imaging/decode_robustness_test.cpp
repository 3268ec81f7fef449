// Damaged copies of every good fixture: decoding may fail or succeed, but it
// must not crash, leak or touch memory outside its buffers (the sanitizer
// build checks the last). The fuzz target explores further.
#include <gtest/gtest.h>

#include <random>

#include "image_fixtures.h"
#include "platform/ca_object.h"
#include "platform/cca_dib.h"
#include "support/allocation_walk.h"

namespace {

using namespace imagetest;

TEST(DecodeRobustnessTest, RandomDamageIsSurvived) {
  const char* files[] = {
      "png_palette_trns.png", "png_rgba_interlaced.png", "png_rgba16.png", "png_grey2.png",
      "jpeg_rgb.jpg",         "jpeg_progressive.jpg",    "jpeg_cmyk.jpg",  "gif_basic.gif",
      "gif_interlaced.gif",   "gif_offset.gif",          "bmp_rle8.bmp",   "bmp_rle4.bmp",
      "bmp_16_565.bmp",       "bmp_32_alpha.bmp",        "bmp_core_8bit.bmp"};
  // The fixed seed repeats the same damage in each run, so a failing round can be reproduced.
  std::mt19937 random(20261222);
  for (const char* file : files) {
    std::vector<unsigned char> good = FixtureBytes(file);
    ASSERT_FALSE(good.empty());
    for (int round = 0; round < 300; ++round) {
      std::vector<unsigned char> bytes = good;
      // One to four bytes are overwritten. A position may be hit twice, or get the value it had,
      // so some rounds change less than that.
      int flips = 1 + int(random() % 4);
      for (int k = 0; k < flips; ++k) {
        bytes[random() % bytes.size()] = static_cast<unsigned char>(random());
      }
      // About one round in four is also cut. The new length lies between 1 and the full size, so
      // the decoder is never handed an empty buffer here.
      if (random() % 4 == 0) bytes.resize(random() % bytes.size() + 1);
      Decoded d = DecodeBytes(bytes);
      if (d.dib) {
        // A picture that survives the damage must still have real dimensions.
        ASSERT_GT(d.dib->GetWidth(), 0);
        ASSERT_GT(d.dib->GetHeight(), 0);
      }
    }
  }
}

TEST(DecodeRobustnessTest, OutOfMemoryAtEveryStepLeaksNothing) {
  const char* files[] = {"png_palette_trns.png", "png_rgba.png", "jpeg_cmyk.jpg",
                         "jpeg_rgb.jpg",         "gif_offset.gif", "bmp_rle4.bmp",
                         "bmp_32_alpha.bmp"};
  for (const char* file : files) {
    std::vector<unsigned char> bytes = FixtureBytes(file);
    SCOPED_TRACE(file);
    // The file is read outside the callback, so the callback covers decoding alone. It reports
    // whether a picture came out.
    testsupport::WalkAllocationFailures([&] { return DecodeBytes(bytes).dib != nullptr; },
                                        nullptr, 8);
  }
}

}  // namespace
