// The signed public samples, when ../shared/samples is there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "loaded_document.h"
#include "support/fixtures.h"

namespace {

// One public sample with its expected state and format. A valid state and a warning do not exclude
// each other, so warns is kept separately.
struct Sample {
  const char* file;
  OFD_SignatureState state;
  const char* format;
  bool warns;  // signed outside the certificate's validity
};

const Sample kValidSamples[] = {
    {"documents/999.ofd", OFD_SignatureState::kValid, "SES-2020", false},
    {"documents/draw_param_ref.ofd", OFD_SignatureState::kValid, "SES-2020", false},
    {"documents/test.ofd", OFD_SignatureState::kValid, "SES-2020", false},
    {"documents/v4signed.ofd", OFD_SignatureState::kValid, "SES-2020", false},
    {"documents/SESV4SignDoc.ofd", OFD_SignatureState::kValid, "SES-2020", true},
};

TEST(VerifySamples, SignedDocumentsVerify) {
  for (const Sample& sample : kValidSamples) {
    const std::string path = testsupport::SamplesPath(sample.file);
    // The first sample that is absent ends the test as skipped; the rest of the table is not
    // tried.
    if (path.empty()) GTEST_SKIP() << "no samples folder";
    SCOPED_TRACE(sample.file);
    std::vector<OFD_SignatureReport> reports = VerifyFile(path);
    ASSERT_EQ(reports.size(), 1u);
    const OFD_SignatureReport& r = reports[0];
    EXPECT_EQ(r.state, sample.state) << r.reason;
    EXPECT_EQ(r.format, sample.format);
    EXPECT_EQ(r.references.matching, r.references.total);
    // Without this, a report with no references at all would pass the line above as 0 equal to 0.
    EXPECT_GT(r.references.total, 0);
    EXPECT_EQ(r.dataHash, OFD_Check::kPassed);
    EXPECT_EQ(r.signature, OFD_Check::kPassed);
    EXPECT_EQ(r.seal.makerSignature, OFD_Check::kPassed);
    EXPECT_TRUE(r.signer.present);
    EXPECT_FALSE(r.signedAt.empty());
    // The exact number is compared, so an unexpected warning of any other kind also fails a sample
    // that should have none.
    EXPECT_EQ(r.warnings.size(), sample.warns ? 1u : 0u);
  }
}

// Rewritten after signing: only OFD.xml's digest still matches, and no
// reading of the document signature makes it verify; the seal itself is
// sound.
TEST(VerifySamples, RewrittenDocumentIsInvalidWithItsFailedParts) {
  const std::string path = testsupport::SamplesPath("documents/n.ofd");
  if (path.empty()) GTEST_SKIP() << "no samples folder";
  std::vector<OFD_SignatureReport> reports = VerifyFile(path);
  ASSERT_EQ(reports.size(), 1u);
  const OFD_SignatureReport& r = reports[0];
  // Parts have changed too, but a document signature that fails outranks that: the state is
  // kInvalid and not kModified.
  EXPECT_EQ(r.state, OFD_SignatureState::kInvalid) << r.reason;
  EXPECT_EQ(r.format, "SES-2014");
  EXPECT_EQ(r.references.total, 6);
  EXPECT_EQ(r.references.matching, 1);
  // One match and five failures account for all six references, so none was left out as impossible
  // to check.
  EXPECT_EQ(r.references.failed.size(), 5u);
  EXPECT_EQ(r.dataHash, OFD_Check::kFailed);
  EXPECT_EQ(r.signature, OFD_Check::kFailed);
  // The maker signs the seal and not the document, so this check does not suffer from the
  // rewriting.
  EXPECT_EQ(r.seal.makerSignature, OFD_Check::kPassed);
  // The reason has to name each failed part, not just the first one.
  for (const std::string& part : r.references.failed) {
    EXPECT_NE(r.reason.find(part), std::string::npos) << part;
  }
}

TEST(VerifySamples, UnsignedDocumentsHaveNoSignatures) {
  // The second name is not ASCII, so its path has to reach the file system unaltered.
  for (const char* file : {"documents/helloworld.ofd", "documents/透明度文字.ofd"}) {
    const std::string path = testsupport::SamplesPath(file);
    if (path.empty()) GTEST_SKIP() << "no samples folder";
    EXPECT_TRUE(VerifyFile(path).empty()) << file;
  }
}

}  // namespace
