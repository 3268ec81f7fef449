/*
 * Checks the signatures a document lists, up to a limit, and reports the state of each and the
 * trust in its signer. OFD_VerifySignatures finds the list through OFD.xml and hands its entries
 * in order to one SignatureChecker, which remembers the files it has seen. CheckFile gathers the
 * results for the signed value, the trust and the references into a report; Decide turns them into
 * one state, and DistrustUnprovenSigner then lowers the trust where that state calls for it.
 * OFD_GetUncoveredParts works from the finished reports, while OFD_FindUnlistedSignatureFiles
 * searches the package on its own for signature files that no list names.
 */
#include "platform/ofd_verifysignatures.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <set>

#include "base/ca_implaccess.h"
#include "ofd/cofd_document_impl.h"
#include "ofd/cofd_pageblock_impl.h"
#include "platform/cofd_annotationseal.h"
#include "platform/cofd_multimedia.h"
#include "ofd/ofd_location.h"
#include "sign/sign_certificate.h"
#include "sign/sign_references.h"
#include "sign/sign_signedvalue.h"
#include "sign/sign_time.h"
#include "sign/sign_trust.h"
#include "sign/sign_truststore_impl.h"
#include "sign/sign_xml.h"

namespace {

using Folders = std::vector<std::string>;

std::string JoinParts(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& part : parts) out += (out.empty() ? "" : ", ") + part;
  return out;
}

void WarnOutsideValidity(const SIGN_Certificate& cert, const std::string& signedAt,
                         OFD_SignatureReport& report) {
  SIGN_Time time;
  std::int64_t notBefore = 0, notAfter = 0;
  // Without a readable signing time and both ends of the validity there is nothing to compare, so
  // no warning is made. The ends count as inside: signing at exactly notBefore passes. The finding
  // is a warning and leaves the state alone.
  if (!SIGN_ParseTime(signedAt, false, time) || !cert.NotBeforeSeconds(notBefore) ||
      !cert.NotAfterSeconds(notAfter)) {
    return;
  }
  if (time.seconds < notBefore || time.seconds > notAfter) {
    report.warnings.push_back("signed at " + signedAt + ", outside the signer certificate's validity (" +
                              report.signer.notBefore + " to " + report.signer.notAfter + ")");
  }
}

// The state from the checks made, and the reason that goes with it.
// A signature that does not verify proves nothing about who made it, so its
// certificates cannot make it trusted (a modified document's signature still
// does: it verifies over what was signed).
void DistrustUnprovenSigner(OFD_SignatureReport& report) {
  // Runs after Decide and SIGN_CheckTrust, since it reads the results of both. It lowers kTrusted
  // and leaves the other trust states as they are.
  if (report.trust.state != OFD_TrustState::kTrusted) return;
  if (report.state != OFD_SignatureState::kInvalid &&
      report.state != OFD_SignatureState::kUnverifiable) {
    return;
  }
  report.trust.state = OFD_TrustState::kUntrusted;
  report.trust.problems.insert(report.trust.problems.begin(), "signature not valid");
  report.trust.reason = std::string("signature not valid: the signature is ") +
                        OFD_SignatureStateName(report.state);
}

// The order of the branches ranks the findings: what could not be verified comes before a broken
// signature, that before changed content, and kValid is left for a signature that passed with
// nothing against it. With a passed signature and a failed dataHash, broken is empty and changed
// holds one entry, so the state is kModified and the reason reads "changed after signing:
// Signature.xml (dataHash)".
void Decide(const SIGN_SignedValueOutcome& outcome, OFD_SignatureReport& report) {
  std::vector<std::string> broken;
  if (report.signature == OFD_Check::kFailed) broken.push_back("the document signature does not verify");
  if (report.seal.makerSignature == OFD_Check::kFailed) {
    broken.push_back("the seal maker's signature does not verify");
  }
  if (outcome.signerNotListed) broken.push_back("the signer's certificate is not one the seal lists");
  std::vector<std::string> changed = report.references.failed;
  if (report.dataHash == OFD_Check::kFailed) changed.push_back("Signature.xml (dataHash)");
  if (outcome.sealFileDiffers) changed.push_back("the seal file (not the seal that was signed)");
  std::string reason;
  if (!outcome.unverifiable.empty()) {
    report.state = OFD_SignatureState::kUnverifiable;
    reason = outcome.unverifiable;
  } else if (!broken.empty()) {
    report.state = OFD_SignatureState::kInvalid;
    reason = JoinParts(broken);
  } else if (!changed.empty()) {
    report.state = OFD_SignatureState::kModified;
  } else if (report.signature == OFD_Check::kPassed) {
    report.state = OFD_SignatureState::kValid;
  } else {
    // Reached when the signature check neither passed nor failed and nothing else was found.
    report.state = OFD_SignatureState::kUnverifiable;
    reason = "unknown format";
  }
  // Changes are told whatever the state. With a failed signature as well, the state stays kInvalid
  // and the changes follow its reason after a semicolon.
  if (!changed.empty()) {
    reason += (reason.empty() ? "" : "; ") + std::string("changed after signing: ") + JoinParts(changed);
  }
  report.reason = reason;
}

// Checks the entries of one list. byPart_ grows from call to call, so one checker must serve the
// whole list, in its order. The package and the folder are held by reference and must outlive it.
class SignatureChecker {
 public:
  SignatureChecker(const COFD_Package::Impl& package, const std::string& docFolder,
                   const OFD_TrustStore::Impl* trust)
      : package_(package), docFolder_(docFolder), trust_(trust) {}

  OFD_SignatureReport Check(const pugi::xml_node& entry, const std::string& listFolder) {
    OFD_SignatureReport report;
    report.id = SIGN_Attr(entry, "ID");
    report.type = SIGN_Trim(SIGN_Attr(entry, "Type"));
    if (report.type.empty()) report.type = "Seal";
    report.format = "unknown";
    std::string part;
    if (!package_.ResolveExisting({listFolder, docFolder_, ""}, SIGN_Attr(entry, "BaseLoc"),
                                  part)) {
      // From here on an empty part means that the file was not found.
      part.clear();
    }
    // Found case-blind, a part is known by its entry's spelling, so that
    // another spelling of the same file is seen to repeat it.
    if (!part.empty()) part = package_.StoredName(part);
    // The same file listed again is the same signature: checked once.
    const auto earlier = byPart_.find(part);
    // Entries whose file was not found are not taken for repeats of one another. Of three entries
    // naming one file, the second and the third both point to the first, because a repeat returns
    // before the emplace below.
    if (!part.empty() && earlier != byPart_.end()) {
      OFD_SignatureReport again = earlier->second.report;
      again.id = report.id;
      again.type = report.type;
      // The earlier entry carries its own warnings; this one gets just the one about the repeat.
      again.warnings.clear();
      return Repeated(again, "it names the Signature.xml of signature " +
                                 SIGN_Bounded(earlier->second.id) + " again");
    }
    report = CheckFile(report, part);
    if (!part.empty()) byPart_.emplace(part, Checked{report.id, report});
    return report;
  }

  // An entry that repeats an earlier one is not valid, whatever it checks as:
  // it could stand in for the signature it replaced.
  static OFD_SignatureReport Repeated(OFD_SignatureReport report, const std::string& why) {
    // The loop over the list uses this for repeated IDs too. The earlier reason is kept behind the
    // new one, so what the checks found still shows.
    report.warnings.push_back("signature entries repeat: " + why);
    report.state = OFD_SignatureState::kInvalid;
    report.reason = why + (report.reason.empty() ? "" : "; " + report.reason);
    return report;
  }

 private:
  // Fills the report step by step, and the order matters: the signing time must be settled before
  // the trust is checked, and Decide needs the findings of the steps before it.
  OFD_SignatureReport CheckFile(OFD_SignatureReport report, const std::string& part) const {
    std::vector<unsigned char> xmlBytes;
    std::unique_ptr<OFD_XmlPart> xml;
    if (!part.empty() && package_.ReadPart(part, xmlBytes)) {
      // The bytes are checked as signed below: the part is parsed from a copy.
      std::string error;
      xml = OFD_XmlPart::Parse(
          xmlBytes, OFD_XmlLimits{OFD_MAX_XML_DEPTH, OFD_MAX_XML_ELEMENTS, &package_.xmlBudget},
          error);
    }
    if (!xml) {
      report.reason = "signed value missing: Signature.xml cannot be read";
      return report;
    }
    const pugi::xml_node root = xml->Root();
    const pugi::xml_node info = SIGN_Child(root, "SignedInfo");
    report.digestAlgorithm = SIGN_Bounded(SIGN_Attr(SIGN_Child(info, "References"), "CheckMethod"));
    const Folders folders{OFD_FolderOf(part), docFolder_, ""};

    std::vector<unsigned char> sealFile;
    std::string sealPart;
    // The seal file is optional. Without one the signed value is checked with a null pointer in
    // its place, and no part is recorded for it.
    const bool hasSealFile =
        package_.ResolveExisting(folders, SIGN_Text(SIGN_Child(SIGN_Child(info, "Seal"), "BaseLoc")),
                                 sealPart) &&
        package_.ReadPart(sealPart, sealFile);

    SIGN_SignedValueOutcome outcome;
    std::string valuePart;
    std::vector<unsigned char> value;
    if (package_.ResolveExisting(folders, SIGN_Text(SIGN_Child(root, "SignedValue")), valuePart)) {
      // The location is reported as soon as the file is found, even when reading it then fails.
      report.signedValue = COFD_Document::Impl::AbsoluteLocation(valuePart);
    }
    if (!report.signedValue.empty() && package_.ReadPart(valuePart, value)) {
      outcome = SIGN_CheckSignedValue(ses::Bytes{value.data(), value.size()}, xmlBytes,
                                      hasSealFile ? &sealFile : nullptr, report);
    } else {
      outcome.unverifiable = "signed value missing";
    }
    // A time from the signed value wins over the one Signature.xml states. The same flag picks the
    // source named to SIGN_CheckTrust, so the two must stay in step.
    if (!outcome.signedAtKnown) {
      SIGN_Time time;
      if (SIGN_ParseTime(SIGN_Text(SIGN_Child(info, "SignatureDateTime")), false, time)) {
        report.signedAt = time.iso;
      }
    }
    // The files that make up the signature itself. OFD_GetUncoveredParts counts them as covered
    // when the signature is valid; the set drops a file that serves twice.
    std::set<std::string> own{SIGN_StoredPart(package_, part)};
    if (hasSealFile) own.insert(SIGN_StoredPart(package_, sealPart));
    if (!value.empty()) own.insert(SIGN_StoredPart(package_, valuePart));
    report.signatureParts.assign(own.begin(), own.end());
    SIGN_CheckTrust(trust_, outcome.trust, report.signedAt,
                    outcome.signedAtKnown ? "signed value" : "Signature.xml", report.trust);
    std::string unsupported;
    SIGN_CheckReferences(package_, info, OFD_FolderOf(part), outcome.signer.get(), report.references,
                         unsupported);
    // A reason found with the signed value is kept; a problem with the references just fills the
    // gap.
    if (outcome.unverifiable.empty()) outcome.unverifiable = unsupported;
    if (outcome.signer && !report.signedAt.empty()) {
      WarnOutsideValidity(*outcome.signer, report.signedAt, report);
    }
    Decide(outcome, report);
    DistrustUnprovenSigner(report);
    return report;
  }

  struct Checked {
    std::string id;
    OFD_SignatureReport report;
  };

  const COFD_Package::Impl& package_;
  const std::string& docFolder_;
  const OFD_TrustStore::Impl* trust_;
  std::map<std::string, Checked> byPart_;  // Signature.xml part -> its first entry
};

// Stands for a fault of the list rather than of an entry, so it carries no ID.
OFD_SignatureReport ListProblem(const std::string& reason) {
  OFD_SignatureReport report;
  report.format = "unknown";
  report.state = OFD_SignatureState::kUnverifiable;
  report.reason = reason;
  return report;
}

std::string Folded(const std::string& text) {
  std::string folded = text;
  // The cast is needed because tolower is undefined for most negative values, which bytes from
  // 0x80 up give where char is signed. "Signature.XML" becomes "signature.xml".
  for (char& ch : folded) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return folded;
}

// The part of the document's signature list; "" when OFD.xml names none.
// `named` is what OFD.xml writes.
std::string ListPart(const COFD_Document::Impl& doc, const COFD_Package::Impl::DocEntry& entry,
                     std::string& named) {
  // Set before the lookup, so the caller can tell a list that is not named (both empty) from one
  // that is named but missing (named filled, result empty).
  named = SIGN_Text(SIGN_Child(entry.docBody, "Signatures"));
  std::string part;
  if (named.empty() || !doc.pkg->ResolveExisting({"", doc.folder}, named, part)) return "";
  return part;
}

}  // namespace

const char* OFD_SignatureStateName(OFD_SignatureState state) {
  switch (state) {
    case OFD_SignatureState::kValid: return "valid";
    case OFD_SignatureState::kModified: return "modified";
    case OFD_SignatureState::kInvalid: return "invalid";
    case OFD_SignatureState::kUnverifiable: break;
  }
  return "unverifiable";
}

const char* OFD_TrustStateName(OFD_TrustState state) {
  switch (state) {
    case OFD_TrustState::kTrusted: return "trusted";
    case OFD_TrustState::kUntrusted: return "untrusted";
    case OFD_TrustState::kUnknown: break;
  }
  return "unknown";
}

// Takes the first image unit of the seal's appearance that has seal media and returns where that
// media lies. A null seal, one without an appearance or one without such an image gives an empty
// string.
std::string OFD_GetSealSignedValue(const COFD_AnnotationSeal* seal) {
  const COFD_PageBlock* block = seal ? seal->GetAppearance() : nullptr;
  if (!block || !CA_ImplAccess::Of(block)) return std::string();
  for (const std::unique_ptr<OFD_GraphicUnit>& unit : CA_ImplAccess::Of(block)->units) {
    if (unit->kind != OFD_UnitKind::kImage) continue;
    const COFD_MultiMedia* media = static_cast<const OFD_ImageUnit&>(*unit).sealMedia.get();
    if (media) return std::string(media->GetLocation().c_str());
  }
  return std::string();
}

namespace {

// Finds the entry by the document's root path. The pointer leads into package.docs and holds as
// long as that container is not changed; null means that no entry matches.
const COFD_Package::Impl::DocEntry* EntryOf(const COFD_Document::Impl& doc) {
  const COFD_Package::Impl& package = *doc.pkg;
  const auto entry = std::find_if(package.docs.begin(), package.docs.end(),
                                  [&](const COFD_Package::Impl::DocEntry& e) {
                                    return e.docRoot == doc.docRoot;
                                  });
  return entry == package.docs.end() ? nullptr : &*entry;
}

// Signatures.xml of the document, as OFD.xml names it; false when it names
// none that exists.
bool SignatureList(const COFD_Document::Impl& doc, const COFD_Package::Impl::DocEntry& entry,
                   std::string& part) {
  return doc.pkg->ResolveExisting({"", doc.folder},
                                  SIGN_Text(SIGN_Child(entry.docBody, "Signatures")), part);
}

}  // namespace

// Subtracts from the files in the package what valid signatures cover. The reports must be those
// of the same document. Results are appended to parts in sorted order, and on false parts is
// untouched.
bool OFD_GetUncoveredParts(const COFD_Document* document,
                           const std::vector<OFD_SignatureReport>& reports,
                           std::vector<std::string>& parts) {
  const COFD_Document::Impl* doc = document ? CA_ImplAccess::Of(document) : nullptr;
  const COFD_Package::Impl::DocEntry* entry = doc && doc->pkg ? EntryOf(*doc) : nullptr;
  if (!entry) return false;
  std::set<std::string> covered;
  std::string listPart;
  if (SignatureList(*doc, *entry, listPart)) covered.insert(SIGN_StoredPart(*doc->pkg, listPart));
  for (const OFD_SignatureReport& report : reports) {
    // A modified or invalid signature vouches for nothing: with no valid one, the signature list
    // is all that counts as covered.
    if (report.state != OFD_SignatureState::kValid) continue;
    covered.insert(report.references.covered.begin(), report.references.covered.end());
    covered.insert(report.signatureParts.begin(), report.signatureParts.end());
  }
  std::set<std::string> uncovered;
  for (const std::string& name : doc->pkg->zip.names()) {
    std::string part;
    if (!OFD_ResolveLocation("", name, part)) continue;
    // Covered parts are spelled with a leading slash, so Doc_0/Document.xml is looked up as
    // /Doc_0/Document.xml.
    const std::string stored = "/" + part;
    if (covered.count(stored) == 0) uncovered.insert(stored);
  }
  parts.insert(parts.end(), uncovered.begin(), uncovered.end());
  return true;
}

bool OFD_VerifySignatures(const COFD_Document* document, std::vector<OFD_SignatureReport>& reports) {
  return OFD_VerifySignatures(document, reports, nullptr);
}

// True means that the document was found in its package, not that a signature is valid: callers
// must read the states. An unsigned document returns true with no report added.
bool OFD_VerifySignatures(const COFD_Document* document, std::vector<OFD_SignatureReport>& reports,
                          const OFD_TrustStore* trust) {
  const COFD_Document::Impl* doc = document ? CA_ImplAccess::Of(document) : nullptr;
  if (!doc || !doc->pkg) return false;
  const COFD_Package::Impl& package = *doc->pkg;
  const COFD_Package::Impl::DocEntry* entry = EntryOf(*doc);
  if (!entry) return false;
  std::vector<OFD_SignatureReport> found;
  std::string named;
  const std::string listPart = ListPart(*doc, *entry, named);
  // A list that is named but cannot be had must not read as "no signatures".
  if (!named.empty() && listPart.empty()) {
    found.push_back(ListProblem("the signature list " + SIGN_Bounded(named) + " is missing"));
  }
  std::string error;
  std::unique_ptr<OFD_XmlPart> list = listPart.empty() ? nullptr : package.LoadXml(listPart, &error);
  if (!listPart.empty() && !list) {
    found.push_back(ListProblem("the signature list cannot be read: " + error));
  }
  if (list) {
    SignatureChecker checker(package, doc->folder, CA_ImplAccess::Of(trust));
    const std::string listFolder = OFD_FolderOf(listPart);
    // IDs are compared trimmed, so "3" and " 3 " are the same. Entries without an ID share the
    // empty one, and the second of them counts as a repeat.
    std::map<std::string, std::string> ids;  // ID -> the first entry's ID as written
    int listed = 0;
    for (pugi::xml_node sig = list->Root().first_child(); sig; sig = sig.next_sibling()) {
      if (!SIGN_IsTag(sig, "Signature")) continue;
      // Other elements do not count towards the limit. The first entry past it yields one problem
      // report in place of all the rest.
      if (++listed > OFD_MAX_SIGNATURES) {
        found.push_back(ListProblem("the signature list has more than " +
                                    std::to_string(OFD_MAX_SIGNATURES) +
                                    " entries, the limit of a document; the rest is not verified"));
        break;
      }
      OFD_SignatureReport report = checker.Check(sig, listFolder);
      const std::string id = SIGN_Trim(report.id);
      // The check has already run, so its findings stay in the report behind the repeat. An entry
      // that repeats both the file and the ID gets both reasons, the ID first.
      if (!ids.emplace(id, id).second) {
        report = SignatureChecker::Repeated(report, "its ID " + SIGN_Bounded(id) +
                                                        " is that of an earlier signature");
      }
      found.push_back(std::move(report));
    }
  }
  reports.insert(reports.end(), found.begin(), found.end());
  return true;
}

void OFD_FindUnlistedSignatureFiles(const COFD_Document* document,
                                    std::vector<std::string>& warnings) {
  const COFD_Document::Impl* doc = document ? CA_ImplAccess::Of(document) : nullptr;
  if (!doc || !doc->pkg) return;
  const COFD_Package::Impl& package = *doc->pkg;
  const COFD_Package::Impl::DocEntry* entry = EntryOf(*doc);
  if (!entry) return;
  // Every list that OFD.xml links, for any document, and what they name.
  std::set<std::string> lists, listed;
  for (const COFD_Package::Impl::DocEntry& other : package.docs) {
    std::string part;
    if (package.ResolveExisting({"", OFD_FolderOf(other.docRoot)},
                                SIGN_Text(SIGN_Child(other.docBody, "Signatures")), part)) {
      lists.insert(part);
    }
  }
  for (const std::string& part : lists) {
    std::unique_ptr<OFD_XmlPart> list = package.LoadXml(part);
    // Files named just in a list that cannot be read are reported as unlisted below.
    if (!list) continue;
    int count = 0;
    // Stops at the same limit as OFD_VerifySignatures, so a file named just by an entry past it,
    // which is not verified, counts as unlisted.
    for (pugi::xml_node sig = list->Root().first_child(); sig && count < OFD_MAX_SIGNATURES;
         sig = sig.next_sibling()) {
      if (!SIGN_IsTag(sig, "Signature")) continue;
      ++count;
      std::string file;
      if (package.ResolveExisting({OFD_FolderOf(part), doc->folder, ""}, SIGN_Attr(sig, "BaseLoc"),
                                  file)) {
        listed.insert(file);
      }
    }
  }
  // Only this document's folder: another document's files are its own.
  const std::string folder = doc->folder;
  std::vector<std::string> found;
  for (const auto& named_part : package.exact) {
    const std::string& part = named_part.first;
    if (part.compare(0, folder.size(), folder) != 0) continue;
    // Without a slash rfind gives npos, and adding 1 wraps to 0, so the whole name is taken.
    const std::string name = Folded(part.substr(part.rfind('/') + 1));
    const bool unlisted = (name == "signature.xml" && !listed.count(part)) ||
                          (name == "signatures.xml" && !lists.count(part));
    if (unlisted) {
      found.push_back("signature files not listed: " +
                      SIGN_Bounded(COFD_Document::Impl::AbsoluteLocation(part)));
    }
  }
  // Just this call's findings are sorted; warnings already there keep their place.
  std::sort(found.begin(), found.end());
  warnings.insert(warnings.end(), found.begin(), found.end());
}
