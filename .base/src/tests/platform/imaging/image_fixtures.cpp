/*
 * Loads fixture files, decodes them through a memory stream, and computes the pixel values that
 * the tests compare against. The pattern functions depend on position or index alone, so an
 * expected pixel can be worked out without a reference picture.
 */
#include "image_fixtures.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/ica_streamreader.h"
#include "support/fixtures.h"

namespace imagetest {

// A missing file is recorded as a failure but an empty vector is still returned, since ASSERT
// can't be used in a function that returns a value.
std::vector<unsigned char> FixtureBytes(const std::string& name) {
  std::vector<unsigned char> bytes =
      testsupport::ReadFile(testsupport::SourcePath("tests/fixtures/images/" + name));
  EXPECT_FALSE(bytes.empty()) << "missing fixture " << name;
  return bytes;
}

Decoded DecodeBytes(const std::vector<unsigned char>& bytes, int format) {
  Decoded out;
  ICA_StreamReader* reader =
      ICA_StreamReader::CreateMemoryStreamReader(bytes.data(), bytes.size(), 0);
  if (!reader) return out;
  // The bitmap is owned by the result from here on; a null one leaves dib empty.
  out.dib.reset(CA_LoadBitmapFromStream(reader, format, nullptr, nullptr, &out.detected));
  reader->Release();
  return out;
}

Decoded DecodeFixture(const std::string& name) { return DecodeBytes(FixtureBytes(name)); }

uint32_t Argb(unsigned a, unsigned r, unsigned g, unsigned b) {
  return (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
}

// Products wrap at 256. Entry 1 is 37, 91, 242, that is 0xFF255BF2.
uint32_t PatternPalette(int i) {
  return Argb(0xFF, i * 37 & 255, (i * 71 + 20) & 255, (255 - i * 13) & 255);
}

int PatternIndex(int x, int y, int colours) { return (x + 3 * y) % colours; }

uint32_t PatternColour(int x, int y) {
  return Argb(0xFF, x * 36 & 255, y * 60 & 255, x * y * 10 & 255);
}

unsigned PatternAlpha(int x, int y) { return (x * 30 + y * 20 + 15) & 255; }

unsigned PatternGrey(int x, int y) { return (x * 36 + y * 10) & 255; }

void ExpectPixels(const CCA_Dib& dib, const std::function<uint32_t(int, int)>& expected) {
  int failures = 0;
  for (int y = 0; y < dib.GetHeight(); ++y) {
    for (int x = 0; x < dib.GetWidth(); ++x) {
      uint32_t got = dib.GetPixel(CCA_Point(x, y));
      uint32_t want = expected(x, y);
      // The counter rises only on a mismatch, so five are printed in detail while the check at the
      // end still shows the total.
      if (got != want && failures++ < 5) {
        char text[64];
        std::snprintf(text, sizeof(text), "(%d, %d): got %08X, want %08X", x, y, got, want);
        ADD_FAILURE() << text;
      }
    }
  }
  EXPECT_EQ(failures, 0);
}

}  // namespace imagetest
