// The reference plug-in's pictures, on the committed seal fixtures.
#include <gtest/gtest.h>

#include "platform/ca_picturekind.h"
#include "platform/cca_font.h"
#include "platform/crf_referenceoesplugin.h"
#include "support/fixtures.h"

namespace {

// The bytes go into a std::string because the plug-in's calls take one. Building it from an
// iterator range keeps zero bytes, which occur in binary DER. The tests that compare sources
// assert that the result is not empty before they use it.
std::string Fixture(const std::string& name) {
  std::vector<unsigned char> bytes =
      testsupport::ReadFile(testsupport::SourcePath("tests/fixtures/sign/" + name));
  return std::string(bytes.begin(), bytes.end());
}

// Receives the four output arguments of a plug-in call. The starting values are ones that no real
// picture would give, a size of -7 mm among them, so Untouched() proves that a failing call wrote
// to none of the outputs. A field set to empty or 0 on failure would show up as a change. Use a
// fresh Picture for each call, or an earlier result hides this.
struct Picture {
  std::string bytes = "untouched";
  std::string type = "untouched";
  int widthMm = -7;
  int heightMm = -7;
  bool Untouched() const {
    return bytes == "untouched" && type == "untouched" && widthMm == -7 && heightMm == -7;
  }
};

// Crosses two seal layouts with six picture kinds, twelve files in all. The kind in the file name
// is not always the reported type: "jpg" must come back as "JPEG" and "tif" as "TIFF".
TEST(ReferenceOesPlugin, SealFilesGiveTheirPictureKindFromTheBytes) {
  struct Case {
    const char* kind;
    const char* type;
  } cases[] = {{"png", "PNG"},  {"gif", "GIF"},  {"bmp", "BMP"},
               {"jpg", "JPEG"}, {"tif", "TIFF"}, {"ofd", "OFD"}};
  CRF_ReferenceOESPlugin plugin;
  for (const char* layout : {"2014", "2020"}) {
    for (const Case& c : cases) {
      std::string name = std::string("seal-") + layout + "-" + c.kind + ".esl";
      std::string seal = Fixture(name);
      ASSERT_FALSE(seal.empty()) << name;
      Picture p;
      ASSERT_EQ(
          plugin.GetPictureFromSecond(nullptr, seal, 0, p.bytes, p.type, p.widthMm, p.heightMm),
          CRF_OES_OK)
          << name;
      EXPECT_EQ(p.type, c.type) << name;
      EXPECT_EQ(p.widthMm, 40) << name;
      EXPECT_EQ(p.heightMm, 40) << name;
      // The bytes handed back sit inside the seal file as stored.
      EXPECT_NE(seal.find(p.bytes), std::string::npos) << name;
      // Sniffs the returned bytes separately, so the reported type and the picture handed back
      // must agree with each other, not just with the table.
      EXPECT_EQ(CA_PictureKindName(CA_SniffPictureKind(
                    reinterpret_cast<const unsigned char*>(p.bytes.data()), p.bytes.size())),
                std::string(c.type));
    }
  }
}

// The fixture is a GIF whose seal names it a BMP. The reported type has to follow the picture's
// own bytes.
TEST(ReferenceOesPlugin, ALyingLabelDoesNotDecide) {
  CRF_ReferenceOESPlugin plugin;
  Picture p;
  ASSERT_EQ(plugin.GetPictureFromSecond(nullptr, Fixture("seal-2020-gif-labelled-bmp.esl"), 0,
                                        p.bytes, p.type, p.widthMm, p.heightMm),
            CRF_OES_OK);
  EXPECT_EQ(p.type, "GIF");
}

// Feeds every source to the wrong request as well as the right one. A seal file and a signed value
// are both DER, so each request has to tell them apart by structure and refuse the other with
// CRF_OES_NOT_SEAL_DATA.
TEST(ReferenceOesPlugin, EachRequestReadsItsOwnSource) {
  CRF_ReferenceOESPlugin plugin;
  std::string seal = Fixture("seal-2020-png.esl");
  std::string value = Fixture("signed-value-2014.dat");
  std::string pkcs7 = Fixture("signed-value-pkcs7.dat");
  ASSERT_FALSE(seal.empty());
  ASSERT_FALSE(value.empty());
  enum Request { kSecond, kFirst, kBoth };
  struct Case {
    const char* what;
    Request request;
    std::string second, first;
    int status;
  } cases[] = {
      {"second: seal file", kSecond, seal, "", CRF_OES_OK},
      {"second: a signed value is no seal file", kSecond, value, "", CRF_OES_NOT_SEAL_DATA},
      {"first: signed value", kFirst, "", value, CRF_OES_OK},
      {"first: a seal file is no signed value", kFirst, "", seal, CRF_OES_NOT_SEAL_DATA},
      {"first: signedData has no picture", kFirst, "", pkcs7, CRF_OES_NOT_SEAL_DATA},
      {"first: empty", kFirst, "", "", CRF_OES_NOT_SEAL_DATA},
      {"both: neither", kBoth, "text", "more text", CRF_OES_NOT_SEAL_DATA},
  };
  // Turns a table row into one plug-in call and returns its status. kBoth leaves the switch for
  // the last return, so the lambda returns a value on every path. GetPictureFromBoth takes the
  // seal file before the signed value.
  auto ask = [&plugin](const Case& c, Picture& p) {
    switch (c.request) {
      case kSecond:
        return plugin.GetPictureFromSecond(nullptr, c.second, 0, p.bytes, p.type, p.widthMm,
                                           p.heightMm);
      case kFirst:
        return plugin.GetPictureFromFirst(nullptr, c.first, 0, p.bytes, p.type, p.widthMm,
                                          p.heightMm);
      case kBoth: break;
    }
    return plugin.GetPictureFromBoth(c.second, c.first, p.bytes, p.type, p.widthMm, p.heightMm);
  };
  for (const Case& c : cases) {
    Picture p;
    EXPECT_EQ(ask(c, p), c.status) << c.what;
    if (c.status == CRF_OES_OK) {
      // Both files used in the succeeding rows hold a PNG, so one expected type serves them.
      EXPECT_EQ(p.type, "PNG") << c.what;
    } else {
      EXPECT_TRUE(p.Untouched()) << c.what;
    }
  }
}

// The two sources hold different kinds, a GIF in the seal file and a PNG in the signed value, so
// the type alone shows which source was used. With a good signed value the answer is PNG; with
// text in its place the seal file answers with GIF.
TEST(ReferenceOesPlugin, BothPrefersTheSignedValueAndFallsBackToTheSealFile) {
  CRF_ReferenceOESPlugin plugin;
  std::string gifSeal = Fixture("seal-2020-gif.esl");
  std::string pngValue = Fixture("signed-value-2020.dat");
  Picture p;
  ASSERT_EQ(plugin.GetPictureFromBoth(gifSeal, pngValue, p.bytes, p.type, p.widthMm, p.heightMm),
            CRF_OES_OK);
  EXPECT_EQ(p.type, "PNG");
  Picture q;
  ASSERT_EQ(plugin.GetPictureFromBoth(gifSeal, "not a signed value", q.bytes, q.type, q.widthMm,
                                      q.heightMm),
            CRF_OES_OK);
  EXPECT_EQ(q.type, "GIF");
}

TEST(ReferenceOesPlugin, PublicSampleSealsGiveTheirPictures) {
  CRF_ReferenceOESPlugin plugin;
  for (const char* file : {"seals/UserV1.esl", "seals/UserV4.esl", "seals/koal-Seal.esl"}) {
    std::string path = testsupport::SamplesPath(file);
    // GTEST_SKIP returns from the test, so the signed value after the loop is not tried either
    // when the samples are absent.
    if (path.empty()) GTEST_SKIP() << "no samples folder";
    std::vector<unsigned char> bytes = testsupport::ReadFile(path);
    Picture p;
    EXPECT_EQ(plugin.GetPictureFromSecond(nullptr, std::string(bytes.begin(), bytes.end()), 0,
                                          p.bytes, p.type, p.widthMm, p.heightMm),
              CRF_OES_OK)
        << file;
    EXPECT_EQ(p.type, "PNG") << file;
    EXPECT_EQ(p.widthMm, 40) << file;
  }
  std::string path = testsupport::SamplesPath("seals/SignedValueV4.dat");
  std::vector<unsigned char> value = testsupport::ReadFile(path);
  Picture p;
  EXPECT_EQ(plugin.GetPictureFromFirst(nullptr, std::string(value.begin(), value.end()), 0, p.bytes,
                                       p.type, p.widthMm, p.heightMm),
            CRF_OES_OK);
  EXPECT_EQ(p.type, "PNG");
}

// Builds one DER element from tag, length and content. Below 128 the length is a single byte. From
// 128 on, the first byte is 0x80 plus the number of length bytes, which follow with the most
// significant first. A content of 300 bytes (0x012C) gets the length 82 01 2C.
std::string Tlv(unsigned char tag, const std::string& content) {
  std::string out(1, static_cast<char>(tag));
  std::size_t n = content.size();
  if (n < 0x80) {
    out += static_cast<char>(n);
  } else {
    std::string digits;
    // Takes the lowest byte first but inserts it at the front: for 300 that is 2C, then 01 before
    // it. Appending instead would give the bytes in the wrong order.
    for (; n; n >>= 8) digits.insert(digits.begin(), static_cast<char>(n & 0xFF));
    out += static_cast<char>(0x80 | digits.size());
    out += digits;
  }
  return out + content;
}

TEST(ReferenceOesPlugin, HostileOrStrayBytesGiveNoPicture) {
  std::string deep =
      Tlv(0x30, Tlv(0x16, "png") + Tlv(0x04, "x") + Tlv(0x02, "\x28") + Tlv(0x02, "\x28"));
  // Wraps a well-formed picture record in 40 more sequences. The record takes 16 bytes and every
  // wrap adds 2, so the result is 96 bytes with valid short lengths throughout. Nothing but the
  // depth sets it apart.
  for (int i = 0; i < 40; ++i) deep = Tlv(0x30, deep);
  std::string seal = Fixture("seal-2020-png.esl");
  std::string truncated = seal.substr(0, seal.size() - 10);
  // The cases with raw bytes pass an explicit count because they may hold zeros: without it,
  // "\x30\x80\x00\x00" would end after two bytes and test something else.
  const std::string cases[] = {
      "",
      "plain text, no DER",
      // A bare picture record is no seal.
      Tlv(0x30, Tlv(0x16, "png") + Tlv(0x04, "\x89PNG") + Tlv(0x02, "\x28") + Tlv(0x02, "\x28")),
      std::string("\x30\x84\xFF\xFF\xFF\xFF", 6),      // a length past the end
      std::string("\x30\x85\x01\x01\x01\x01\x01", 7),  // a length of 5 bytes
      std::string("\x30\x80\x00\x00", 4),              // indefinite length
      std::string("\x1F\x81\x01\x00", 4),              // high tag number
      deep,                                            // nested past the depth limit
      truncated,
  };
  CRF_ReferenceOESPlugin plugin;
  for (const std::string& data : cases) {
    Picture first, second;
    // Any failure status will do here, since the inputs break at different stages. What counts is
    // that both calls refuse them and leave the outputs alone.
    EXPECT_NE(plugin.GetPictureFromFirst(nullptr, data, 0, first.bytes, first.type, first.widthMm,
                                         first.heightMm),
              CRF_OES_OK)
        << data.size() << " bytes";
    EXPECT_NE(plugin.GetPictureFromSecond(nullptr, data, 0, second.bytes, second.type,
                                          second.widthMm, second.heightMm),
              CRF_OES_OK)
        << data.size() << " bytes";
    EXPECT_TRUE(first.Untouched());
    EXPECT_TRUE(second.Untouched());
  }
}

TEST(ReferenceOesPlugin, ASealWhosePictureIsNoPictureFails) {
  // The PNG fixture with its picture's signature bytes spoilt.
  std::string seal = Fixture("seal-2014-png.esl");
  std::size_t at = seal.find("\x89PNG");
  ASSERT_NE(at, std::string::npos);
  // Overwrites the 'P' in place, so the lengths of the enclosing DER stay right and the seal still
  // parses. The failure is then about the picture, CRF_OES_NO_PICTURE, and not
  // CRF_OES_NOT_SEAL_DATA.
  seal[at + 1] = 'X';
  CRF_ReferenceOESPlugin plugin;
  Picture p;
  EXPECT_EQ(plugin.GetPictureFromSecond(nullptr, seal, 0, p.bytes, p.type, p.widthMm, p.heightMm),
            CRF_OES_NO_PICTURE);
  EXPECT_TRUE(p.Untouched());
}

// A plain picture given where a signed value is expected comes back byte for byte. It has no seal
// around it to state a size, so width and height are reported as 0. They are written, as the
// starting value was -7.
TEST(ReferenceOesPlugin, BarePicturesAreTheirOwnPicture) {
  std::vector<unsigned char> png =
      testsupport::ReadFile(testsupport::SourcePath("tests/fixtures/seal/seal-red.png"));
  ASSERT_FALSE(png.empty());
  std::string bytes(png.begin(), png.end());
  CRF_ReferenceOESPlugin plugin;
  Picture p;
  ASSERT_EQ(plugin.GetPictureFromFirst(nullptr, bytes, 0, p.bytes, p.type, p.widthMm, p.heightMm),
            CRF_OES_OK);
  EXPECT_EQ(p.bytes, bytes);
  EXPECT_EQ(p.type, "PNG");
  EXPECT_EQ(p.widthMm, 0);
  EXPECT_EQ(p.heightMm, 0);
}

TEST(PictureKind, EveryKindFromItsFixtures) {
  struct Case {
    const char* file;
    CA_PictureKind kind;
  } cases[] = {
      {"images/png_grey8.png", CA_PictureKind::kPng},
      {"images/gif_basic.gif", CA_PictureKind::kGif},
      {"images/bmp_24.bmp", CA_PictureKind::kBmp},
      {"images/jpeg_rgb.jpg", CA_PictureKind::kJpeg},
      {"images/tiff_rgb.tif", CA_PictureKind::kTiff},
      {"images/jbig2_generic.jb2", CA_PictureKind::kJbig2},
      {"seal/signed-ofd-seal.ofd", CA_PictureKind::kOfd},
      {"seal/unknown.bin", CA_PictureKind::kUnknown},
  };
  for (const Case& c : cases) {
    std::vector<unsigned char> bytes =
        testsupport::ReadFile(testsupport::SourcePath(std::string("tests/fixtures/") + c.file));
    // Without this check the unknown.bin row would pass on a file read as empty, because no bytes
    // also sniff as kUnknown.
    ASSERT_FALSE(bytes.empty()) << c.file;
    EXPECT_EQ(CA_SniffPictureKind(bytes.data(), bytes.size()), c.kind) << c.file;
  }
}

// Covers input that must not be taken for a picture. The zip signature alone does not make an OFD:
// the bytes after it have to form a package.
TEST(PictureKind, SniffedFromMagicAndStructure) {
  struct Case {
    std::string bytes;
    CA_PictureKind kind;
  } cases[] = {
      {"", CA_PictureKind::kUnknown},
      {"plain text", CA_PictureKind::kUnknown},
      {std::string("PK\x03\x04", 4) + "not really a zip", CA_PictureKind::kUnknown},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(
        CA_SniffPictureKind(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size()),
        c.kind);
  }
  // A null pointer with a non-zero length must be answered before any byte is read.
  EXPECT_EQ(CA_SniffPictureKind(nullptr, 10), CA_PictureKind::kUnknown);
}

}  // namespace
