/*
 * Encodes bitmaps with CA_EncodePng, decodes the result with DecodeBytes and expects the same
 * pixels back. Direct formats come back as ARGB32, indexed ones as indexed with their palette.
 * Because a round trip cannot tell which PNG colour type was written, one test also reads that
 * byte from the file. The last test covers the output buffer, which the encoder appends to and
 * leaves as it was on failure.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "image_fixtures.h"
#include "platform/ca_object.h"
#include "platform/cca_binarybuf.h"
#include "platform/cca_dib.h"

namespace {

using namespace imagetest;

// Copies the bytes out because the buffer dies with this function. A failed encoding is recorded
// but does not stop the caller, which then fails on decoding.
std::vector<unsigned char> Encode(const CCA_Dib& dib) {
  CCA_BinaryBuf out;
  EXPECT_TRUE(CA_EncodePng(&dib, out));
  return std::vector<unsigned char>(out.GetBuffer(), out.GetBuffer() + out.GetSize());
}

// RGB24 and RGB565 cannot hold all of the pattern, so tests compare with the pixels read from this
// bitmap, not with the pattern functions.
DibPtr Pattern(CA_DibFormat format) {
  DibPtr dib(CCA_Dib::Create(kWidth, kHeight, format));
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      uint32_t argb = (PatternColour(x, y) & 0xFFFFFF) | (uint32_t(PatternAlpha(x, y)) << 24);
      dib->SetPixel(CCA_Point(x, y), argb);
    }
  }
  return dib;
}

TEST(EncodePngTest, DirectFormatsRoundTrip) {
  for (CA_DibFormat format : {CA_DIB_ARGB32, CA_DIB_RGB24, CA_DIB_RGB565}) {
    SCOPED_TRACE(format);
    DibPtr dib = Pattern(format);
    Decoded back = DecodeBytes(Encode(*dib));
    ASSERT_TRUE(back.dib);
    EXPECT_EQ(back.dib->GetFormat(), CA_DIB_ARGB32);
    ExpectPixels(*back.dib, [&](int x, int y) { return dib->GetPixel(CCA_Point(x, y)); });
  }
}

// Opaque pictures are written as RGB, any other as RGBA; both read back
// pixel for pixel. The one translucent pixel sits where a scan that stops
// early, or looks at the wrong byte, would miss it.
TEST(EncodePngTest, OpaquePicturesAreWrittenAsRgb) {
  struct Case {
    const char* name;
    int width;
    int height;
    int translucentX;  // -1: none
    int translucentY;
    int colorType;  // IHDR's
  };
  const Case cases[] = {
      {"opaque", 37, 5, -1, -1, 2},
      {"one pixel", 1, 1, -1, -1, 2},
      {"last pixel translucent", 37, 5, 36, 4, 6},
      {"first pixel transparent", 3, 2, 0, 0, 6},
      {"middle of a row", 64, 3, 31, 1, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DibPtr dib(CCA_Dib::Create(c.width, c.height, CA_DIB_ARGB32));
    ASSERT_TRUE(dib);
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        // 0xFE is the smallest step from opaque, so a check for roughly opaque pixels would miss
        // it. In column 0 the alpha is 0 instead.
        const uint32_t alpha = (x == c.translucentX && y == c.translucentY) ? (x ? 0xFE : 0) : 0xFF;
        dib->SetPixel(CCA_Point(x, y), (alpha << 24) | (uint32_t(x * 7 + y) & 0xFF) << 16 |
                                           (uint32_t(x * 3) << 8 & 0xFF00) | uint32_t(y * 40 & 0xFF));
      }
    }
    const std::vector<unsigned char> png = Encode(*dib);
    ASSERT_GT(png.size(), 26u);
    // The colour type follows the 8 byte signature, 4 bytes each of chunk length, chunk name,
    // width and height, and one byte of bit depth: offset 25. 2 is RGB, 6 is RGBA.
    EXPECT_EQ(png[25], c.colorType);
    Decoded back = DecodeBytes(png);
    ASSERT_TRUE(back.dib);
    ExpectPixels(*back.dib, [&](int x, int y) { return dib->GetPixel(CCA_Point(x, y)); });
  }
}

TEST(EncodePngTest, IndexedStaysIndexedWithItsAlpha) {
  DibPtr dib(CCA_Dib::Create(kWidth, kHeight, CA_DIB_INDEXED8));
  dib->SetPaletteSize(16);
  for (int i = 0; i < 16; ++i) {
    // Entry 1 is fully transparent and entry 2 half so; the rest are opaque.
    uint32_t alpha = i == 1 ? 0 : i == 2 ? 0x80 : 0xFF;
    dib->SetPaletteEntry(i, (PatternPalette(i) & 0xFFFFFF) | (alpha << 24));
  }
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) dib->GetScanline(y)[x] = uint8_t(PatternIndex(x, y, 16));
  }
  Decoded back = DecodeBytes(Encode(*dib));
  ASSERT_TRUE(back.dib);
  EXPECT_EQ(back.dib->GetFormat(), CA_DIB_INDEXED8);
  // The palette keeps its 16 entries and is not padded to 256.
  EXPECT_EQ(back.dib->GetPaletteSize(), 16);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(back.dib->GetPaletteEntry(i), dib->GetPaletteEntry(i));
  ExpectPixels(*back.dib, [&](int x, int y) { return dib->GetPixel(CCA_Point(x, y)); });
}

TEST(EncodePngTest, AppendsAndLeavesOutputAloneOnFailure) {
  DibPtr dib = Pattern(CA_DIB_ARGB32);
  CCA_BinaryBuf out;
  ASSERT_TRUE(out.AppendBuf("head", 4));
  EXPECT_FALSE(CA_EncodePng(nullptr, out));
  EXPECT_EQ(out.GetSize(), 4u);

  // Out of memory while the picture is written.
  CA_SetAllocationFailAfter(0);
  // The very first allocation fails here, while the buffer already holds data that has to survive.
  EXPECT_FALSE(CA_EncodePng(dib.get(), out));
  CA_SetAllocationFailAfter(-1);
  EXPECT_EQ(out.GetSize(), 4u);

  // The same buffer still works after both failures, and the PNG signature follows the four bytes
  // already there.
  ASSERT_TRUE(CA_EncodePng(dib.get(), out));
  EXPECT_EQ(std::memcmp(out.GetBuffer(), "head", 4), 0);
  EXPECT_EQ(std::memcmp(out.GetBuffer() + 4, "\x89PNG", 4), 0);
}

}  // namespace
