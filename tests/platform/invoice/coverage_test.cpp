// What each signature covers and which parts no valid signature does.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "loaded_document.h"
#include "platform/ofd_verifysignatures.h"
#include "support/fixtures.h"

namespace {

using Parts = std::vector<std::string>;

// Verifies a fixture's signatures and returns the parts that none of them covers. The reports must
// come first, since the second call works from them. A given out is replaced as a whole, so one
// vector can serve several calls.
Parts Uncovered(const std::string& fixture, std::vector<OFD_SignatureReport>* out = nullptr) {
  LoadedDocument doc(testsupport::ReadFile(testsupport::SourcePath("tests/fixtures/" + fixture)));
  EXPECT_NE(doc.document(), nullptr) << fixture;
  std::vector<OFD_SignatureReport> reports;
  Parts parts;
  EXPECT_TRUE(OFD_VerifySignatures(doc.document(), reports));
  EXPECT_TRUE(OFD_GetUncoveredParts(doc.document(), reports, parts));
  if (out) *out = reports;
  return parts;
}

const Parts kSignedParts = {"/Doc_0/Document.xml", "/Doc_0/Pages/Page_0/Content.xml",
                            "/Doc_0/PublicRes.xml", "/Doc_0/Res/image.png",
                            "/Doc_0/Signs/Sign_0/Seal.esl", "/OFD.xml"};

TEST(Coverage, EachSignatureListsThePartsItsReferencesName) {
  std::vector<OFD_SignatureReport> reports;
  EXPECT_EQ(Uncovered("sign/signed-2020.ofd", &reports), Parts());
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].references.covered, kSignedParts);
  // These count as covered too, which is why nothing was left over above although the references
  // miss two of them. The seal appears in both lists.
  EXPECT_EQ(reports[0].signatureParts,
            Parts({"/Doc_0/Signs/Sign_0/Seal.esl", "/Doc_0/Signs/Sign_0/Signature.xml",
                   "/Doc_0/Signs/Sign_0/SignedValue.dat"}));

  // "/x", "x" and "//x" FileRefs name the same parts.
  EXPECT_EQ(Uncovered("sign/signed-2014.ofd", &reports), Parts());
  EXPECT_EQ(reports[0].references.covered, kSignedParts);
}

TEST(Coverage, OnlyValidSignaturesCover) {
  struct Case {
    const char* fixture;
    Parts uncovered;
  };
  // The signed parts plus the signature's own two files: a signature that does not hold covers not
  // even itself.
  const Parts everyPart = {"/Doc_0/Document.xml", "/Doc_0/Pages/Page_0/Content.xml",
                           "/Doc_0/PublicRes.xml", "/Doc_0/Res/image.png",
                           "/Doc_0/Signs/Sign_0/Seal.esl", "/Doc_0/Signs/Sign_0/Signature.xml",
                           "/Doc_0/Signs/Sign_0/SignedValue.dat", "/OFD.xml"};
  const Case cases[] = {
      {"sign/tampered-page.ofd", everyPart},  // modified: covers nothing
      {"sign/bad-signature.ofd", everyPart},
      {"sign/signed-two.ofd", {}},
      {"invoice/invoice-signed.ofd", {}},
      {"invoice/invoice-unsigned-tags.ofd", {"/Doc_0/Tags/Tag_Invoice.xml"}},
      {"invoice/invoice-unsigned-attachment.ofd", {"/Doc_0/Attachs/original_invoice.xml"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    EXPECT_EQ(Uncovered(c.fixture), c.uncovered);
  }
  // Nothing is signed: every part but the (absent) list.
  const Parts none = Uncovered("invoice/invoice-unsigned.ofd");
  EXPECT_EQ(none.size(), 10u);
  EXPECT_EQ(none.front(), "/Doc_0/Attachs/Attachments.xml");
}

TEST(Coverage, AMissingPartIsNotCoveredAndAReferenceThatFailsStillNamesItsPart) {
  std::vector<OFD_SignatureReport> reports;
  // Only the reports matter here, so the returned parts are dropped.
  Uncovered("sign/missing-part.ofd", &reports);
  ASSERT_EQ(reports.size(), 1u);
  // Res/image.png is gone: its reference names no part of the package.
  const Parts& covered = reports[0].references.covered;
  EXPECT_EQ(covered.size(), kSignedParts.size() - 1);
  EXPECT_EQ(std::count(covered.begin(), covered.end(), "/Doc_0/Res/image.png"), 0);
  Uncovered("sign/tampered-page.ofd", &reports);
  // The list says what the references name, not what was found intact. The same file has every
  // part uncovered in the test above, so a caller must look at the signature's validity as well.
  EXPECT_EQ(reports[0].references.covered, kSignedParts);
}

TEST(Coverage, NoDocumentIsAFailure) {
  // The entry put in beforehand shows that a failed call leaves the caller's list alone.
  Parts parts{"kept"};
  EXPECT_FALSE(OFD_GetUncoveredParts(nullptr, {}, parts));
  EXPECT_EQ(parts, Parts{"kept"});
}

}  // namespace
