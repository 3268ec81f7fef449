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

void Put32(Bytes& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(v >> shift));
}

// A segment with a one-byte page association and no referred segments.
Bytes Segment(uint32_t number, unsigned type, const Bytes& data) {
  Bytes out;
  Put32(out, number);
  out.push_back(static_cast<unsigned char>(type));
  out.push_back(0);
  out.push_back(1);
  Put32(out, static_cast<uint32_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

Bytes PageInfo(uint32_t width, uint32_t height) {
  Bytes out;
  Put32(out, width);
  Put32(out, height);
  Put32(out, 0);
  Put32(out, 0);
  out.insert(out.end(), {0, 0, 0});
  return out;
}

Bytes RegionInfo(uint32_t width, uint32_t height) {
  Bytes out;
  Put32(out, width);
  Put32(out, height);
  Put32(out, 0);
  Put32(out, 0);
  out.push_back(0);
  return out;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// Streams whose stated counts would have jbig2dec work for seconds or more
// on a few bytes are refused before it starts; the same streams with sane
// counts still get that far.
TEST(DecodeJbig2, CountsBeyondAnyRealPageAreRefused) {
  const Bytes page = Segment(0, 48, PageInfo(64, 64));
  const Bytes padding(16, 0);
  auto text = [&](uint32_t instances) {
    // Arithmetic coded, no refinement: the instance count follows the flags.
    return Segment(1, 6, Cat({RegionInfo(64, 64), {0, 0}, {}, [&] {
                                Bytes n;
                                Put32(n, instances);
                                return n;
                              }(), padding}));
  };
  auto symbols = [&](uint32_t added) {
    Bytes data = {0, 0};                  // arithmetic, template 0
    data.insert(data.end(), 8, 0);        // its adaptive pixels
    Put32(data, added);                   // exported
    Put32(data, added);                   // new
    return Segment(1, 0, Cat({data, padding}));
  };
  auto generic = [&](uint32_t width, uint32_t height) {
    return Segment(1, 38, Cat({RegionInfo(width, height), {0}, Bytes(8, 0), padding}));
  };
  auto patterns = [&](uint32_t grayMax) {
    Bytes data = {0, 4, 4};
    Put32(data, grayMax);
    return Segment(1, 16, Cat({data, padding}));
  };
  auto halftone = [&](uint32_t grid) {
    Bytes data = RegionInfo(64, 64);
    data.push_back(0);
    Put32(data, grid);
    Put32(data, grid);
    return Segment(2, 22, Cat({data, padding}));
  };
  struct Case {
    const char* name;
    Bytes stream;
  };
  const Case refused[] = {
      {"2^30 text instances", Cat({page, text(1u << 30)})},
      {"2^24 new symbols", Cat({symbols(1u << 24), page})},
      {"a 70000 pixel wide region", Cat({page, generic(70000, 10)})},
      {"a region of 2^27 pixels", Cat({page, generic(16384, 8192)})},
      {"2^32 patterns", Cat({patterns(0xFFFFFFFFu), page})},
      {"a 100000 x 100000 halftone grid", Cat({page, halftone(100000)})},
      {"a page 70000 wide", Segment(0, 48, PageInfo(70000, 8))},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecodeBytes(c.stream, CA_IMAGE_JBIG2).dib, nullptr);
  }
  // Five referred segments in the short form is no valid header.
  Bytes badHeader = Segment(0, 48, PageInfo(8, 8));
  badHeader[5] = 5 << 5;
  EXPECT_EQ(DecodeBytes(badHeader, CA_IMAGE_JBIG2).dib, nullptr);
  // Sane counts pass the checks (what jbig2dec makes of the padding is
  // its own business: a picture of the page's size or nothing).
  for (const Bytes& sane : {Cat({page, text(10)}), Cat({symbols(3), page}),
                            Cat({page, generic(64, 64)}), Cat({patterns(3), page})}) {
    Decoded d = DecodeBytes(sane, CA_IMAGE_JBIG2);
    if (d.dib) {
      EXPECT_EQ(d.dib->GetWidth(), 64);
    }
  }
}

// The random-access organisation (every header first, then the data) reads
// as the sequential one.
TEST(DecodeJbig2, RandomAccessFileGivesThePicture) {
  const Bytes file = FixtureBytes("jbig2_generic.jb2");
  // Split the sequential file (13 bytes of file header, then segments of
  // an 11-byte header each) into headers and data.
  Bytes headers, data;
  std::size_t at = 13;
  while (at + 11 <= file.size()) {
    const uint32_t length = uint32_t(file[at + 7]) << 24 | uint32_t(file[at + 8]) << 16 |
                            uint32_t(file[at + 9]) << 8 | file[at + 10];
    headers.insert(headers.end(), file.begin() + at, file.begin() + at + 11);
    data.insert(data.end(), file.begin() + at + 11, file.begin() + at + 11 + length);
    at += 11 + length;
  }
  ASSERT_EQ(at, file.size());
  Bytes randomAccess(file.begin(), file.begin() + 13);
  randomAccess[8] = 0;  // not sequential, page count known
  randomAccess.insert(randomAccess.end(), headers.begin(), headers.end());
  randomAccess.insert(randomAccess.end(), data.begin(), data.end());
  Decoded d = DecodeBytes(randomAccess);
  ASSERT_NE(d.dib, nullptr);
  ExpectPixels(*d.dib, Expected);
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
