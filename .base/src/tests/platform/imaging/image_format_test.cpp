/*
 * Checks how a picture's format is found from its first bytes and how loading uses that answer.
 * Format 0 lets the loader detect the format, and the result is reported only when decoding
 * succeeds. Any other value is taken as given, even when the bytes say otherwise. Null and empty
 * streams must give an unknown format or a null bitmap.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image_fixtures.h"
#include "platform/cca_dib.h"
#include "platform/ica_streamreader.h"

namespace {

using namespace imagetest;

int Sniff(const std::vector<unsigned char>& bytes) {
  ICA_StreamReader* reader =
      ICA_StreamReader::CreateMemoryStreamReader(bytes.data(), bytes.size(), 0);
  // Leaves the reader at its end, so a check that read from the current position would find
  // nothing and fail the table.
  reader->SetPosition(bytes.size());  // sniffing starts from the beginning anyway
  int format = CA_GetImageFormat(reader);
  reader->Release();
  return format;
}

// Takes a std::string so that zero bytes can be included; a plain literal would stop at the first
// one.
std::vector<unsigned char> Bytes(const std::string& text) {
  return std::vector<unsigned char>(text.begin(), text.end());
}

TEST(ImageFormatTest, SniffTable) {
  // 2 + 12 bytes make up the 14-byte BMP file header. The info header's size follows at offset 14,
  // lowest byte first, and 40 is a known size.
  std::vector<unsigned char> bmp40 = Bytes(std::string("BM") + std::string(12, '\0'));
  bmp40.insert(bmp40.end(), {40, 0, 0, 0});
  std::vector<unsigned char> bmp41 = bmp40;
  // Differs from bmp40 in this one byte, so the header size alone decides the answer.
  bmp41[14] = 41;
  struct Case {
    std::vector<unsigned char> bytes;
    int format;
  } cases[] = {
      {FixtureBytes("png_rgb.png"), CA_IMAGE_PNG},
      {FixtureBytes("jpeg_rgb.jpg"), CA_IMAGE_JPEG},
      {FixtureBytes("gif_basic.gif"), CA_IMAGE_GIF},
      {Bytes("GIF87a"), CA_IMAGE_GIF},
      {FixtureBytes("bmp_24.bmp"), CA_IMAGE_BMP},
      {FixtureBytes("bmp_core_8bit.bmp"), CA_IMAGE_BMP},
      {bmp40, CA_IMAGE_BMP},
      {bmp41, CA_IMAGE_UNKNOWN},             // "BM" with no known header size
      {Bytes("BM is how this text starts"), CA_IMAGE_UNKNOWN},
      {Bytes("GIF88a"), CA_IMAGE_UNKNOWN},
      {Bytes("\x89PNG\r\n\x1a"), CA_IMAGE_UNKNOWN},  // one byte short
      {{0xFF, 0xD8}, CA_IMAGE_UNKNOWN},
      {Bytes("PK\x03\x04 an OFD package"), CA_IMAGE_UNKNOWN},
      {{}, CA_IMAGE_UNKNOWN},
  };
  for (std::size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
    EXPECT_EQ(Sniff(cases[i].bytes), cases[i].format) << "case " << i;
  }
  EXPECT_EQ(CA_GetImageFormat(nullptr), CA_IMAGE_UNKNOWN);
}

TEST(ImageFormatTest, LoadReportsTheFormatOnlyOnSuccess) {
  Decoded good = DecodeFixture("gif_basic.gif");
  ASSERT_TRUE(good.dib);
  EXPECT_EQ(good.detected, CA_IMAGE_GIF);

  std::vector<unsigned char> bytes = FixtureBytes("gif_basic.gif");
  // The signature survives, so the bytes still look like a GIF. The colour table starts at 13 and
  // needs 48 bytes, so decoding breaks off inside it.
  bytes.resize(30);
  Decoded bad = DecodeBytes(bytes);
  EXPECT_EQ(bad.dib, nullptr);
  EXPECT_EQ(bad.detected, -1);

  EXPECT_EQ(CA_LoadBitmapFromStream(nullptr, 0, nullptr, nullptr, nullptr), nullptr);
  ICA_StreamReader* empty = ICA_StreamReader::CreateMemoryStreamReader(nullptr, 0, 0);
  EXPECT_EQ(CA_LoadBitmapFromStream(empty, 0, nullptr, nullptr, nullptr), nullptr);
  empty->Release();
}

TEST(ImageFormatTest, GivenFormatIsUsedAsIs) {
  std::vector<unsigned char> bmp = FixtureBytes("bmp_24.bmp");
  EXPECT_TRUE(DecodeBytes(bmp, CA_IMAGE_BMP).dib);
  EXPECT_EQ(DecodeBytes(bmp, CA_IMAGE_PNG).dib, nullptr);
  EXPECT_EQ(DecodeBytes(bmp, CA_IMAGE_JPEG).dib, nullptr);
  EXPECT_EQ(DecodeBytes(bmp, CA_IMAGE_GIF).dib, nullptr);
  // A number that matches none of the formats must fail too, and not fall back to detection.
  EXPECT_EQ(DecodeBytes(bmp, 9).dib, nullptr);
}

TEST(ImageFormatTest, SizeAndAreaArgumentsAreIgnored) {
  std::vector<unsigned char> bytes = FixtureBytes("png_rgb.png");
  ICA_StreamReader* reader =
      ICA_StreamReader::CreateMemoryStreamReader(bytes.data(), bytes.size(), 0);
  CCA_Size size(100, 100);
  CCA_Rect area(1, 1, 2, 2);
  DibPtr dib(CA_LoadBitmapFromStream(reader, 0, &size, &area, nullptr));
  // The reader is released before the bitmap is examined, so the bitmap has to stand on its own.
  reader->Release();
  ASSERT_TRUE(dib);
  // The full 7 x 5 picture is expected, neither scaled to 100 x 100 nor cropped to the area.
  EXPECT_EQ(dib->GetWidth(), kWidth);
  EXPECT_EQ(dib->GetHeight(), kHeight);
}

}  // namespace
