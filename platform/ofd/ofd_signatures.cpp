/*
 * Collects the seal stamps of a document's signatures. OFD_ReadSignatures goes through the
 * signature list, passes over plain signatures and repeated entries, and hands each file it finds
 * to ReadSignature, which adds one seal per usable stamp. Files that cannot be found or loaded end
 * up in `warnings`, while a missing signed value travels with the seals as their `problem`, so
 * that the stamps are still listed.
 */
#include "ofd/ofd_signatures.h"

#include <cctype>
#include <set>

#include "ofd/ofd_contentparser.h"
#include "ofd/ofd_location.h"
#include "ofd/ofd_numbers.h"

namespace {

void ReadSignature(const COFD_Package::Impl& package, const std::string& part,
                   const std::string& docFolder, std::vector<OFD_SignatureSeal>& seals,
                   std::vector<std::string>& warnings) {
  std::string error;
  std::unique_ptr<OFD_XmlPart> xml = package.LoadXml(part, &error);
  if (!xml) {
    OFD_WarnOnce(warnings, "signature left out: " + error);
    return;
  }
  pugi::xml_node root = xml->Root();
  pugi::xml_node info = OFD_Child(root, "SignedInfo");
  // Tried in this order; the first folder, that of the signature file itself, also serves to word
  // the messages below.
  const std::vector<std::string> folders{OFD_FolderOf(part), docFolder, ""};
  std::string signedValue;
  std::string problem;
  std::string written = OFD_Text(OFD_Child(root, "SignedValue"));
  // Not a reason to return: the stamps are still read, and each carries this text in place of a
  // signedValue.
  if (!package.ResolveExisting(folders, written, signedValue)) {
    std::string meant;
    if (OFD_ResolveLocation(folders[0], written, meant)) {
      problem = "its signed value " + COFD_Document::Impl::AbsoluteLocation(meant) + " is missing";
    } else {
      problem = "its signature " + COFD_Document::Impl::AbsoluteLocation(part) +
                " names no usable signed value";
    }
  }
  // A seal file that does not resolve raises no warning; the seals are added without one.
  std::string sealFile;
  package.ResolveExisting(folders, OFD_Text(OFD_Child(OFD_Child(info, "Seal"), "BaseLoc")),
                          sealFile);
  for (pugi::xml_node stamp = info.first_child(); stamp; stamp = stamp.next_sibling()) {
    if (!OFD_IsTag(stamp, "StampAnnot")) continue;
    OFD_SignatureSeal seal;
    seal.pageId = OFD_ParseId(OFD_Attr(stamp, "PageRef"));
    // Boxes with a negative extent are the area they span, as for objects.
    if (!OFD_ParseBoundary(OFD_Attr(stamp, "Boundary"), seal.boundary) ||
        seal.boundary.IsRectEmpty()) {
      continue;
    }
    CCA_GRect clip;
    // An absent, malformed or empty Clip leaves the seal's clip at its default, so it does not
    // hide the stamp.
    if (OFD_ParseBoundary(OFD_Attr(stamp, "Clip"), clip) && !clip.IsRectEmpty()) seal.clip = clip;
    seal.problem = problem;
    if (problem.empty()) seal.signedValue = COFD_Document::Impl::AbsoluteLocation(signedValue);
    if (!sealFile.empty()) seal.sealFile = COFD_Document::Impl::AbsoluteLocation(sealFile);
    seals.push_back(seal);
  }
}

}  // namespace

void OFD_ReadSignatures(const COFD_Package::Impl& package, const std::string& signaturesPart,
                        const std::string& docFolder, std::vector<OFD_SignatureSeal>& seals,
                        std::vector<std::string>& warnings) {
  std::string error;
  std::unique_ptr<OFD_XmlPart> xml = package.LoadXml(signaturesPart, &error);
  if (!xml) {
    OFD_WarnOnce(warnings, "signatures left out: " + error);
    return;
  }
  const std::vector<std::string> folders{OFD_FolderOf(signaturesPart), docFolder, ""};
  // Holds resolved part names, not BaseLoc as written, so two spellings that lead to the same file
  // count as a repeat.
  std::set<std::string> read;
  int listed = 0;
  for (pugi::xml_node sig = xml->Root().first_child(); sig; sig = sig.next_sibling()) {
    if (!OFD_IsTag(sig, "Signature")) continue;
    // Counted before the type is looked at, so plain signatures and repeats use up the limit too.
    // Seals read before it is exceeded are kept.
    if (++listed > OFD_MAX_SIGNATURES) {
      OFD_WarnOnce(warnings, "signatures left out: the signature list has more than " +
                                 std::to_string(OFD_MAX_SIGNATURES) +
                                 " entries, the limit of a document");
      break;
    }
    // Only a plain signature (Sign) has no seal; the type's spelling varies.
    std::string type = OFD_Trim(OFD_Attr(sig, "Type"));
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF, which a plain char can hold for non-ASCII bytes.
    for (char& ch : type) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (type == "sign") continue;
    std::string part;
    if (package.ResolveExisting(folders, OFD_Attr(sig, "BaseLoc"), part)) {
      // Its seals are there already: drawn twice they would look the same.
      if (!read.insert(part).second) {
        OFD_WarnOnce(warnings, "signature entries repeat: " +
                                   COFD_Document::Impl::AbsoluteLocation(part) +
                                   " is listed more than once");
        continue;
      }
      ReadSignature(package, part, docFolder, seals, warnings);
    } else {
      std::string meant;
      // The condition fills `meant` before the message uses it, and tells a location that is well
      // formed but has no file from one that cannot be resolved.
      OFD_WarnOnce(warnings, 
          "signature left out: " +
          (OFD_ResolveLocation(folders[0], OFD_Attr(sig, "BaseLoc"), meant)
               ? meant + " is missing"
               : std::string("a signature names no usable file")));
    }
  }
}
