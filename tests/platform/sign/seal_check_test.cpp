// Seal files on their own: facts and the maker's signature.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ofd_verifysignatures.h"
#include "support/fixtures.h"

namespace {

// One row of the fixture table: a file name under tests/fixtures/sign/, the expected outcome of
// the maker's signature check, and the picture type name the facts must carry.
struct SealCase {
  std::string path;
  OFD_Check maker;
  const char* pictureType;
};

// Reads the whole file into memory and runs the seal check on it. The facts come back by value,
// while success and the reason go to the caller's variables; ok is overwritten on every call, so
// its starting value there decides nothing.
OFD_SealFacts Check(const std::string& path, bool& ok, std::string& reason) {
  std::vector<unsigned char> bytes = testsupport::ReadFile(path);
  OFD_SealFacts facts;
  ok = OFD_CheckSeal(bytes.data(), bytes.size(), facts, reason);
  return facts;
}

TEST(SealCheck, FixtureSealsOfBothLayoutsAndEveryPictureKind) {
  // The first name is part of the fixture's file name, the second the type expected in the facts.
  // They are not simply upper and lower case of each other: "jpg" goes with "JPEG" and "tif" with
  // "TIFF".
  const char* kinds[][2] = {{"png", "PNG"}, {"gif", "GIF"}, {"bmp", "BMP"},
                            {"jpg", "JPEG"}, {"tif", "TIFF"}, {"ofd", "OFD"}};
  std::vector<SealCase> cases;
  for (const char* layout : {"2014", "2020"}) {
    for (const auto& kind : kinds) {
      // Two layouts by six kinds make twelve rows; "2014" with "jpg" gives "seal-2014-jpg.esl",
      // expected as "JPEG".
      cases.push_back({std::string("seal-") + layout + "-" + kind[0] + ".esl", OFD_Check::kPassed,
                       kind[1]});
    }
  }
  cases.push_back({"seal-2020-gif-labelled-bmp.esl", OFD_Check::kPassed, "GIF"});
  cases.push_back({"seal-2014-ext-empty.esl", OFD_Check::kPassed, "PNG"});
  cases.push_back({"seal-2014-ext-filled.esl", OFD_Check::kPassed, "PNG"});
  cases.push_back({"seal-2020-ext-filled.esl", OFD_Check::kPassed, "PNG"});
  cases.push_back({"seal-2020-raw-rs.esl", OFD_Check::kPassed, "PNG"});
  cases.push_back({"seal-2014-negative-rs.esl", OFD_Check::kPassed, "PNG"});
  // A maker's signature that fails is a result, not a refusal: this row must still give ok, an
  // empty reason and complete facts, and differs only in makerSignature.
  cases.push_back({"seal-2020-bad-maker.esl", OFD_Check::kFailed, "PNG"});
  // A signed value carries a seal too.
  cases.push_back({"signed-value-2014.dat", OFD_Check::kPassed, "PNG"});
  cases.push_back({"signed-value-2020-raw-rs.dat", OFD_Check::kPassed, "PNG"});
  for (const SealCase& c : cases) {
    SCOPED_TRACE(c.path);
    bool ok = false;
    std::string reason;
    OFD_SealFacts facts =
        Check(testsupport::SourcePath("tests/fixtures/sign/" + c.path), ok, reason);
    // A fatal check leaves the whole test, so the rows after a refused seal are not run.
    ASSERT_TRUE(ok) << reason;
    EXPECT_TRUE(reason.empty()) << reason;
    EXPECT_TRUE(facts.present);
    EXPECT_EQ(facts.makerSignature, c.maker);
    EXPECT_EQ(facts.pictureType, c.pictureType);
    EXPECT_EQ(facts.widthMm, 40);
    EXPECT_EQ(facts.maker, "CN=varnel seal maker,O=varnel test,C=CN");
  }
}

TEST(SealCheck, NotASealIsRefusedWithAReason) {
  for (const char* path : {"tests/fixtures/sign/signed-value-pkcs7.dat",
                           "tests/fixtures/seal/unknown.bin", "tests/fixtures/seal/seal-red.png"}) {
    bool ok = true;
    std::string reason;
    Check(testsupport::SourcePath(path), ok, reason);
    EXPECT_FALSE(ok) << path;
    // rfind with position 0 can match only at the very start, so a result of 0 means that the
    // reason begins with this text; whatever follows it is left open.
    EXPECT_EQ(reason.rfind("unknown format", 0), 0u) << reason;
  }
}

TEST(SealCheck, SampleSealMakerSignaturesVerify) {
  // 2014 layout, 2020 layout, and raw r||s.
  for (const char* file : {"seals/UserV1.esl", "seals/UserV4.esl", "seals/koal-Seal.esl",
                           "seals/SignedValueV4.dat"}) {
    const std::string path = testsupport::SamplesPath(file);
    // Skipping returns from the test, so the first absent sample also ends the loop for the
    // samples after it.
    if (path.empty()) GTEST_SKIP() << "no samples folder";
    bool ok = false;
    std::string reason;
    OFD_SealFacts facts = Check(path, ok, reason);
    ASSERT_TRUE(ok) << file << ": " << reason;
    EXPECT_EQ(facts.makerSignature, OFD_Check::kPassed) << file << ": " << reason;
    EXPECT_FALSE(facts.maker.empty()) << file;
  }
}

}  // namespace

namespace {

TEST(CertificateFacts, NamesSerialAndValidity) {
  std::vector<unsigned char> der =
      testsupport::ReadFile(testsupport::SourcePath("tests/fixtures/sign/expired.der"));
  OFD_CertificateFacts facts;
  ASSERT_TRUE(OFD_ReadCertificate(der.data(), der.size(), facts));
  EXPECT_TRUE(facts.present);
  EXPECT_EQ(facts.subject, "CN=varnel expired signer,O=varnel test,C=CN");
  EXPECT_EQ(facts.issuer, "CN=varnel test CA,O=varnel test,C=CN");
  EXPECT_EQ(facts.serial, "1004");
  EXPECT_EQ(facts.notBefore, "2020-01-01T00:00:00Z");
  EXPECT_EQ(facts.notAfter, "2021-01-01T00:00:00Z");
}

TEST(CertificateFacts, AnythingElseIsRefused) {
  std::vector<unsigned char> der =
      testsupport::ReadFile(testsupport::SourcePath("tests/fixtures/sign/signer.der"));
  std::vector<unsigned char> longer = der;
  // A single zero byte after the certificate is enough for refusal: the certificate has to fill
  // the buffer exactly.
  longer.push_back(0);
  std::vector<unsigned char> shorter(der.begin(), der.end() - 1);
  OFD_CertificateFacts facts;
  EXPECT_FALSE(OFD_ReadCertificate(longer.data(), longer.size(), facts));
  EXPECT_FALSE(OFD_ReadCertificate(shorter.data(), shorter.size(), facts));
  EXPECT_FALSE(OFD_ReadCertificate(nullptr, 0, facts));
  // One facts object goes through all three refused calls, and present must still be false after
  // the last.
  EXPECT_FALSE(facts.present);
}

}  // namespace
