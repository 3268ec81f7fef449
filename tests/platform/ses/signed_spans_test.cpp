// The maker's and the signer's signatures verify over what the model says
// was signed: the inputs that signature verification is built on.
#include <gtest/gtest.h>

#include "ses/ses_model.h"
#include "sm2_check.h"
#include "support/fixtures.h"

namespace {

// Checks that the byte ranges exposed by the parsed SES model are the ones the signatures were
// really made over. One helper tests the seal maker's signature and the other the signer's; both
// parse the input afresh and pass certificate, message and signature to sm2check::Verify. The
// tests run them over fixtures and optional samples, then flip a single bit and expect failure.
// Spans such as sealInfo.whole point into the parsed buffer, so that buffer must outlive the
// parsed object.
struct Source {
  std::string path;
  bool valid;
};

bool MakerSignatureVerifies(const std::vector<unsigned char>& bytes, std::string& why) {
  ses::SesObject object = ses::ParseSesObject(ses::Bytes{bytes.data(), bytes.size()});
  // Callers pass both bare seals and whole signed values, so the seal is fetched through AnySeal.
  // When there is none, the parser's reason is handed back through why.
  const ses::SesSeal* seal = object.AnySeal();
  if (!seal) {
    why = object.reason;
    return false;
  }
  // The vector owns the message while the Bytes built from it is only a pointer and a size, so it
  // has to stay in a local until Verify returns.
  std::vector<unsigned char> signedBytes = ses::MakerSignedBytes(*seal);
  return sm2check::Verify(seal->makerCertificate,
                          ses::Bytes{signedBytes.data(), signedBytes.size()}, seal->makerSignature);
}

TEST(MakerSignature, CommittedSealsOfEveryFormVerify) {
  const Source sources[] = {
      {"seal-2014-png.esl", true},        {"seal-2020-png.esl", true},
      {"seal-2014-ext-filled.esl", true}, {"seal-2020-ext-filled.esl", true},
      {"seal-2020-raw-rs.esl", true},     {"seal-2014-negative-rs.esl", true},
      {"signed-value-2014.dat", true},    {"signed-value-2020.dat", true},
      {"seal-2020-bad-maker.esl", false},
  };
  for (const Source& source : sources) {
    std::vector<unsigned char> bytes =
        testsupport::ReadFile(testsupport::SourcePath("tests/fixtures/sign/" + source.path));
    ASSERT_FALSE(bytes.empty()) << source.path;
    std::string why;
    // One fixture is expected to fail, so the result is compared with source.valid. When the seal
    // parses but its signature does not verify, why stays empty.
    EXPECT_EQ(MakerSignatureVerifies(bytes, why), source.valid) << source.path << " " << why;
  }
}

TEST(MakerSignature, PublicSampleSealsVerify) {
  for (const char* file :
       {"seals/UserV1.esl", "seals/UserV4.esl", "seals/koal-Seal.esl", "seals/SignedValueV4.dat"}) {
    std::string path = testsupport::SamplesPath(file);
    // The skip leaves the whole test, so one missing sample also ends the check of the files after
    // it.
    if (path.empty()) GTEST_SKIP() << "no samples folder";
    std::string why;
    EXPECT_TRUE(MakerSignatureVerifies(testsupport::ReadFile(path), why)) << file << " " << why;
  }
}

TEST(MakerSignature, AChangedByteInTheSignedPartFails) {
  std::vector<unsigned char> bytes =
      testsupport::ReadFile(testsupport::SourcePath("tests/fixtures/sign/seal-2014-png.esl"));
  ASSERT_FALSE(bytes.empty());
  ses::SesObject object = ses::ParseSesObject(ses::Bytes{bytes.data(), bytes.size()});
  ASSERT_EQ(object.kind, ses::SesKind::kSeal);
  // The esID's last character, inside esealInfo.
  std::size_t at = static_cast<std::size_t>(object.seal.sealInfo.whole.data - bytes.data());
  std::string esID = object.seal.esID;
  // The search starts at the offset of the seal info, so the same text earlier in the file cannot
  // be matched by mistake.
  std::size_t found = std::string(bytes.begin(), bytes.end()).find(esID, at);
  ASSERT_NE(found, std::string::npos);
  // Flipping the lowest bit keeps the length and the DER framing as they were; a final '1' (0x31)
  // becomes '0' (0x30), for instance.
  bytes[found + esID.size() - 1] ^= 1;
  std::string why;
  EXPECT_FALSE(MakerSignatureVerifies(bytes, why));
}

}  // namespace

namespace {

// The signer's signature over what the model says was signed: toSign as
// stored, or the PKCS#7 signed attributes re-tagged (or the content).
bool SignerSignatureVerifies(const std::vector<unsigned char>& bytes, std::string& why) {
  ses::SesObject object = ses::ParseSesObject(ses::Bytes{bytes.data(), bytes.size()});
  if (object.kind == ses::SesKind::kSignature) {
    const ses::SesSignature& signature = object.signature;
    return sm2check::Verify(signature.signerCertificate, signature.toSign.whole,
                            signature.signature);
  }
  if (object.kind == ses::SesKind::kPkcs7 && !object.pkcs7.certificates.empty()) {
    // The first certificate is paired with the first signer, so this works only for files that
    // list that signer's certificate first.
    const ses::Pkcs7SignerInfo& signer = object.pkcs7.signers[0];
    std::vector<unsigned char> signedBytes = ses::Pkcs7SignedBytes(object.pkcs7, signer);
    return sm2check::Verify(object.pkcs7.certificates[0],
                            ses::Bytes{signedBytes.data(), signedBytes.size()}, signer.signature);
  }
  // Reached for a bare seal, a failed parse or a PKCS#7 value without certificates. The fixed text
  // stands in when the parser gave no reason.
  why = object.reason.empty() ? "no signer certificate" : object.reason;
  return false;
}

TEST(SignerSignature, CommittedSignedValuesOfEveryFormVerify) {
  for (const char* file : {"signed-value-2014.dat", "signed-value-2014-negative-rs.dat",
                           "signed-value-2020.dat", "signed-value-2020-raw-rs.dat",
                           "signed-value-pkcs7.dat", "signed-value-pkcs7-noattrs.dat"}) {
    std::vector<unsigned char> bytes =
        testsupport::ReadFile(testsupport::SourcePath(std::string("tests/fixtures/sign/") + file));
    ASSERT_FALSE(bytes.empty()) << file;
    std::string why;
    EXPECT_TRUE(SignerSignatureVerifies(bytes, why)) << file << " " << why;
    // One changed byte of the signed part, and it no longer does.
    ses::SesObject object = ses::ParseSesObject(ses::Bytes{bytes.data(), bytes.size()});
    const unsigned char* signedPart = object.signature.dataHash.data;
    // With signed attributes the signature covers the messageDigest attribute and not the content
    // itself, so a flipped content byte would still verify here. Without attributes the content is
    // signed directly.
    if (object.kind == ses::SesKind::kPkcs7) {
      const ses::Pkcs7SignerInfo& signer = object.pkcs7.signers[0];
      signedPart = signer.hasSignedAttrs ? signer.messageDigest.data : object.pkcs7.content.data;
    }
    ASSERT_NE(signedPart, nullptr) << file;
    // The pointer difference turns the span into an index of bytes. The helper then parses the
    // altered buffer again, so the failure does not depend on the earlier object.
    bytes[static_cast<std::size_t>(signedPart - bytes.data())] ^= 1;
    EXPECT_FALSE(SignerSignatureVerifies(bytes, why)) << file;
  }
}

TEST(SignerSignature, PublicSampleSignedValueVerifies) {
  std::string path = testsupport::SamplesPath("seals/SignedValueV4.dat");
  if (path.empty()) GTEST_SKIP() << "no samples folder";
  std::string why;
  EXPECT_TRUE(SignerSignatureVerifies(testsupport::ReadFile(path), why)) << why;
}

}  // namespace
