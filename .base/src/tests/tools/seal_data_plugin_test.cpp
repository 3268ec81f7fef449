/*
 * Checks that the plug-in finds the picture in seal data built by hand as DER, and that it refuses
 * bytes that hold none. Small builders nest into one another to make the input, so the expected
 * picture and type are known exactly. FromFirst runs a fresh plug-in on that input with a
 * signature-only image check and gathers status, picture and type for the assertions. The last
 * test takes the same path with sample files, when there are any.
 */
#include "seal_data_plugin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fixtures.h"

namespace {

// Contents under 128 bytes get a one-byte length. Longer ones get 0x80 plus the number of length
// bytes, then the length with its high byte first: for 308 bytes (0x134) the loop inserts 0x34,
// then 0x01 before it, giving 82 01 34 after the tag.
std::string Der(unsigned char tag, const std::string& contents) {
  std::string out(1, static_cast<char>(tag));
  std::size_t n = contents.size();
  if (n < 0x80) {
    out += static_cast<char>(n);
  } else {
    std::string bytes;
    for (; n; n >>= 8) bytes.insert(bytes.begin(), static_cast<char>(n & 0xFF));
    out += static_cast<char>(0x80 | bytes.size());
    out += bytes;
  }
  return out + contents;
}

std::string Seq(const std::string& contents) { return Der(0x30, contents); }
// Writes a single content byte, so 0 to 127 encode as themselves; from 128 on DER would read the
// value as negative.
std::string Int(int value) { return Der(0x02, std::string(1, static_cast<char>(value))); }

std::string PictureRecord(const std::string& type, const std::string& data) {
  return Seq(Der(0x16, type) + Der(0x04, data) + Int(40) + Int(40));
}

// Stands in for the library's image check: PNG signature only.
bool PngCheck(unsigned char* data, int length) {
  return length >= 8 && std::string(reinterpret_cast<char*>(data), 8) == "\x89PNG\r\n\x1a\n";
}

struct Extracted {
  int status;
  std::string picture;
  std::string type;
};

Extracted FromFirst(const std::string& data) {
  cli::SealDataPlugin plugin;
  plugin.imageCheck = &PngCheck;
  Extracted out{0, "", ""};
  int a = 0, b = 0;
  out.status = plugin.GetPictureFromFirst(nullptr, data, 0, out.picture, out.type, a, b);
  return out;
}

TEST(SealDataPluginTest, FindsThePictureRecord) {
  const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(300, '\0');
  struct Case {
    const char* name;
    std::string data;
    std::string picture;
    std::string type;
  };
  // Three fields, so the header cannot pass for the four-field picture record.
  const std::string header = Seq(Der(0x16, "ES") + Int(4) + Der(0x16, "vid"));
  const Case cases[] = {
      {"a seal: header, then the seal info with the picture",
       Seq(header + Seq(Int(1) + Der(0x0C, "name") + PictureRecord("png", png))), png, "png"},
      {"a signed block wrapping the seal in an OCTET STRING",
       Seq(Seq(Int(1) + Der(0x04, Seq(header + PictureRecord("ofd", "PK\x03\x04zz")))) +
           Der(0x03, std::string(5, '\1'))),
       "PK\x03\x04zz", "ofd"},
      {"context-tagged wrapper", Seq(Der(0xA0, PictureRecord("gif", "GIF89a"))), "GIF89a", "gif"},
      {"a plain picture", png, png, "image"},
      {"an OFD seal package", "PK\x03\x04rest", "PK\x03\x04rest", "ofd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Extracted got = FromFirst(c.data);
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(got.picture, c.picture);
    EXPECT_EQ(got.type, c.type);
  }
}

TEST(SealDataPluginTest, RefusesWhatHoldsNoPicture) {
  std::string deep = PictureRecord("png", "x");
  // The record ends up under 40 sequences, so the search would have to reach depth 40 to see it,
  // and it gives up beyond 32.
  for (int i = 0; i < 40; ++i) deep = Seq(deep);
  std::string truncated = Seq(Seq(PictureRecord("png", std::string(200, 'p'))));
  // Only the tail is cut, so the outermost length now runs 10 bytes past the end and the very
  // first element is refused.
  truncated.resize(truncated.size() - 10);
  const std::string cases[] = {
      "",
      "plain text, no DER",
      Seq(Der(0x16, "png") + Der(0x04, "x") + Int(1)),  // three fields only
      Seq(Der(0x04, "png") + Der(0x04, "x") + Int(1) + Int(2)),  // type not IA5String
      std::string("\x30\x84\xFF\xFF\xFF\xFF", 6),  // a length past the end
      std::string("\x30\x85\x01\x01\x01\x01\x01", 7),  // a length of 5 bytes
      std::string("\x1F\x81\x01\x00", 4),  // high tag number
      deep,  // nested past the depth limit
      truncated,
  };
  for (const std::string& data : cases) {
    Extracted got = FromFirst(data);
    EXPECT_NE(got.status, 0) << data.size() << " bytes";
    // A refusal must also leave the picture as FromFirst set it up, empty.
    EXPECT_EQ(got.picture, "");
  }
}

TEST(SealDataPluginTest, OffersNoDigest) {
  cli::SealDataPlugin plugin;
  std::string digest;
  int handle = 0;
  EXPECT_FALSE(plugin.IsSupported(17));
  EXPECT_NE(plugin.DigestOnce(nullptr, "abc", "sm3", digest), 0);
  EXPECT_NE(plugin.DigestBegin(nullptr, handle, "sm3"), 0);
}

TEST(SealDataPluginTest, PublishedSealFilesGiveTheirPictures) {
  const char* files[] = {"seals/UserV1.esl", "seals/UserV4.esl", "seals/SignedValueV4.dat",
                         "seals/koal-Seal.esl"};
  if (testsupport::SamplesPath("").empty()) GTEST_SKIP() << "no public samples here";
  for (const char* file : files) {
    std::vector<unsigned char> bytes = testsupport::ReadFile(testsupport::SamplesPath(file));
    // A sample that yields no bytes is passed over, not counted as a failure.
    if (bytes.empty()) continue;
    Extracted got = FromFirst(std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(got.status, 0) << file;
    EXPECT_EQ(got.picture.substr(0, 4), "\x89PNG") << file;
  }
}

}  // namespace
