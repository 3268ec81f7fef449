#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "image_fixtures.h"
#include "platform/cca_dib.h"
#include "platform/ica_streamreader.h"

namespace {

using namespace imagetest;

using Bytes = std::vector<unsigned char>;

// The picture tests/fixtures/images/make_jbig2.py encodes, 75 x 61: a
// finder square in the top-left corner, a module grid elsewhere.
bool PatternBlack(int x, int y) {
  const bool finder = x < 14 && y < 14 &&
                      !(2 <= x && x < 12 && 2 <= y && y < 12 &&
                        !(4 <= x && x < 10 && 4 <= y && y < 10));
  const bool module = ((x / 3) * 7 + (y / 3) * 11) % 5 < 2;
  return finder || ((x >= 14 || y >= 14) && module);
}

uint32_t Expected(int x, int y) { return PatternBlack(x, y) ? 0xFF000000u : 0xFFFFFFFFu; }

int Sniff(const Bytes& bytes) {
  ICA_StreamReader* reader =
      ICA_StreamReader::CreateMemoryStreamReader(bytes.data(), bytes.size(), 0);
  int format = CA_GetImageFormat(reader);
  reader->Release();
  return format;
}

// Both carriers of the same picture: a file, found by its header, and an
// embedded stream (a global segment first, no end of page), decoded when
// the caller names the format.
TEST(DecodeJbig2, FileAndEmbeddedStreamGiveThePicture) {
  struct Case {
    const char* name;
    int format;
  };
  for (const Case& c : {Case{"jbig2_generic.jb2", 0}, Case{"jbig2_generic.jb2", CA_IMAGE_JBIG2},
                        Case{"jbig2_embedded.jb2", CA_IMAGE_JBIG2}}) {
    SCOPED_TRACE(testing::Message() << c.name << " format " << c.format);
    Decoded d = DecodeBytes(FixtureBytes(c.name), c.format);
    ASSERT_NE(d.dib, nullptr);
    EXPECT_EQ(d.detected, CA_IMAGE_JBIG2);
    EXPECT_EQ(d.dib->GetFormat(), CA_DIB_ARGB32);
    ASSERT_EQ(d.dib->GetWidth(), 75);
    ASSERT_EQ(d.dib->GetHeight(), 61);
    ExpectPixels(*d.dib, Expected);
  }
}

TEST(DecodeJbig2, OnlyTheFileHeaderIsSniffed) {
  EXPECT_EQ(Sniff(FixtureBytes("jbig2_generic.jb2")), CA_IMAGE_JBIG2);
  // An embedded stream has no signature: undeclared, it is no picture.
  const Bytes embedded = FixtureBytes("jbig2_embedded.jb2");
  EXPECT_EQ(Sniff(embedded), CA_IMAGE_UNKNOWN);
  EXPECT_EQ(DecodeBytes(embedded).dib, nullptr);
}

TEST(DecodeJbig2, BrokenAndOversizedStreamsGiveNothing) {
  const Bytes file = FixtureBytes("jbig2_generic.jb2");
  std::vector<Bytes> bad;
  bad.push_back(FixtureBytes("jbig2_huge.jb2"));  // a 70000 x 70000 page
  bad.push_back(Bytes(file.begin(), file.begin() + 8));   // the header alone
  bad.push_back(Bytes(file.begin(), file.begin() + 40));  // cut in the page information
  Bytes zeroPage = file;
  // Page width 0 (page information data starts at 13 + 11).
  for (std::size_t i = 24; i < 28; ++i) zeroPage.at(i) = 0;
  bad.push_back(zeroPage);
  bad.push_back(Bytes{0x00, 0x01, 0x02});
  for (std::size_t i = 0; i < bad.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(DecodeBytes(bad[i], CA_IMAGE_JBIG2).dib, nullptr);
  }
}

// Every cut of the file and of the stream: never a crash, and whatever
// decodes has the page's size.
TEST(DecodeJbig2, EveryTruncationIsSafe) {
  for (const char* name : {"jbig2_generic.jb2", "jbig2_embedded.jb2"}) {
    const Bytes full = FixtureBytes(name);
    for (std::size_t n = 1; n < full.size(); ++n) {
      Decoded d = DecodeBytes(Bytes(full.begin(), full.begin() + n), CA_IMAGE_JBIG2);
      if (d.dib) {
        EXPECT_EQ(d.dib->GetWidth(), 75) << name << " " << n;
        EXPECT_EQ(d.dib->GetHeight(), 61) << name << " " << n;
      }
    }
  }
}

}  // namespace
