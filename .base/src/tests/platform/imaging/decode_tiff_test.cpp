/*
 * Checks TIFF recognition and decoding for both byte orders, big TIFF, and several sample layouts,
 * all of which must come out as 32-bit ARGB. The bad-header cases copy a good little-endian file,
 * find a tag's value in its first directory and overwrite it, so that one property at a time is
 * wrong. Refused input must give a null bitmap and leave the detected format at -1.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "image_fixtures.h"
#include "platform/cca_dib.h"
#include "platform/ica_streamreader.h"

namespace {

using namespace imagetest;

using Bytes = std::vector<unsigned char>;

uint32_t Grey(unsigned v) { return Argb(0xFF, v, v, v); }

uint32_t Rgba(int x, int y) {
  return (PatternColour(x, y) & 0xFFFFFF) | (uint32_t(PatternAlpha(x, y)) << 24);
}

// Runs the format check alone, without decoding. The reader is made over the caller's bytes and
// released before returning, so nothing outlives the vector.
int Sniff(const Bytes& bytes) {
  ICA_StreamReader* reader =
      ICA_StreamReader::CreateMemoryStreamReader(bytes.data(), bytes.size(), 0);
  int format = CA_GetImageFormat(reader);
  reader->Release();
  return format;
}

// Reads four bytes, lowest first, with no bounds check, so at + 3 must lie inside the vector. The
// casts to uint32_t keep a top byte of 0x80 or more from being shifted into an int's sign bit.
uint32_t Le32(const Bytes& b, std::size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
         uint32_t(b[at + 3]) << 24;
}

void PutLe32(Bytes& b, std::size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

// Offset of the value field of `tag` in the first directory of a
// little-endian file; 0 when absent.
std::size_t ValueField(const Bytes& b, uint16_t tag) {
  // Bytes 4 to 7 of a classic TIFF header hold the offset of the first directory, which starts
  // with a two-byte entry count.
  std::size_t ifd = Le32(b, 4);
  unsigned count = b[ifd] | b[ifd + 1] << 8;
  for (unsigned i = 0; i < count; ++i) {
    // An entry is 12 bytes: tag 2, type 2, count 4, value 4. With the directory at 8, the first
    // entry starts at 10 and its value field at 18, so a found field can't be mistaken for the 0
    // that means absent.
    std::size_t entry = ifd + 2 + 12 * i;
    if ((b[entry] | b[entry + 1] << 8) == tag) return entry + 8;
  }
  return 0;
}

// An inline SHORT or LONG value; the two bytes past a SHORT stay 0.
void SetValue(Bytes& b, uint16_t tag, uint32_t value) {
  std::size_t at = ValueField(b, tag);
  // A failed ASSERT leaves only this helper; the calling test goes on with the bytes unpatched.
  ASSERT_NE(at, 0u) << "tag " << tag;
  PutLe32(b, at, value);
}

TEST(DecodeTiffTest, SniffsBothByteOrders) {
  struct Case {
    Bytes bytes;
    int format;
  } cases[] = {
      {FixtureBytes("tiff_rgb.tif"), CA_IMAGE_TIFF},
      {FixtureBytes("tiff_palette4_be.tif"), CA_IMAGE_TIFF},
      {{'I', 'I', 42, 0}, CA_IMAGE_TIFF},
      {{'M', 'M', 0, 42}, CA_IMAGE_TIFF},
      {{'I', 'I', 43, 0}, CA_IMAGE_TIFF},  // big TIFF
      {{'I', 'I', 0, 42}, CA_IMAGE_UNKNOWN},  // byte order mark and number disagree
      {{'M', 'I', 0, 42}, CA_IMAGE_UNKNOWN},
      {{'I', 'I', 42}, CA_IMAGE_UNKNOWN},  // one byte short
  };
  for (std::size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
    // The case number is printed because the cases carry no name; counting starts at 0.
    EXPECT_EQ(Sniff(cases[i].bytes), cases[i].format) << "case " << i;
  }
}

TEST(DecodeTiffTest, FixtureTable) {
  struct Case {
    const char* file;
    std::function<uint32_t(int, int)> expected;
  } cases[] = {
      {"tiff_rgb.tif", PatternColour},
      {"tiff_rgb_deflate.tif", PatternColour},
      {"tiff_rgb_big.tif", PatternColour},
      // Unassociated alpha comes back exactly, not through a premultiplied round trip.
      {"tiff_rgba.tif", Rgba},
      {"tiff_grey_bottomup.tif", [](int x, int y) { return Grey(PatternGrey(x, y)); }},
      {"tiff_palette4_be.tif",
       [](int x, int y) { return PatternPalette(PatternIndex(x, y, 16)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Decoded d = DecodeFixture(c.file);
    ASSERT_TRUE(d.dib);
    EXPECT_EQ(d.detected, CA_IMAGE_TIFF);
    // Grey and palette pictures are expected as ARGB too, unlike palette PNG and GIF pictures,
    // which stay indexed.
    EXPECT_EQ(d.dib->GetFormat(), CA_DIB_ARGB32);
    EXPECT_EQ(d.dib->GetWidth(), kWidth);
    EXPECT_EQ(d.dib->GetHeight(), kHeight);
    ExpectPixels(*d.dib, c.expected);
  }
}

// Stored premultiplied; the bitmap is straight, within what dividing by a
// small alpha can give back.
TEST(DecodeTiffTest, AssociatedAlphaIsUnpremultiplied) {
  Decoded d = DecodeFixture("tiff_rgba_assoc.tif");
  ASSERT_TRUE(d.dib);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      uint32_t got = d.dib->GetPixel(CCA_Point(x, y));
      uint32_t want = Rgba(x, y);
      // Never 0, as 30x + 20y is even and 15 is odd, so the division below is defined. The
      // smallest value is 15, at (0, 0).
      unsigned a = PatternAlpha(x, y);
      ASSERT_EQ(got >> 24, a) << x << "," << y;
      // One step in a premultiplied channel is worth 255 / a steps in a straight one. Alpha 15
      // allows 255 / 15 + 1 = 18, while alpha 255 allows 2.
      int slack = int(255 / a) + 1;
      for (int shift : {0, 8, 16}) {
        int g = int(got >> shift & 0xFF), w = int(want >> shift & 0xFF);
        EXPECT_LE(std::abs(g - w), slack) << x << "," << y << " shift " << shift;
      }
    }
  }
}

TEST(DecodeTiffTest, BadHeaderFieldsGiveNull) {
  const Bytes good = FixtureBytes("tiff_rgb.tif");
  ASSERT_GT(good.size(), 8u);
  struct Case {
    // Changes the bytes in place. Each case gets its own copy of the good file, so damage does not
    // add up from one case to the next.
    std::function<void(Bytes&)> damage;
    const char* what;
  } cases[] = {
      {[](Bytes& b) { SetValue(b, 256, 60000); SetValue(b, 257, 60000); },
       "60000 x 60000: past the pixel limit, refused before allocating"},
      {[](Bytes& b) { SetValue(b, 256, 70000); SetValue(b, 257, 1); }, "width past the side limit"},
      {[](Bytes& b) { SetValue(b, 256, 0xFFFFFFFF); }, "width 2^32 - 1"},
      {[](Bytes& b) { SetValue(b, 256, 0); }, "width 0"},
      {[](Bytes& b) { SetValue(b, 257, 0); }, "height 0"},
      {[](Bytes& b) { SetValue(b, 259, 12345); }, "unknown compression"},
      {[](Bytes& b) { SetValue(b, 262, 99); }, "unknown photometric"},
      {[](Bytes& b) { SetValue(b, 277, 2); }, "two samples for RGB"},
      {[](Bytes& b) { PutLe32(b, 4, uint32_t(b.size()) + 100); }, "directory past the end"},
      {[](Bytes& b) { PutLe32(b, 4, 0); }, "no directory"},
      {[](Bytes& b) {
         std::size_t at = ValueField(b, 273);  // the strip offsets' array
         ASSERT_NE(at, 0u);
         // The tag's value is the position of an array of four-byte offsets, and + 8 picks the
         // third. That strip now starts 5 bytes before the end of the file.
         PutLe32(b, Le32(b, at) + 8, uint32_t(b.size()) - 5);
       },
       "last strip running past the end"},
  };
  for (const Case& c : cases) {
    Bytes bytes = good;
    c.damage(bytes);
    Decoded d = DecodeBytes(bytes);
    EXPECT_EQ(d.dib, nullptr) << c.what;
    EXPECT_EQ(d.detected, -1) << c.what;
  }
}

TEST(DecodeTiffTest, TruncatedOrCorruptBytesGiveNull) {
  for (const char* file :
       {"tiff_rgb.tif", "tiff_rgb_deflate.tif", "tiff_rgb_big.tif", "tiff_palette4_be.tif"}) {
    const Bytes good = FixtureBytes(file);
    ASSERT_GT(good.size(), 40u);
    // The shortest cut keeps just the byte order mark and number. That is enough to be recognised
    // as TIFF, so it is the decoder that has to refuse it.
    for (std::size_t cut : {std::size_t(4), std::size_t(8), std::size_t(30), good.size() / 2,
                            good.size() - 20}) {
      Bytes bytes(good.begin(), good.begin() + long(cut));
      EXPECT_EQ(DecodeBytes(bytes).dib, nullptr) << file << " cut at " << cut;
    }
  }
  // The deflate stream's checksum catches a flipped byte in the first strip.
  Bytes bytes = FixtureBytes("tiff_rgb_deflate.tif");
  ASSERT_GT(bytes.size(), 20u);
  bytes[12] ^= 0x55;
  EXPECT_EQ(DecodeBytes(bytes).dib, nullptr);
}

TEST(DecodeTiffTest, OtherFormatsAreNotTiff) {
  // A format passed in replaces detection: a good picture under the wrong format must fail, and
  // must not fall back to what its bytes say.
  EXPECT_EQ(DecodeBytes(FixtureBytes("png_rgb.png"), CA_IMAGE_TIFF).dib, nullptr);
  EXPECT_EQ(DecodeBytes(FixtureBytes("tiff_rgb.tif"), CA_IMAGE_PNG).dib, nullptr);
}

}  // namespace
