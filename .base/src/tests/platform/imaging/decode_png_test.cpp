/*
 * Checks PNG decoding over the colour types, bit depths and transparency forms of the stored
 * pictures. Palette pictures must stay indexed with their palette size kept, while grey and
 * true-colour ones must become 32-bit ARGB with a palette size of 0. The remaining tests feed
 * corrupt files, or good bytes patched, flipped or cut in memory, and expect a null bitmap from
 * each.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "image_fixtures.h"
#include "platform/cca_dib.h"

namespace {

using namespace imagetest;

// Only the first four palette entries carry their own alpha; a PNG may list fewer alphas than
// colours, and the rest count as opaque. At (1, 0) the index is 1, so 0x40255BF2 is expected; at
// (4, 0) the alpha is 0xFF.
uint32_t PaletteTrns(int x, int y) {
  static const unsigned kAlpha[4] = {0, 64, 128, 192};
  int i = PatternIndex(x, y, 16);
  uint32_t rgb = PatternPalette(i) & 0xFFFFFF;
  return rgb | (uint32_t(i < 4 ? kAlpha[i] : 0xFF) << 24);
}

uint32_t Grey(unsigned v, unsigned a = 0xFF) { return Argb(a, v, v, v); }

uint32_t Rgba(int x, int y) {
  return (PatternColour(x, y) & 0xFFFFFF) | (uint32_t(PatternAlpha(x, y)) << 24);
}

TEST(DecodePngTest, FixtureTable) {
  struct Case {
    const char* file;
    CA_DibFormat format;
    int palette;
    std::function<uint32_t(int, int)> expected;
  } cases[] = {
      {"png_palette_trns.png", CA_DIB_INDEXED8, 16, PaletteTrns},
      {"png_palette_1bit.png", CA_DIB_INDEXED8, 2,
       [](int x, int y) { return PatternPalette(PatternIndex(x, y, 2)); }},
      {"png_palette_2bit.png", CA_DIB_INDEXED8, 4,
       [](int x, int y) { return PatternPalette(PatternIndex(x, y, 4)); }},
      {"png_palette_4bit.png", CA_DIB_INDEXED8, 16,
       [](int x, int y) { return PatternPalette(PatternIndex(x, y, 16)); }},
      {"png_grey8.png", CA_DIB_ARGB32, 0, [](int x, int y) { return Grey(PatternGrey(x, y)); }},
      {"png_grey2.png", CA_DIB_ARGB32, 0, [](int x, int y) { return Grey((x + y) % 4 * 85); }},
      // Colour key: grey 0 is transparent.
      {"png_grey_trns.png", CA_DIB_ARGB32, 0,
       [](int x, int y) {
         // Two pixels hit the colour key: (0, 0), and (6, 4), where 6 * 36 + 4 * 10 = 256 wraps to
         // 0.
         unsigned v = PatternGrey(x, y);
         return Grey(v, v == 0 ? 0 : 0xFF);
       }},
      {"png_grey_alpha.png", CA_DIB_ARGB32, 0,
       [](int x, int y) { return Grey(PatternGrey(x, y), PatternAlpha(x, y)); }},
      {"png_rgb.png", CA_DIB_ARGB32, 0, PatternColour},
      {"png_rgb_trns.png", CA_DIB_ARGB32, 0,
       [](int x, int y) {
         // Keyed pixels must keep their stored colour under alpha 0, so 0x000A141E is expected and
         // not plain 0.
         return (x + y) % 3 == 0 ? Argb(0, 10, 20, 30) : PatternColour(x, y);
       }},
      {"png_rgba.png", CA_DIB_ARGB32, 0, Rgba},
      {"png_rgba_interlaced.png", CA_DIB_ARGB32, 0, Rgba},
      {"png_rgba16.png", CA_DIB_ARGB32, 0, Rgba},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Decoded d = DecodeFixture(c.file);
    ASSERT_TRUE(d.dib);
    EXPECT_EQ(d.detected, CA_IMAGE_PNG);
    EXPECT_EQ(d.dib->GetFormat(), c.format);
    EXPECT_EQ(d.dib->GetWidth(), kWidth);
    EXPECT_EQ(d.dib->GetHeight(), kHeight);
    EXPECT_EQ(d.dib->GetPaletteSize(), c.palette);
    ExpectPixels(*d.dib, c.expected);
  }
}

TEST(DecodePngTest, CorruptPicturesGiveNull) {
  const char* files[] = {
      "png_huge.png",        // 60000 x 60000: past the pixel limit, refused before allocating
      "png_no_plte.png",     // palette picture without a palette
      "png_bad_zlib.png",    // image data that does not inflate
      "png_short_idat.png",  // image data for one row only
  };
  for (const char* file : files) EXPECT_EQ(DecodeFixture(file).dib, nullptr) << file;
}

// The CRC-32 that PNG chunks use, worked bit by bit from the low end: the register starts as all
// ones and is inverted at the end. Empty input therefore gives 0.
uint32_t Crc32(const unsigned char* data, std::size_t size) {
  uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    // 0u - (crc & 1) is all ones when the low bit is set and 0 otherwise, so the polynomial is
    // applied only for a set bit, without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

// Header fields changed with the header's checksum made right again, so the
// field itself is what is refused.
TEST(DecodePngTest, BadHeaderFieldsGiveNull) {
  std::vector<unsigned char> good = FixtureBytes("png_rgba.png");
  // 33 bytes are the 8-byte signature plus the whole header chunk: 4 of length, 4 of type, 13 of
  // data and 4 of checksum. The patches below stay within them.
  ASSERT_GT(good.size(), 33u);
  struct Case {
    // Counted from the start of the file. The header's numbers are big-endian, so 0x80 at offset
    // 16 turns width 7 into 0x80000007, while offsets 19 and 23 are the lowest bytes of width and
    // height.
    std::size_t offset;
    unsigned char value;
    const char* what;
  } cases[] = {
      {16, 0x80, "width past 2^31"},
      {18, 0x01, "width 65536 + 7 past the side limit"},
      {19, 0x00, "width 0"},
      {23, 0x00, "height 0"},
      {24, 7, "bit depth 7"},
      {25, 5, "colour type 5"},
      {26, 1, "compression method 1"},
      {28, 2, "interlace method 2"},
  };
  for (const Case& c : cases) {
    std::vector<unsigned char> bytes = good;
    bytes[c.offset] = c.value;
    // The checksum covers the chunk's type and data but not its length: 4 + 13 = 17 bytes from
    // offset 12. It is stored at 29 to 32, highest byte first, and has to be computed after the
    // patch.
    uint32_t crc = Crc32(&bytes[12], 17);
    for (int i = 0; i < 4; ++i) bytes[29 + i] = static_cast<unsigned char>(crc >> (24 - 8 * i));
    EXPECT_EQ(DecodeBytes(bytes).dib, nullptr) << c.what;
  }
}

TEST(DecodePngTest, DamagedOrTruncatedBytesGiveNull) {
  std::vector<unsigned char> good = FixtureBytes("png_rgba.png");
  ASSERT_GT(good.size(), 60u);
  // Offset 20 lies in the header's data, 30 in its stored checksum and 50 beyond the header chunk.
  for (std::size_t offset : {std::size_t(20), std::size_t(30), std::size_t(50)}) {
    std::vector<unsigned char> bytes = good;
    bytes[offset] ^= 0x20;  // checksums catch it
    EXPECT_EQ(DecodeBytes(bytes).dib, nullptr) << "flip at " << offset;
  }
  // The cuts leave the signature alone, the signature with the header chunk, half of the file, and
  // all but the last byte.
  for (std::size_t cut : {std::size_t(8), std::size_t(33), good.size() / 2, good.size() - 1}) {
    std::vector<unsigned char> bytes(good.begin(), good.begin() + long(cut));
    EXPECT_EQ(DecodeBytes(bytes).dib, nullptr) << "cut at " << cut;
  }
}

}  // namespace
