// The public sample seals and signed values, when ../shared/samples is there.
#include <gtest/gtest.h>

#include "ses/ses_model.h"
#include "support/fixtures.h"

namespace {

// One row of expectations for a sample file. The kind tells a bare seal from a signed value that
// contains one; the remaining fields describe the seal itself in both cases.
struct Sample {
  const char* file;
  ses::SesKind kind;
  ses::SesLayout layout;
  std::int64_t version;
  const char* esID;
  std::size_t extDatas;
};

// The rows cover both layouts, a seal with extension data, and a signed value. UserV4.esl and
// SignedValueV4.dat share an esID because the second carries the first.
const Sample kSamples[] = {
    {"seals/UserV1.esl", ses::SesKind::kSeal, ses::SesLayout::k2014, 1,
     "40C8CDD24DEF43388B86E62CCE1D6832", 0},
    {"seals/UserV4.esl", ses::SesKind::kSeal, ses::SesLayout::k2020, 4,
     "51f044b76510434e9bc67a1185c2fba5", 0},
    {"seals/koal-Seal.esl", ses::SesKind::kSeal, ses::SesLayout::k2020, 4,
     "4BE82F99E883422BA674E442CE584579", 5},
    {"seals/SignedValueV4.dat", ses::SesKind::kSignature, ses::SesLayout::k2020, 4,
     "51f044b76510434e9bc67a1185c2fba5", 0},
};

TEST(SesSamples, SealsAndSignedValuesAreRead) {
  for (const Sample& sample : kSamples) {
    std::string path = testsupport::SamplesPath(sample.file);
    // GTEST_SKIP returns from the test, so the first sample without a path ends the whole loop,
    // not just its own round.
    if (path.empty()) GTEST_SKIP() << "no samples folder";
    std::vector<unsigned char> bytes = testsupport::ReadFile(path);
    ASSERT_FALSE(bytes.empty()) << sample.file;
    ses::SesObject object = ses::ParseSesObject(ses::Bytes{bytes.data(), bytes.size()});
    ASSERT_EQ(object.kind, sample.kind) << sample.file << ": " << object.reason;
    // AnySeal gives the seal for either kind of object, which lets the signed value go through the
    // same checks as the bare seals.
    const ses::SesSeal* seal = object.AnySeal();
    ASSERT_NE(seal, nullptr);
    EXPECT_EQ(seal->layout, sample.layout) << sample.file;
    EXPECT_EQ(seal->header.version, sample.version) << sample.file;
    EXPECT_EQ(seal->esID, sample.esID) << sample.file;
    EXPECT_EQ(seal->extDatas.size(), sample.extDatas) << sample.file;
    EXPECT_EQ(seal->picture.type, "PNG") << sample.file;
    EXPECT_EQ(seal->picture.widthMm, 40) << sample.file;
    EXPECT_EQ(seal->picture.heightMm, 40) << sample.file;
    // A PNG signature is eight bytes long, and its second byte is the letter P. The size is
    // asserted first so that reading index 1 stays in range.
    ASSERT_GE(seal->picture.data.size, 8u);
    EXPECT_EQ(seal->picture.data.data[1], 'P') << sample.file;
    EXPECT_EQ(seal->makerAlgorithm, ses::oid::kSm2WithSm3) << sample.file;
    EXPECT_FALSE(seal->makerCertificate.empty()) << sample.file;
    // 0x30 is the DER tag of a SEQUENCE, the outer element of a certificate, so the slice must
    // start at the tag and not at the content.
    EXPECT_EQ(seal->makerCertificate.data[0], 0x30) << sample.file;
  }
}

TEST(SesSamples, TheSignedValueCarriesTheSealFileByteForByte) {
  std::string sealPath = testsupport::SamplesPath("seals/UserV4.esl");
  std::string valuePath = testsupport::SamplesPath("seals/SignedValueV4.dat");
  if (sealPath.empty()) GTEST_SKIP() << "no samples folder";
  std::vector<unsigned char> sealBytes = testsupport::ReadFile(sealPath);
  std::vector<unsigned char> valueBytes = testsupport::ReadFile(valuePath);
  ses::SesObject value = ses::ParseSesObject(ses::Bytes{valueBytes.data(), valueBytes.size()});
  ASSERT_EQ(value.kind, ses::SesKind::kSignature) << value.reason;
  // The whole element includes its tag and length bytes, as the seal file does. A slice of the
  // content alone would be shorter and fail here.
  EXPECT_EQ(value.signature.seal.element.whole, (ses::Bytes{sealBytes.data(), sealBytes.size()}));
  EXPECT_EQ(value.signature.timeInfo, "20201012111403Z");
  // An SM3 digest is 32 bytes long.
  EXPECT_EQ(value.signature.dataHash.size, 32u);
  EXPECT_EQ(value.signature.propertyInfo, "/Doc_0/Signs/Sign_0/Signature.xml");
  EXPECT_EQ(value.signature.algorithm, ses::oid::kSm2WithSm3);
  EXPECT_FALSE(value.signature.signerCertificate.empty());
}

}  // namespace
