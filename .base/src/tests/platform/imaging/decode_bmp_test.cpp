/*
 * Decodes BMP fixtures and compares them with a picture computed from the coordinates, so no
 * reference images are needed. Each layout in the fixture table brings a function for its expected
 * pixels, which applies the palette lookup or loss of precision that the layout implies. The
 * header tests take a fixture's bytes, patch fields with Put32 and Put16 and decode the result
 * from memory, expecting null for a bad field and the full picture for a wrong file size.
 */
#include <gtest/gtest.h>

#include <functional>

#include "image_fixtures.h"
#include "platform/cca_dib.h"

namespace {

using namespace imagetest;

// A channel of `bits` bits as the decoder scales it to 8.
unsigned Scale(unsigned v, unsigned bits) {
  // Adding max / 2 before the division rounds to the nearest value. With 5 bits max is 31: 16
  // gives (4080 + 15) / 31 = 132 and 31 gives (7905 + 15) / 31 = 255. `bits` must be at least 1,
  // or the division is by zero.
  unsigned max = (1u << bits) - 1;
  return (v * 255 + max / 2) / max;
}

// Repeats the loss of 5-bit storage: 0x80 drops its low 3 bits to become 16, which Scale widens to
// 132, so the expected channel is 0x84 and not the pattern's 0x80.
uint32_t From555(int x, int y) {
  uint32_t c = PatternColour(x, y);
  return Argb(0xFF, Scale(((c >> 16) & 0xFF) >> 3, 5), Scale(((c >> 8) & 0xFF) >> 3, 5),
              Scale((c & 0xFF) >> 3, 5));
}

// Green keeps 6 bits here: 0x80 becomes 32 and then (8160 + 31) / 63 = 130, while red and blue
// come out as in From555.
uint32_t From565(int x, int y) {
  uint32_t c = PatternColour(x, y);
  return Argb(0xFF, Scale(((c >> 16) & 0xFF) >> 3, 5), Scale(((c >> 8) & 0xFF) >> 2, 6),
              Scale((c & 0xFF) >> 3, 5));
}

// Shared by the 4-bit, 8-bit, top-down and run-length files: however the rows are stored, the same
// picture must come out.
uint32_t Indexed16(int x, int y) { return PatternPalette(PatternIndex(x, y, 16)); }

TEST(DecodeBmpTest, FixtureTable) {
  // A `palette` of 0 stands for direct colour. The core-header file reports 256 entries although
  // its picture uses 16, because that header has no field for a colour count and the table has the
  // full size for 8 bits.
  struct Case {
    const char* file;
    CA_DibFormat format;
    int palette;
    std::function<uint32_t(int, int)> expected;
  } cases[] = {
      {"bmp_1bit.bmp", CA_DIB_INDEXED8, 2,
       [](int x, int y) { return PatternPalette(PatternIndex(x, y, 2)); }},
      {"bmp_4bit.bmp", CA_DIB_INDEXED8, 16, Indexed16},
      {"bmp_8bit.bmp", CA_DIB_INDEXED8, 16, Indexed16},
      {"bmp_8bit_topdown.bmp", CA_DIB_INDEXED8, 16, Indexed16},
      {"bmp_core_8bit.bmp", CA_DIB_INDEXED8, 256, Indexed16},
      {"bmp_rle8.bmp", CA_DIB_INDEXED8, 16, Indexed16},
      {"bmp_rle4.bmp", CA_DIB_INDEXED8, 16, Indexed16},
      {"bmp_24.bmp", CA_DIB_RGB24, 0, PatternColour},
      {"bmp_16_555.bmp", CA_DIB_ARGB32, 0, From555},
      {"bmp_16_565.bmp", CA_DIB_ARGB32, 0, From565},
      {"bmp_32.bmp", CA_DIB_ARGB32, 0, PatternColour},  // fourth byte unused: opaque
      {"bmp_32_alpha.bmp", CA_DIB_ARGB32, 0,
       [](int x, int y) {
         // Puts the pattern's alpha in the top byte, where bmp_32.bmp above expects opaque pixels.
         return (PatternColour(x, y) & 0xFFFFFF) | (uint32_t(PatternAlpha(x, y)) << 24);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Decoded d = DecodeFixture(c.file);
    ASSERT_TRUE(d.dib);
    EXPECT_EQ(d.detected, CA_IMAGE_BMP);
    EXPECT_EQ(d.dib->GetFormat(), c.format);
    EXPECT_EQ(d.dib->GetWidth(), kWidth);
    EXPECT_EQ(d.dib->GetHeight(), kHeight);
    EXPECT_EQ(d.dib->GetPaletteSize(), c.palette);
    ExpectPixels(*d.dib, c.expected);
  }
}

// Writes in little-endian order, as BMP stores its fields: 40000 is 0x9C40 and goes in as 40 9C 00
// 00. The caller must make sure that all four bytes lie inside the vector, which isn't grown here.
void Put32(std::vector<unsigned char>& b, std::size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

// For two-byte fields such as the planes at 26, where Put32 would also overwrite the bit depth at
// 28.
void Put16(std::vector<unsigned char>& b, std::size_t at, uint16_t v) {
  b[at] = static_cast<unsigned char>(v);
  b[at + 1] = static_cast<unsigned char>(v >> 8);
}

// Header fields of otherwise good pictures: each change must be refused.
TEST(DecodeBmpTest, BadHeaderFieldsGiveNull) {
  // Offsets count from the start of the file: 10 is the pixel offset, 18 the width, 22 the height,
  // 30 the compression, 46 the palette size and 54 the first colour mask. Negative values are
  // patched in as two's complement, so 0xFFFFFFF9 is a width of -7.
  struct Case {
    const char* file;
    std::function<void(std::vector<unsigned char>&)> change;
    const char* what;
  } cases[] = {
      {"bmp_8bit.bmp", [](auto& b) { Put32(b, 18, 0); }, "width 0"},
      {"bmp_8bit.bmp", [](auto& b) { Put32(b, 22, 0); }, "height 0"},
      {"bmp_8bit.bmp", [](auto& b) { Put32(b, 18, 0xFFFFFFF9u); }, "negative width"},
      {"bmp_8bit.bmp", [](auto& b) { Put32(b, 22, 0x80000000u); }, "height INT_MIN"},
      {"bmp_8bit.bmp", [](auto& b) { Put32(b, 18, 0x7FFFFFFF); }, "width past the side limit"},
      {"bmp_8bit.bmp", [](auto& b) { Put32(b, 18, 40000); Put32(b, 22, 40000); },
       "more pixels than the limit"},
      {"bmp_8bit.bmp", [](auto& b) { Put32(b, 18, 60000); Put32(b, 22, 1000); },
       "pixels within the limit but not in the file"},
      {"bmp_8bit.bmp", [](auto& b) { Put16(b, 26, 2); }, "two planes"},
      {"bmp_8bit.bmp", [](auto& b) { Put16(b, 28, 7); }, "7 bits per pixel"},
      {"bmp_8bit.bmp", [](auto& b) { Put16(b, 28, 0); }, "0 bits per pixel"},
      {"bmp_8bit.bmp", [](auto& b) { Put32(b, 30, 4); }, "JPEG compression"},
      {"bmp_8bit.bmp", [](auto& b) { Put32(b, 30, 2); }, "RLE4 on 8 bits"},
      {"bmp_24.bmp", [](auto& b) { Put32(b, 30, 3); }, "bit fields on 24 bits"},
      {"bmp_8bit.bmp", [](auto& b) { Put32(b, 46, 300); }, "300 palette entries"},
      {"bmp_8bit.bmp", [](auto& b) { Put32(b, 46, 200); }, "palette past the pixel offset"},
      {"bmp_8bit.bmp", [](auto& b) { Put32(b, 10, 20); }, "pixel offset inside the header"},
      {"bmp_8bit.bmp", [](auto& b) { Put32(b, 10, 0xFFFFFFF0u); }, "pixel offset past the end"},
      {"bmp_8bit.bmp", [](auto& b) { Put32(b, 10, uint32_t(b.size()) - 4); },
       "pixel offset leaving too few bytes"},
      {"bmp_rle8.bmp", [](auto& b) { Put32(b, 22, uint32_t(-5)); }, "top-down run lengths"},
      {"bmp_16_565.bmp", [](auto& b) { Put32(b, 54, 0xF00F); }, "mask with a gap"},
      {"bmp_16_565.bmp", [](auto& b) { Put32(b, 54, 0x1F0000); }, "mask past 16 bits"},
      {"bmp_8bit.bmp", [](auto& b) { b.resize(b.size() - 1); }, "last byte cut"},
      {"bmp_core_8bit.bmp", [](auto& b) { b.resize(400); }, "palette cut"},
      {"bmp_rle8_no_end.bmp", [](auto&) {}, "runs without an end mark"},
  };
  for (const Case& c : cases) {
    std::vector<unsigned char> bytes = FixtureBytes(c.file);
    // The highest patch, Put32 at 54, reaches byte 57, so this size keeps the writes inside the
    // vector.
    ASSERT_GT(bytes.size(), 60u);
    c.change(bytes);
    // Not fatal, so a picture accepted by mistake is named and the remaining rows still run.
    EXPECT_EQ(DecodeBytes(bytes).dib, nullptr) << c.file << ": " << c.what;
  }
}

TEST(DecodeBmpTest, FileSizeFieldIsNotTrusted) {
  // Writers get the size field wrong often; the real length decides.
  std::vector<unsigned char> bytes = FixtureBytes("bmp_8bit.bmp");
  // Bytes 2 to 5 hold the file size; unlike the patches above, this one must leave every pixel
  // decodable.
  Put32(bytes, 2, 12345678);
  Decoded d = DecodeBytes(bytes);
  ASSERT_TRUE(d.dib);
  ExpectPixels(*d.dib, Indexed16);
}

// The picture is refused as a whole, not returned with the rows decoded so far.
TEST(DecodeBmpTest, RunsPastThePictureAreRefused) {
  // Deltas far below the last row and runs past the row end (the sanitizer
  // build catches any write outside the bitmap).
  EXPECT_EQ(DecodeFixture("bmp_rle8_hostile.bmp").dib, nullptr);
}

}  // namespace
