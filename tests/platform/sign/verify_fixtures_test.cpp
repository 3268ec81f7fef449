// Verification of the signed fixtures: every state, format and tampering.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "loaded_document.h"
#include "platform/cofd_package.h"
#include "zip_entries.h"
#include "support/fixtures.h"

namespace {

using State = OFD_SignatureState;
using Check = OFD_Check;

std::string Fixture(const std::string& name) {
  return testsupport::SourcePath("tests/fixtures/sign/" + name);
}

// One row of expectations for a fixture that carries a single signature. The failed parts are
// compared as a whole vector, so both their order and their spelling count. The maker check is
// matched against the report's seal section, the other two checks against the report itself. The
// reason only has to begin with the given text.
struct Case {
  const char* file;
  State state;
  const char* format;
  int total, matching;
  std::vector<std::string> failed;
  Check dataHash, signature, maker;
  const char* reasonStart;  // "" when no reason is expected
};

// Spelled with a leading slash because failed parts are compared as plain strings; the tampered
// 2014 row expects the same part without the slash and so writes its own literal. It has to stay
// defined above the table: both are initialised at run time in order of definition, and the rows
// copy this string into their vectors.
const std::string kPage = "/Doc_0/Pages/Page_0/Content.xml";

// The rows keep the separate kinds of evidence apart. A changed page lowers the matching count,
// here 5 of 6, while the data hash still passes; a changed Signature.xml fails the data hash while
// all 6 references match. Both give kModified. Matching plus failed need not add up to the total:
// the unknown check method has 6 references, 0 matching and none failed. A signer the seal does
// not list gives kInvalid although all three checks pass. PKCS7 rows expect kAbsent for the maker.
const Case kCases[] = {
    {"signed-2020.ofd", State::kValid, "SES-2020", 6, 6, {}, Check::kPassed, Check::kPassed,
     Check::kPassed, ""},
    {"signed-2014.ofd", State::kValid, "SES-2014", 6, 6, {}, Check::kPassed, Check::kPassed,
     Check::kPassed, ""},
    {"signed-2020-raw-rs.ofd", State::kValid, "SES-2020", 6, 6, {}, Check::kPassed,
     Check::kPassed, Check::kPassed, ""},
    {"signed-2014-negative-rs.ofd", State::kValid, "SES-2014", 6, 6, {}, Check::kPassed,
     Check::kPassed, Check::kPassed, ""},
    {"signed-2020-z-refs.ofd", State::kValid, "SES-2020", 6, 6, {}, Check::kPassed,
     Check::kPassed, Check::kPassed, ""},
    {"signed-expired-cert.ofd", State::kValid, "SES-2020", 6, 6, {}, Check::kPassed,
     Check::kPassed, Check::kPassed, ""},
    {"signed-pkcs7.ofd", State::kValid, "PKCS7", 5, 5, {}, Check::kPassed, Check::kPassed,
     Check::kAbsent, ""},
    {"signed-pkcs7-noattrs.ofd", State::kValid, "PKCS7", 5, 5, {}, Check::kPassed,
     Check::kPassed, Check::kAbsent, ""},
    {"signed-invoice.ofd", State::kValid, "SES-2020", 6, 6, {}, Check::kPassed, Check::kPassed,
     Check::kPassed, ""},
    {"signed-method-name.ofd", State::kValid, "SES-2020", 6, 6, {}, Check::kPassed,
     Check::kPassed, Check::kPassed, ""},
    {"signed-refs-sha256-oid.ofd", State::kValid, "SES-2020", 6, 6, {}, Check::kPassed,
     Check::kPassed, Check::kPassed, ""},
    {"signed-refs-sha256-name.ofd", State::kValid, "SES-2020", 6, 6, {}, Check::kPassed,
     Check::kPassed, Check::kPassed, ""},
    {"signed-refs-sha1.ofd", State::kValid, "SES-2020", 6, 6, {}, Check::kPassed,
     Check::kPassed, Check::kPassed, ""},
    {"signed-refs-md5.ofd", State::kValid, "SES-2020", 6, 6, {}, Check::kPassed,
     Check::kPassed, Check::kPassed, ""},
    // References that cannot be checked are not reported as changed parts.
    {"unknown-check-method.ofd", State::kUnverifiable, "SES-2020", 6, 0, {}, Check::kPassed,
     Check::kPassed, Check::kPassed, "unsupported algorithm"},
    {"tampered-page.ofd", State::kModified, "SES-2020", 6, 5, {kPage}, Check::kPassed,
     Check::kPassed, Check::kPassed, "changed after signing"},
    {"tampered-page-2014.ofd", State::kModified, "SES-2014", 6, 5,
     {"Doc_0/Pages/Page_0/Content.xml"}, Check::kPassed, Check::kPassed, Check::kPassed,
     "changed after signing"},
    {"tampered-page-pkcs7.ofd", State::kModified, "PKCS7", 5, 4, {kPage}, Check::kPassed,
     Check::kPassed, Check::kAbsent, "changed after signing"},
    {"tampered-signature-xml.ofd", State::kModified, "SES-2020", 6, 6, {}, Check::kFailed,
     Check::kPassed, Check::kPassed, "changed after signing: Signature.xml"},
    {"tampered-signature-xml-pkcs7.ofd", State::kModified, "PKCS7", 5, 5, {}, Check::kFailed,
     Check::kPassed, Check::kAbsent, "changed after signing: Signature.xml"},
    {"missing-part.ofd", State::kModified, "SES-2020", 6, 5, {"/Doc_0/Res/image.png"},
     Check::kPassed, Check::kPassed, Check::kPassed, "changed after signing"},
    {"seal-file-differs.ofd", State::kModified, "SES-2020", 6, 5,
     {"/Doc_0/Signs/Sign_0/Seal.esl"}, Check::kPassed, Check::kPassed, Check::kPassed,
     "changed after signing"},
    {"bad-signature.ofd", State::kInvalid, "SES-2020", 6, 6, {}, Check::kPassed, Check::kFailed,
     Check::kPassed, "the document signature does not verify"},
    {"bad-signature-pkcs7.ofd", State::kInvalid, "PKCS7", 5, 5, {}, Check::kPassed,
     Check::kFailed, Check::kAbsent, "the document signature does not verify"},
    {"bad-maker-signature.ofd", State::kInvalid, "SES-2020", 6, 6, {}, Check::kPassed,
     Check::kPassed, Check::kFailed, "the seal maker's signature does not verify"},
    {"signer-not-listed.ofd", State::kInvalid, "SES-2020", 6, 6, {}, Check::kPassed,
     Check::kPassed, Check::kPassed, "the signer's certificate is not one the seal lists"},
    {"missing-signed-value.ofd", State::kUnverifiable, "unknown", 6, 6, {}, Check::kAbsent,
     Check::kAbsent, Check::kAbsent, "signed value missing"},
    {"unknown-format.ofd", State::kUnverifiable, "unknown", 6, 6, {}, Check::kAbsent,
     Check::kAbsent, Check::kAbsent, "unknown format"},
    {"no-certificate.ofd", State::kUnverifiable, "SES-2020", 6, 6, {}, Check::kPassed,
     Check::kAbsent, Check::kPassed, "no certificate"},
    {"unsupported-algorithm.ofd", State::kUnverifiable, "SES-2020", 6, 6, {}, Check::kPassed,
     Check::kAbsent, Check::kPassed, "unsupported algorithm"},
};

// Runs the whole table inside one test, so the trace with the file name is what tells which row a
// failure belongs to. When adding a fixture, add a row here; it must yield exactly one report.
TEST(VerifyFixtures, EachFileHasItsStateAndChecks) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.file);
    std::vector<OFD_SignatureReport> reports = VerifyFile(Fixture(c.file));
    // Guards the access to the first report below. Being fatal, it also ends the loop, so rows
    // after a fixture with a wrong report count are not run; the expectations that follow are
    // non-fatal and let the remaining rows continue.
    ASSERT_EQ(reports.size(), 1u);
    const OFD_SignatureReport& r = reports[0];
    EXPECT_EQ(r.state, c.state) << r.reason;
    EXPECT_EQ(r.format, c.format);
    EXPECT_EQ(r.references.total, c.total);
    EXPECT_EQ(r.references.matching, c.matching);
    EXPECT_EQ(r.references.failed, c.failed);
    EXPECT_EQ(r.dataHash, c.dataHash);
    EXPECT_EQ(r.signature, c.signature);
    EXPECT_EQ(r.seal.makerSignature, c.maker);
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test. A row expecting "changed after signing" therefore also accepts a reason that goes on
    // to name a part. An empty expected text matches every reason, which is why the next check is
    // needed.
    EXPECT_EQ(r.reason.rfind(c.reasonStart, 0), 0u) << r.reason;
    // Ties the reason to the state in both directions: a valid signature must give none, and every
    // other state must give one.
    EXPECT_EQ(r.reason.empty(), c.state == State::kValid) << r.reason;
  }
}

// Pins the descriptive fields of one sound SES-2020 signature, which the table does not look at.
// Times are compared as text in UTC with a trailing Z, and the serial number as a string.
TEST(VerifyFixtures, SignerSealAndTimeAreReported) {
  std::vector<OFD_SignatureReport> reports = VerifyFile(Fixture("signed-2020.ofd"));
  ASSERT_EQ(reports.size(), 1u);
  const OFD_SignatureReport& r = reports[0];
  EXPECT_EQ(r.id, "1");
  EXPECT_EQ(r.type, "Seal");
  EXPECT_TRUE(r.signer.present);
  EXPECT_EQ(r.signer.subject, "CN=varnel signer,O=varnel test,C=CN");
  EXPECT_EQ(r.signer.issuer, "CN=varnel test CA,O=varnel test,C=CN");
  EXPECT_EQ(r.signer.serial, "1003");
  EXPECT_EQ(r.signer.notBefore, "2025-01-01T00:00:00Z");
  EXPECT_EQ(r.signer.notAfter, "2035-01-01T00:00:00Z");
  EXPECT_EQ(r.signedAt, "2026-03-15T08:30:00Z");
  // No warning is due here: the signing time of March 2026 lies between the certificate's limits
  // of January 2025 and January 2035 checked above.
  EXPECT_TRUE(r.warnings.empty());
  EXPECT_TRUE(r.seal.present);
  EXPECT_EQ(r.seal.name, "varnel test seal 2020");
  EXPECT_EQ(r.seal.esID, "VT2020000001");
  EXPECT_EQ(r.seal.pictureType, "PNG");
  EXPECT_EQ(r.seal.widthMm, 40);
  EXPECT_EQ(r.seal.heightMm, 40);
  EXPECT_EQ(r.seal.maker, "CN=varnel seal maker,O=varnel test,C=CN");
}

TEST(VerifyFixtures, TimesComeFromEachFormat) {
  // 2014 keeps the time as ASCII in a BIT STRING, PKCS#7 as a UTCTime attribute,
  // and a PKCS#7 without attributes only has Signature.xml's SignatureDateTime,
  // here written without a zone.
  const char* cases[][2] = {{"signed-2014.ofd", "2026-03-15T08:30:00Z"},
                            {"signed-pkcs7.ofd", "2026-03-15T08:30:00Z"},
                            {"signed-pkcs7-noattrs.ofd", "2026-03-15T08:30:00"}};
  // The expected text is compared exactly, so the last row also pins that a time without a zone is
  // passed on as it is, with no Z added.
  for (const auto& c : cases) {
    std::vector<OFD_SignatureReport> reports = VerifyFile(Fixture(c[0]));
    ASSERT_EQ(reports.size(), 1u) << c[0];
    EXPECT_EQ(reports[0].signedAt, c[1]) << c[0];
  }
}

// A certificate that had run out by the signing time does not change the verdict: the state stays
// kValid and the mismatch shows up only among the warnings. Callers that look at the state alone
// will not see it.
TEST(VerifyFixtures, SigningOutsideTheCertificateValidityWarns) {
  std::vector<OFD_SignatureReport> reports = VerifyFile(Fixture("signed-expired-cert.ofd"));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].state, State::kValid);
  EXPECT_EQ(reports[0].signer.notAfter, "2021-01-01T00:00:00Z");
  // Fatal because the next line reads the first warning; the exact count also shows that nothing
  // else about this fixture is warned of.
  ASSERT_EQ(reports[0].warnings.size(), 1u);
  EXPECT_NE(reports[0].warnings[0].find("outside the signer certificate's validity"),
            std::string::npos);
}

// Counterpart of the signer-not-listed row in the table. There the same sentence is the reason for
// kInvalid in an SES-2020 signature; here the signature stays kValid and the sentence moves to the
// warnings.
TEST(VerifyFixtures, AnUnlistedSignerIsAWarningWhereTheCertificateIsSigned) {
  std::vector<OFD_SignatureReport> reports = VerifyFile(Fixture("signer-not-listed-2014.ofd"));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].state, State::kValid) << reports[0].reason;
  ASSERT_EQ(reports[0].warnings.size(), 2u);
  // Only the first of the two warnings is compared, so their order matters: this one has to come
  // before the other.
  EXPECT_EQ(reports[0].warnings[0], "the signer's certificate is not one the seal lists");
}

// Mixes both seal formats in one document, so each report must take its format from its own
// signature. The reports are read by position, which makes the order part of the contract.
TEST(VerifyFixtures, TwoSignaturesAreReportedInListOrder) {
  std::vector<OFD_SignatureReport> reports = VerifyFile(Fixture("signed-two.ofd"));
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].id, "1");
  EXPECT_EQ(reports[0].format, "SES-2014");
  EXPECT_EQ(reports[0].state, State::kValid);
  EXPECT_EQ(reports[1].id, "2");
  EXPECT_EQ(reports[1].format, "SES-2020");
  EXPECT_EQ(reports[1].state, State::kValid);
  // The second signature refers to 8 parts, against 6 in the table's fixtures with one seal
  // signature, so the totals must be counted per signature.
  EXPECT_EQ(reports[1].references.total, 8);
}

// The PKCS7 half is the contrast: it expects "Sign" and no seal, so "Seal" cannot simply be a
// constant in the report.
TEST(VerifyFixtures, TypeAbsentMeansSeal) {
  std::vector<OFD_SignatureReport> reports = VerifyFile(Fixture("signed-2014.ofd"));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].type, "Seal");
  reports = VerifyFile(Fixture("signed-pkcs7.ofd"));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].type, "Sign");
  EXPECT_FALSE(reports[0].seal.present);
}

TEST(VerifyFixtures, AlgorithmsAreReportedAsTheSignatureNamesThem) {
  std::vector<OFD_SignatureReport> reports = VerifyFile(Fixture("signed-2020.ofd"));
  ASSERT_EQ(reports.size(), 1u);
  // Algorithms are expected as the dotted identifiers, not as readable names, and the seal maker's
  // algorithm is reported separately from the document signature's. For PKCS7 below only a
  // non-empty value is required.
  EXPECT_EQ(reports[0].signatureAlgorithm, "1.2.156.10197.1.501");
  EXPECT_EQ(reports[0].digestAlgorithm, "1.2.156.10197.1.401");
  EXPECT_EQ(reports[0].seal.makerAlgorithm, "1.2.156.10197.1.501");
  reports = VerifyFile(Fixture("signed-pkcs7.ofd"));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_FALSE(reports[0].signatureAlgorithm.empty());
}

std::string Hostile(const std::string& name) {
  return testsupport::SourcePath("tests/fixtures/hostile/" + name);
}

// A list that is stripped, broken or repeats itself never reads as a set of
// sound signatures.
TEST(VerifyFixtures, BrokenAndRepeatedListsAreNotValid) {
  // Hides the outer row type inside this test. The number of listed states is also the number of
  // reports expected, and the reason is looked for only in the last report, since in the two-entry
  // rows it is the second entry that is at fault.
  struct Case {
    const char* file;
    std::vector<OFD_SignatureState> states;
    const char* reason;  // of the last report
  } cases[] = {
      {"sig-list-missing.ofd", {OFD_SignatureState::kUnverifiable}, "is missing"},
      {"sig-list-cut.ofd", {OFD_SignatureState::kUnverifiable}, "cannot be read"},
      {"sig-nul-baseloc.ofd", {OFD_SignatureState::kUnverifiable}, "reference to NUL"},
      {"sig-list-same-id.ofd",
       {OFD_SignatureState::kValid, OFD_SignatureState::kInvalid},
       "its ID 1 is that of an earlier signature"},
      {"sig-list-same-file.ofd",
       {OFD_SignatureState::kValid, OFD_SignatureState::kInvalid},
       "it names the Signature.xml of signature 1 again"},
      {"sig-list-same-file-case.ofd",
       {OFD_SignatureState::kValid, OFD_SignatureState::kInvalid},
       "it names the Signature.xml of signature 1 again"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::vector<OFD_SignatureReport> reports = VerifyFile(Hostile(c.file));
    // Has to hold before the loop below, which uses one index for both vectors.
    ASSERT_EQ(reports.size(), c.states.size());
    for (std::size_t i = 0; i < reports.size(); ++i) EXPECT_EQ(reports[i].state, c.states[i]);
    EXPECT_NE(reports.back().reason.find(c.reason), std::string::npos) << reports.back().reason;
    // The rows with two states are those where an entry repeats an earlier one. The repeat must
    // carry exactly one warning besides its reason; the text of that warning is not checked.
    if (c.states.size() == 2) {
      EXPECT_EQ(reports.back().warnings.size(), 1u);
    }
  }
}

TEST(VerifyFixtures, UnlistedSignatureFilesAreFound) {
  struct Case {
    const char* file;
    std::vector<std::string> warnings;
  } cases[] = {
      {"sig-list-unlisted-folder.ofd",
       {"signature files not listed: /Doc_0/Signs/Sign_1/Signature.xml"}},
      {"sig-list-unlinked.ofd",
       {"signature files not listed: /Doc_0/Signs/Sign_0/Signature.xml",
        "signature files not listed: /Doc_0/Signs/Signatures.xml"}},
  };
  // Runs the search for unlisted files without verifying any signature. The warnings vector is new
  // for each file and is compared whole, so extra entries or another order fail as well.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    LoadedDocument doc(testsupport::ReadFile(Hostile(c.file)));
    ASSERT_NE(doc.document(), nullptr);
    std::vector<std::string> warnings;
    OFD_FindUnlistedSignatureFiles(doc.document(), warnings);
    EXPECT_EQ(warnings, c.warnings);
  }
  // The control case: both signatures of this document are listed, so the search must stay silent.
  LoadedDocument sound(testsupport::ReadFile(Fixture("signed-two.ofd")));
  std::vector<std::string> none;
  OFD_FindUnlistedSignatureFiles(sound.document(), none);
  EXPECT_TRUE(none.empty());
}

// Signatures.xml of `package` listing its first signature `count` times.
std::vector<unsigned char> RepeatedSignatureList(const std::vector<unsigned char>& package,
                                                 int count) {
  ZipEntries entries;
  // A package that cannot be read gives an empty result instead of a test failure here; the
  // assertions in the calling test have to catch it.
  if (!ReadZipEntries(package, entries)) return {};
  std::string list = "<?xml version=\"1.0\"?><ofd:Signatures xmlns:ofd=\"http://www.ofdspec.org/2016\">";
  // The IDs run from 1 to the count and are all different, so the only thing repeated is the file
  // named. Equal IDs would be rejected for another reason.
  for (int i = 1; i <= count; ++i) {
    list += "<ofd:Signature ID=\"" + std::to_string(i) +
            "\" BaseLoc=\"/Doc_0/Signs/Sign_0/Signature.xml\"/>";
  }
  list += "</ofd:Signatures>";
  for (auto& entry : entries) {
    // Entry names are matched exactly, without the leading slash that BaseLoc uses. If no entry
    // has this name, the package is written back with its original list, so the base fixture must
    // store its list under this path.
    if (entry.first == "Doc_0/Signs/Signatures.xml") entry.second.assign(list.begin(), list.end());
  }
  return WriteStoredZip(entries);
}

// Signatures.xml of `package` listing one entry per BaseLoc, IDs from 1.
std::vector<unsigned char> SignatureListOf(const std::vector<unsigned char>& package,
                                           const std::vector<std::string>& baseLocs) {
  ZipEntries entries;
  if (!ReadZipEntries(package, entries)) return {};
  std::string list = "<?xml version=\"1.0\"?><ofd:Signatures xmlns:ofd=\"http://www.ofdspec.org/2016\">";
  for (std::size_t i = 0; i < baseLocs.size(); ++i) {
    // The index is shifted by one so that the first entry has ID 1, the number the repeat reason
    // quotes. Locations go into the attribute unescaped and must not contain quotes, ampersands or
    // angle brackets.
    list += "<ofd:Signature ID=\"" + std::to_string(i + 1) + "\" BaseLoc=\"" + baseLocs[i] + "\"/>";
  }
  list += "</ofd:Signatures>";
  for (auto& entry : entries) {
    if (entry.first == "Doc_0/Signs/Signatures.xml") entry.second.assign(list.begin(), list.end());
  }
  return WriteStoredZip(entries);
}

// Another spelling of the same Signature.xml is the same file again.
TEST(VerifyFixtures, ASignatureNamedAgainInAnotherSpellingIsARepeat) {
  const std::vector<unsigned char> base = testsupport::ReadFile(Fixture("signed-2020.ofd"));
  // Covers letter case, backslashes, a path relative to the folder of Signatures.xml, and dot
  // segments. For the last one, going into Sign_0, back up and in again leaves
  // Sign_0/signature.xml, which differs from the first entry only in case.
  for (const char* again : {"/doc_0/signs/sign_0/SIGNATURE.XML", "\\Doc_0\\Signs\\Sign_0\\Signature.xml",
                            "Sign_0/Signature.xml", "./Sign_0/../Sign_0/signature.xml"}) {
    SCOPED_TRACE(again);
    std::vector<OFD_SignatureReport> reports =
        VerifyBytes(SignatureListOf(base, {"/Doc_0/Signs/Sign_0/Signature.xml", again}));
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].state, OFD_SignatureState::kValid);
    EXPECT_EQ(reports[1].state, OFD_SignatureState::kInvalid);
    EXPECT_NE(reports[1].reason.find("it names the Signature.xml of signature 1 again"),
              std::string::npos) << reports[1].reason;
  }
}

// A thousand entries of one signature and more: checked once, the list cut
// at the limit, every entry past the first not valid.
TEST(VerifyFixtures, ARepeatedSignatureIsCheckedOnceUpToTheLimit) {
  const std::vector<unsigned char> base = testsupport::ReadFile(Fixture("signed-2020.ofd"));
  std::vector<OFD_SignatureReport> reports = VerifyBytes(
      RepeatedSignatureList(base, OFD_MAX_SIGNATURES + 5));
  // One report per entry up to the limit plus a closing one for the cut. With a limit of 1000 the
  // list holds 1005 entries and 1001 reports are expected, not 1005.
  ASSERT_EQ(reports.size(), static_cast<std::size_t>(OFD_MAX_SIGNATURES) + 1);
  EXPECT_EQ(reports.front().state, OFD_SignatureState::kValid);
  // The bound leaves out the closing report, whose reason is checked after the loop. Of 1001
  // reports, indexes 1 to 999 are tested here. The fatal check stops at the first mismatch instead
  // of printing hundreds of failures.
  for (std::size_t i = 1; i + 1 < reports.size(); ++i) {
    ASSERT_EQ(reports[i].state, OFD_SignatureState::kInvalid) << i;
  }
  EXPECT_NE(reports.back().reason.find("more than 1000 entries"), std::string::npos);
}

// Separates the two ways of getting no reports: a null document makes the call return false, while
// a document without signatures returns true with an empty vector.
TEST(VerifyFixtures, UnsignedDocumentsAndNullGiveNoReports) {
  std::vector<OFD_SignatureReport> reports;
  EXPECT_FALSE(OFD_VerifySignatures(nullptr, reports));
  LoadedDocument doc(testsupport::ReadFile(testsupport::SourcePath("tests/fixtures/ofd/a4-page.ofd")));
  ASSERT_NE(doc.document(), nullptr);
  EXPECT_TRUE(OFD_VerifySignatures(doc.document(), reports));
  EXPECT_TRUE(reports.empty());
}

}  // namespace
