// The committed seal and signed-value fixtures (tests/fixtures/sign/).
#include <gtest/gtest.h>

#include "ses/ses_model.h"
#include "support/fixtures.h"

namespace {

// Takes a name relative to the sign fixture directory.
std::vector<unsigned char> Fixture(const std::string& name) {
  return testsupport::ReadFile(testsupport::SourcePath("tests/fixtures/sign/" + name));
}

// The result points into the given bytes, so the tests keep the vector in a local variable for as
// long as they use the object.
ses::SesObject Parse(const std::vector<unsigned char>& bytes) {
  return ses::ParseSesObject(ses::Bytes{bytes.data(), bytes.size()});
}

TEST(SesFixtures, SealFilesOfBothLayouts) {
  for (const char* kind : {"png", "gif", "bmp", "jpg", "tif", "ofd"}) {
    for (bool layout2014 : {true, false}) {
      // Gives names such as seal-2014-png.esl, so the two loops cover twelve files. The picture
      // kind doubles as the type expected from the parser.
      std::string name = std::string("seal-") + (layout2014 ? "2014-" : "2020-") + kind + ".esl";
      std::vector<unsigned char> bytes = Fixture(name);
      // Stops at an empty file here, so that it is not mistaken for a parser failure.
      ASSERT_FALSE(bytes.empty()) << name;
      ses::SesObject object = Parse(bytes);
      // The seal fields are read only once the kind is confirmed. On a mismatch the parser's
      // reason is printed.
      ASSERT_EQ(object.kind, ses::SesKind::kSeal) << name << ": " << object.reason;
      const ses::SesSeal& seal = object.seal;
      EXPECT_EQ(seal.layout, layout2014 ? ses::SesLayout::k2014 : ses::SesLayout::k2020) << name;
      EXPECT_EQ(seal.header.version, layout2014 ? 2 : 4) << name;
      EXPECT_EQ(seal.esID, layout2014 ? "VT2014000001" : "VT2020000001") << name;
      EXPECT_EQ(seal.property.name, layout2014 ? "varnel test seal 2014" : "varnel test seal 2020")
          << name;
      EXPECT_EQ(seal.property.certListType, layout2014 ? -1 : 1) << name;
      EXPECT_EQ(seal.property.certificates.size(), 1u) << name;
      EXPECT_EQ(seal.picture.type, kind) << name;
      EXPECT_EQ(seal.picture.widthMm, 40) << name;
      EXPECT_EQ(seal.picture.heightMm, 40) << name;
      EXPECT_FALSE(seal.hasExtDatas) << name;
    }
  }
}

// A list that is present but empty must differ from one left out: hasExtDatas is true in all three
// files, even where the count is 0. The plain seals above report false.
TEST(SesFixtures, ExtDatasVariants) {
  struct Case {
    const char* file;
    std::size_t count;
  } cases[] = {{"seal-2014-ext-empty.esl", 0},
               {"seal-2014-ext-filled.esl", 1},
               {"seal-2020-ext-filled.esl", 1}};
  for (const Case& c : cases) {
    std::vector<unsigned char> bytes = Fixture(c.file);
    ses::SesObject object = Parse(bytes);
    ASSERT_EQ(object.kind, ses::SesKind::kSeal) << c.file << ": " << object.reason;
    EXPECT_TRUE(object.seal.hasExtDatas) << c.file;
    EXPECT_EQ(object.seal.extDatas.size(), c.count) << c.file;
  }
}

TEST(SesFixtures, SignedValues) {
  // The layout matters only for the kSignature rows. The PKCS#7 rows fill it in without it being
  // checked.
  struct Case {
    const char* file;
    ses::SesKind kind;
    ses::SesLayout layout;
  } cases[] = {
      {"signed-value-2014.dat", ses::SesKind::kSignature, ses::SesLayout::k2014},
      {"signed-value-2014-negative-rs.dat", ses::SesKind::kSignature, ses::SesLayout::k2014},
      {"signed-value-2020.dat", ses::SesKind::kSignature, ses::SesLayout::k2020},
      {"signed-value-2020-raw-rs.dat", ses::SesKind::kSignature, ses::SesLayout::k2020},
      {"signed-value-pkcs7.dat", ses::SesKind::kPkcs7, ses::SesLayout::k2020},
      {"signed-value-pkcs7-noattrs.dat", ses::SesKind::kPkcs7, ses::SesLayout::k2020},
  };
  for (const Case& c : cases) {
    std::vector<unsigned char> bytes = Fixture(c.file);
    ASSERT_FALSE(bytes.empty()) << c.file;
    ses::SesObject object = Parse(bytes);
    ASSERT_EQ(object.kind, c.kind) << c.file << ": " << object.reason;
    if (c.kind == ses::SesKind::kSignature) {
      EXPECT_EQ(object.signature.layout, c.layout) << c.file;
      // The seal embedded in the signature is parsed as well and must have the same layout as the
      // signature around it.
      EXPECT_EQ(object.signature.seal.layout, c.layout) << c.file;
      // An SM3 digest is 32 bytes long.
      EXPECT_EQ(object.signature.dataHash.size, 32u) << c.file;
      EXPECT_EQ(object.signature.algorithm, ses::oid::kSm2WithSm3) << c.file;
      EXPECT_FALSE(object.signature.signerCertificate.empty()) << c.file;
    } else {
      // Must hold before signers[0] is used below.
      ASSERT_EQ(object.pkcs7.signers.size(), 1u) << c.file;
      EXPECT_FALSE(object.pkcs7.certificates.empty()) << c.file;
      // The file name carries the expectation: "noattrs" in it means no signed attributes, and
      // therefore no message digest attribute either.
      bool attrs = std::string(c.file).find("noattrs") == std::string::npos;
      EXPECT_EQ(object.pkcs7.signers[0].hasSignedAttrs, attrs) << c.file;
      EXPECT_EQ(object.pkcs7.signers[0].hasMessageDigest, attrs) << c.file;
      // In these two fixtures the content is embedded exactly where the attributes are missing.
      EXPECT_EQ(object.pkcs7.hasContent, !attrs) << c.file;
    }
  }
}

}  // namespace
