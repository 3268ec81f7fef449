#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>
#include <string>

#include "image_fixtures.h"
#include "platform/cca_dib.h"

namespace {

using namespace imagetest;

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

uint32_t Crc32(const unsigned char* data, std::size_t size) {
  uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

void PutBe32(std::vector<unsigned char>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(value >> shift));
}

void PutChunk(std::vector<unsigned char>& out, const char* tag, const std::vector<unsigned char>& data) {
  PutBe32(out, static_cast<uint32_t>(data.size()));
  std::vector<unsigned char> body(tag, tag + 4);
  body.insert(body.end(), data.begin(), data.end());
  out.insert(out.end(), body.begin(), body.end());
  PutBe32(out, Crc32(body.data(), body.size()));
}

// A black RGB picture whose compressed data (stored deflate blocks) holds
// `extra` zero bytes more than its rows need.
std::vector<unsigned char> PngWithTrailingZeros(uint32_t width, uint32_t height, bool interlaced,
                                                std::size_t extra) {
  // Every row of every Adam7 pass of a 3 x 2 picture but the empty ones.
  const std::size_t rows = interlaced ? (1 + 3) * 3 + (1 + 9) : height * (1 + 3 * width);
  const std::size_t total = rows + extra;
  std::vector<unsigned char> stream = {0x78, 0x01};
  for (std::size_t done = 0; done < total;) {
    const std::size_t block = std::min<std::size_t>(65535, total - done);
    done += block;
    stream.push_back(done == total ? 1 : 0);
    stream.push_back(block & 0xFF);
    stream.push_back(block >> 8);
    stream.push_back(~block & 0xFF);
    stream.push_back((~block >> 8) & 0xFF);
    stream.insert(stream.end(), block, 0);
  }
  PutBe32(stream, static_cast<uint32_t>(((total % 65521) << 16) | 1));  // adler32 of zeros
  std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  std::vector<unsigned char> header;
  PutBe32(header, width);
  PutBe32(header, height);
  for (unsigned char byte : {8, 2, 0, 0, interlaced ? 1 : 0}) header.push_back(byte);
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", stream);
  PutChunk(png, "IEND", {});
  return png;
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
         unsigned v = PatternGrey(x, y);
         return Grey(v, v == 0 ? 0 : 0xFF);
       }},
      {"png_grey_alpha.png", CA_DIB_ARGB32, 0,
       [](int x, int y) { return Grey(PatternGrey(x, y), PatternAlpha(x, y)); }},
      {"png_rgb.png", CA_DIB_ARGB32, 0, PatternColour},
      {"png_rgb_trns.png", CA_DIB_ARGB32, 0,
       [](int x, int y) {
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

// Header fields changed with the header's checksum made right again, so the
// field itself is what is refused.
TEST(DecodePngTest, BadHeaderFieldsGiveNull) {
  std::vector<unsigned char> good = FixtureBytes("png_rgba.png");
  ASSERT_GT(good.size(), 33u);
  struct Case {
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
    uint32_t crc = Crc32(&bytes[12], 17);
    for (int i = 0; i < 4; ++i) bytes[29 + i] = static_cast<unsigned char>(crc >> (24 - 8 * i));
    EXPECT_EQ(DecodeBytes(bytes).dib, nullptr) << c.what;
  }
}

TEST(DecodePngTest, DamagedOrTruncatedBytesGiveNull) {
  std::vector<unsigned char> good = FixtureBytes("png_rgba.png");
  ASSERT_GT(good.size(), 60u);
  for (std::size_t offset : {std::size_t(20), std::size_t(30), std::size_t(50)}) {
    std::vector<unsigned char> bytes = good;
    bytes[offset] ^= 0x20;  // checksums catch it
    EXPECT_EQ(DecodeBytes(bytes).dib, nullptr) << "flip at " << offset;
  }
  for (std::size_t cut : {std::size_t(8), std::size_t(33), good.size() / 2}) {
    std::vector<unsigned char> bytes(good.begin(), good.begin() + long(cut));
    EXPECT_EQ(DecodeBytes(bytes).dib, nullptr) << "cut at " << cut;
  }
  // Nothing past the last row is read: a file cut in its end chunk is whole.
  std::vector<unsigned char> endCut(good.begin(), good.end() - 1);
  EXPECT_NE(DecodeBytes(endCut).dib, nullptr);
}

// Data past the last row, however much, is never inflated (it once took
// seconds for a megabyte of it): a picture of one row after a million zero
// bytes of compressed data decodes, and so does one whose rows end early.
TEST(DecodePngTest, StopsReadingOnceTheRowsAreComplete) {
  for (bool interlaced : {false, true}) {
    std::vector<unsigned char> png = PngWithTrailingZeros(3, 2, interlaced, 1 << 20);
    Decoded decoded = DecodeBytes(png);
    ASSERT_NE(decoded.dib, nullptr) << "interlaced " << interlaced;
    EXPECT_EQ(decoded.dib->GetWidth(), 3);
    EXPECT_EQ(decoded.dib->GetHeight(), 2);
    EXPECT_EQ(decoded.dib->GetPixel(CCA_Point(2, 1)), 0xFF000000u);
  }
}

}  // namespace
