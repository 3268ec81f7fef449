/*
 * Checks which seals a page reports, where they lie and which files their pictures come from.
 * SignedPackage() builds a two-page document whose signature list mixes usable entries with ones
 * that must be skipped, and its second page also has stamp annotations. The tests load it, take
 * the seals of a page by index and compare boundary, clip and appearance. For seals from
 * signatures, SealImage() unwraps the single image unit that holds the locations of the signed
 * value and the seal file. A further test builds its own package, for boxes given with negative
 * width and height.
 */
#include <gtest/gtest.h>

#include <string>

#include "ofd/cofd_pageblock_impl.h"
#include "base/ca_implaccess.h"
#include "ofd/ofd_graphicunit.h"
#include "platform/cofd_annotationseal.h"
#include "platform/cofd_multimedia.h"
#include "platform/cofd_page.h"
#include "platform/ica_streamreader.h"
#include "test_package.h"

namespace {

using ofdtest::DocumentXml;
using ofdtest::Entries;
using ofdtest::Loaded;
using ofdtest::OfdXml;
using ofdtest::PageXml;

// Writes a Signature.xml. The Seal element is left out when no seal path is given, as it is
// optional here. Paths are put in as they stand, so a test chooses between absolute ones and ones
// relative to the Signature.xml.
std::string SignatureXml(const std::string& stamps, const std::string& signedValue,
                         const std::string& seal = "") {
  std::string xml =
      "<ofd:Signature xmlns:ofd=\"http://www.ofdspec.org/2016\"><ofd:SignedInfo>"
      "<ofd:Provider><ofd:ProviderName>p</ofd:ProviderName></ofd:Provider>" + stamps;
  if (!seal.empty()) xml += "<ofd:Seal><ofd:BaseLoc>" + seal + "</ofd:BaseLoc></ofd:Seal>";
  return xml + "</ofd:SignedInfo><ofd:SignedValue>" + signedValue +
         "</ofd:SignedValue></ofd:Signature>";
}

// The pageRef is a page's ID, not its index, and the box is x, y, width, height. An empty clip
// leaves the attribute out altogether, which is not the same as a clip of zero size.
std::string Stamp(const std::string& id, const std::string& pageRef, const std::string& box,
                  const std::string& clip = "") {
  std::string xml = "<ofd:StampAnnot ID=\"" + id + "\" PageRef=\"" + pageRef +
                    "\" Boundary=\"" + box + "\"";
  if (!clip.empty()) xml += " Clip=\"" + clip + "\"";
  return xml + "/>";
}

// Pages with IDs 7 and 9; Signatures.xml in Doc_0/ (outside Signs/) lists
// signatures in the real-world variants.
Entries SignedPackage() {
  std::string document = DocumentXml({"Pages/Page_0/Content.xml", "Pages/Page_1/Content.xml"},
                                     "", "<ofd:Annotations>Annots/Annotations.xml</ofd:Annotations>");
  // Gives the pages the IDs 7 and 9, so that a PageRef taken for an index or a page number would
  // find nothing. Each replace changes the first match and counts on DocumentXml numbering the
  // pages from 1.
  document.replace(document.find("ID=\"1\""), 6, "ID=\"7\"");
  document.replace(document.find("ID=\"2\""), 6, "ID=\"9\"");
  // For the first page three of these give a seal: 1, 2 and 6. A Type left out counts as a seal,
  // and Type is compared without regard to case, so "seal" is accepted and "SIGN" is refused just
  // as "Sign" is.
  const std::string signatures =
      "<ofd:Signatures xmlns:ofd=\"http://www.ofdspec.org/2016\">"
      // No Type; absolute BaseLoc; two StampAnnots with the same ID.
      "<ofd:Signature ID=\"1\" BaseLoc=\"/Doc_0/Signs/Sign_0/Signature.xml\"/>"
      // Relative BaseLoc (against this file's folder), SignValue.dat.
      "<ofd:Signature ID=\"2\" Type=\"Seal\" BaseLoc=\"Signs/Sign_1/Signature.xml\"/>"
      // A plain signature has no seal appearance.
      "<ofd:Signature ID=\"3\" Type=\"Sign\" BaseLoc=\"Signs/Sign_2/Signature.xml\"/>"
      // Spelled in lower case, it still names a seal.
      "<ofd:Signature ID=\"6\" Type=\"seal\" BaseLoc=\"Signs/Sign_5/Signature.xml\"/>"
      "<ofd:Signature ID=\"7\" Type=\"SIGN\" BaseLoc=\"Signs/Sign_2/Signature.xml\"/>"
      // Its SignedValue is missing: skipped.
      "<ofd:Signature ID=\"4\" BaseLoc=\"Signs/Sign_3/Signature.xml\"/>"
      // Its Signature.xml is missing: skipped.
      "<ofd:Signature ID=\"5\" BaseLoc=\"Signs/Sign_4/Signature.xml\"/>"
      "</ofd:Signatures>";
  const std::string annotations =
      "<ofd:Annotations xmlns:ofd=\"http://www.ofdspec.org/2016\"><ofd:Page PageID=\"9\">"
      "<ofd:FileLoc>Page_1/Annotation.xml</ofd:FileLoc></ofd:Page></ofd:Annotations>";
  // Just the first of these three annotations becomes a seal. It is of Type Stamp and has a path
  // to draw.
  const std::string pageAnnots =
      "<ofd:PageAnnot xmlns:ofd=\"http://www.ofdspec.org/2016\">"
      "<ofd:Annot ID=\"1\" Type=\"Stamp\"><ofd:Appearance Boundary=\"100 100 30 30\">"
      "<ofd:PathObject ID=\"2\" Boundary=\"0 0 30 30\"><ofd:AbbreviatedData>M 0 0 L 30 30"
      "</ofd:AbbreviatedData></ofd:PathObject></ofd:Appearance></ofd:Annot>"
      "<ofd:Annot ID=\"3\" Type=\"Link\"><ofd:Appearance Boundary=\"0 0 1 1\"/></ofd:Annot>"
      "<ofd:Annot ID=\"4\" Type=\"Stamp\"><ofd:Appearance Boundary=\"5 5 10 10\"/></ofd:Annot>"
      "</ofd:PageAnnot>";
  // Some parts are left out on purpose: Sign_1 names a Seal.esl that has no entry, Sign_3 has no
  // signed value, and Sign_4 has no entry at all. Adding them would change the expected counts.
  return {
      {"OFD.xml", OfdXml("Doc_0/Document.xml", "Doc_0/Signatures.xml")},
      {"Doc_0/Document.xml", document},
      {"Doc_0/Pages/Page_0/Content.xml", PageXml("")},
      {"Doc_0/Pages/Page_1/Content.xml", PageXml("")},
      {"Doc_0/Signatures.xml", signatures},
      {"Doc_0/Signs/Sign_0/Signature.xml",
       SignatureXml(Stamp("1", "7", "10 20 40 40", "0 0 40 40") + Stamp("1", "9", "50 60 30 30"),
                    "/Doc_0/Signs/Sign_0/SignedValue.dat", "/Doc_0/Signs/Sign_0/Seal.esl")},
      {"Doc_0/Signs/Sign_0/SignedValue.dat", "value0"},
      {"Doc_0/Signs/Sign_0/Seal.esl", "seal0"},
      {"Doc_0/Signs/Sign_1/Signature.xml",
       SignatureXml(Stamp("1", "7", "100 100 20 20"), "SignValue.dat", "Seal.esl")},
      {"Doc_0/Signs/Sign_1/SignValue.dat", "value1"},
      {"Doc_0/Signs/Sign_2/Signature.xml",
       SignatureXml(Stamp("1", "7", "1 1 1 1"), "SignedValue.dat")},
      {"Doc_0/Signs/Sign_2/SignedValue.dat", "value2"},
      {"Doc_0/Signs/Sign_3/Signature.xml",
       SignatureXml(Stamp("1", "7", "2 2 2 2"), "SignedValue.dat")},
      {"Doc_0/Signs/Sign_5/Signature.xml",
       SignatureXml(Stamp("1", "7", "150 150 10 10"), "SignedValue.dat")},
      {"Doc_0/Signs/Sign_5/SignedValue.dat", "value5"},
      {"Doc_0/Annots/Annotations.xml", annotations},
      {"Doc_0/Annots/Page_1/Annotation.xml", pageAnnots},
  };
}

// Gives null for a seal without an appearance or with anything but a single image in it. The kind
// is checked before the cast, so the result can be used as an image once it is not null. It still
// belongs to the seal's page.
const OFD_ImageUnit* SealImage(const COFD_AnnotationSeal* seal) {
  if (!seal || !seal->GetAppearance()) return nullptr;
  const auto& units = CA_ImplAccess::Of(seal->GetAppearance())->units;
  if (units.size() != 1 || units[0]->kind != OFD_UnitKind::kImage) return nullptr;
  return static_cast<const OFD_ImageUnit*>(units[0].get());
}

TEST(OfdSignatures, SealAnnotationsOfEachPage) {
  Loaded loaded(SignedPackage());
  ASSERT_TRUE(loaded.ok());
  COFD_Page* first = loaded.Page(0, false);
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(first->GetSealAnnotationCount(), 3);
  // An index equal to the count is out of range and gives null.
  EXPECT_EQ(first->GetSealAnnotation(3), nullptr);
  EXPECT_FLOAT_EQ(first->GetSealAnnotation(2)->GetBoundary().left, 150);

  const COFD_AnnotationSeal* seal = first->GetSealAnnotation(0);
  EXPECT_FLOAT_EQ(seal->GetBoundary().left, 10);
  // The box "10 20 40 40" ends at 20 + 40, so its bottom is 60.
  EXPECT_FLOAT_EQ(seal->GetBoundary().bottom, 60);
  EXPECT_FLOAT_EQ(seal->GetClip().right, 40);
  const OFD_ImageUnit* image = SealImage(seal);
  ASSERT_NE(image, nullptr);
  ASSERT_NE(image->sealMedia, nullptr);
  // A seal is multiplied with what lies beneath it, so the text under its picture stays readable.
  EXPECT_TRUE(image->multiply);
  EXPECT_STREQ(image->sealMedia->GetLocation().c_str(), "/Doc_0/Signs/Sign_0/SignedValue.dat");
  EXPECT_STREQ(image->sealMedia->GetSecondLocation().c_str(), "/Doc_0/Signs/Sign_0/Seal.esl");
  EXPECT_EQ(image->sealMedia->GetResourceContainer()->GetDocument(), loaded.document());
  // The image fills the boundary: its CTM scales the unit square to it.
  EXPECT_FLOAT_EQ(image->ctm.a, 40);
  EXPECT_FLOAT_EQ(image->ctm.d, 40);

  const COFD_AnnotationSeal* relative = first->GetSealAnnotation(1);
  // The stamp has no Clip attribute, and this shows as a null rectangle.
  EXPECT_TRUE(relative->GetClip().IsRectNull());
  image = SealImage(relative);
  ASSERT_NE(image, nullptr);
  // "SignValue.dat" was given without a folder, so it is resolved against the folder of its
  // Signature.xml. The stored location is absolute.
  EXPECT_STREQ(image->sealMedia->GetLocation().c_str(), "/Doc_0/Signs/Sign_1/SignValue.dat");
  // The named seal file is missing: no second location.
  EXPECT_STREQ(image->sealMedia->GetSecondLocation().c_str(), "");

  // The medium's locations load through the package.
  ICA_StreamReader* reader = loaded.package()->LoadRawStream(
      loaded.document(), SealImage(first->GetSealAnnotation(0))->sealMedia->GetLocation(), 1);
  ASSERT_NE(reader, nullptr);
  // The stream must hold the six bytes of "value0". The reader is released by hand afterwards,
  // since the caller owns it.
  EXPECT_EQ(reader->GetSize(), 6u);
  reader->Release();
}

TEST(OfdSignatures, PageRefIsAPageIdAndStampsCount) {
  Loaded loaded(SignedPackage());
  COFD_Page* second = loaded.Page(1, false);
  ASSERT_NE(second, nullptr);
  // The duplicate-ID StampAnnot of the first signature, and the Stamp
  // annotation (a Link annotation, or a Stamp with nothing to draw, is no
  // seal).
  ASSERT_EQ(second->GetSealAnnotationCount(), 2);
  EXPECT_FLOAT_EQ(second->GetSealAnnotation(0)->GetBoundary().left, 50);
  const COFD_AnnotationSeal* stamp = second->GetSealAnnotation(1);
  EXPECT_FLOAT_EQ(stamp->GetBoundary().left, 100);
  ASSERT_NE(stamp->GetAppearance(), nullptr);
  EXPECT_EQ(CA_ImplAccess::Of(stamp->GetAppearance())->units.size(), 1u);
}

// A negative width or height reaches back from the given corner. "50 60 -40 -40" spans 10 to 50
// across and 20 to 60 down, and the box has to come out with left below right and top below
// bottom. The clip and the annotation's boundary follow the same rule.
TEST(OfdSignatures, NegativeExtentsSpanTheirArea) {
  const std::string document =
      DocumentXml({"Pages/Page_0/Content.xml"}, "",
                  "<ofd:Annotations>Annots/Annotations.xml</ofd:Annotations>");
  Loaded loaded({
      {"OFD.xml", OfdXml("Doc_0/Document.xml", "Doc_0/Signs/Signatures.xml")},
      {"Doc_0/Document.xml", document},
      {"Doc_0/Pages/Page_0/Content.xml", PageXml("")},
      {"Doc_0/Signs/Signatures.xml",
       "<ofd:Signatures xmlns:ofd=\"http://www.ofdspec.org/2016\">"
       "<ofd:Signature ID=\"1\" BaseLoc=\"Sign_0/Signature.xml\"/></ofd:Signatures>"},
      {"Doc_0/Signs/Sign_0/Signature.xml",
       SignatureXml(Stamp("1", "1", "50 60 -40 -40", "40 40 -30 -30"), "SignedValue.dat")},
      {"Doc_0/Signs/Sign_0/SignedValue.dat", "value"},
      {"Doc_0/Annots/Annotations.xml",
       "<ofd:Annotations xmlns:ofd=\"http://www.ofdspec.org/2016\"><ofd:Page PageID=\"1\">"
       "<ofd:FileLoc>Page_0/Annotation.xml</ofd:FileLoc></ofd:Page></ofd:Annotations>"},
      {"Doc_0/Annots/Page_0/Annotation.xml",
       "<ofd:PageAnnot xmlns:ofd=\"http://www.ofdspec.org/2016\">"
       "<ofd:Annot ID=\"1\" Type=\"Stamp\"><ofd:Appearance Boundary=\"130 130 -30 -30\">"
       "<ofd:PathObject ID=\"2\" Boundary=\"0 0 30 30\"><ofd:AbbreviatedData>M 0 0 L 30 30"
       "</ofd:AbbreviatedData></ofd:PathObject></ofd:Appearance></ofd:Annot></ofd:PageAnnot>"},
  });
  COFD_Page* page = loaded.Page(0, false);
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->GetSealAnnotationCount(), 2);
  // Holds every box with its expected edges in left, top, right, bottom order, while the XML gives
  // widths and heights.
  struct {
    CCA_GRect actual, expected;
  } boxes[] = {
      {page->GetSealAnnotation(0)->GetBoundary(), CCA_GRect(10, 20, 50, 60)},
      {page->GetSealAnnotation(0)->GetClip(), CCA_GRect(10, 10, 40, 40)},
      {page->GetSealAnnotation(1)->GetBoundary(), CCA_GRect(100, 100, 130, 130)},
  };
  for (const auto& b : boxes) {
    EXPECT_FLOAT_EQ(b.actual.left, b.expected.left);
    EXPECT_FLOAT_EQ(b.actual.top, b.expected.top);
    EXPECT_FLOAT_EQ(b.actual.right, b.expected.right);
    EXPECT_FLOAT_EQ(b.actual.bottom, b.expected.bottom);
  }
}

TEST(OfdSignatures, MissingSignaturesPartLeavesThePagesAlone) {
  Entries entries = SignedPackage();
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    // OFD.xml still names the part after it is erased, so the loader meets a reference that leads
    // nowhere. The break is needed because erase makes the iterator invalid.
    if (it->first == "Doc_0/Signatures.xml") {
      entries.erase(it);
      break;
    }
  }
  Loaded loaded(entries);
  ASSERT_TRUE(loaded.ok());
  COFD_Page* first = loaded.Page(0);
  ASSERT_NE(first, nullptr);
  // The annotations in this package belong to the page with ID 9, so the first page has no other
  // source of seals and the count is 0.
  EXPECT_EQ(first->GetSealAnnotationCount(), 0);
}

}  // namespace
