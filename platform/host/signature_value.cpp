// The one shape of a signature report. A new fact of OFD_SignatureReport
// becomes one Set here.
#include "varnel/host_signatures.h"

#include <iterator>
#include <memory>
#include <set>

namespace varnel {
namespace host {

// The note that goes with a verification; VerificationValue picks one of the two by the anchor
// count, so a reader can tell what a "valid" state rests on.
const char kIntegrityOnly[] =
    "integrity only: certificates are not checked against any trust anchor";
const char kTrustChecked[] = "certificates checked against the given trust anchors";

// Works on a local result and moves it out at the end, so `verification` keeps its old value on
// failure. The uncovered parts are worked out from the reports, so the signatures must be verified
// first.
bool VerifyDocument(const Document& document, Verification& verification, Error& error,
                    const VerifyOptions& options) {
  Verification found;
  if (!OFD_VerifySignatures(&document.platform(), found.reports, options.trust) ||
      !OFD_GetUncoveredParts(&document.platform(), found.reports, found.uncovered)) {
    error = Error{ErrorKind::kUnreadableInput, "the document cannot be verified"};
    return false;
  }
  OFD_FindUnlistedSignatureFiles(&document.platform(), found.warnings);
  // A missing store and a store without anchors both give 0, which later selects the
  // integrity-only note.
  found.anchors = options.trust ? options.trust->AnchorCount() : 0;
  verification = std::move(found);
  return true;
}

// Runs in two passes: the first gathers the reports of all documents that load, the second asks
// each of them for its uncovered parts against that full set of reports. Doing both in one pass
// would judge the first document without the signatures of the later ones.
bool VerifyPackage(const Package& package, Verification& verification, Error& error,
                   const VerifyOptions& options) {
  std::vector<std::shared_ptr<Document>> documents;
  Verification found;
  for (int i = 0; i < package.DocumentCount(); ++i) {
    // One document that fails to load does not stop the others, and its error is dropped. The call
    // fails when none loads, which includes a package with no documents.
    Error ignored;
    std::shared_ptr<Document> document = package.LoadDocument(i, ignored);
    if (!document) continue;
    OFD_VerifySignatures(&document->platform(), found.reports, options.trust);
    OFD_FindUnlistedSignatureFiles(&document->platform(), found.warnings);
    // Keeps the document alive for the second pass.
    documents.push_back(std::move(document));
  }
  if (documents.empty()) {
    error = Error{ErrorKind::kUnreadableInput, "the package has no document that loads"};
    return false;
  }
  // A part is uncovered when it is for every document: any valid signature
  // of the package covers it.
  std::set<std::string> left;
  // Intersects the lists. If the first document leaves A and B uncovered and the second leaves B
  // and C, only B remains.
  for (std::size_t i = 0; i < documents.size(); ++i) {
    std::vector<std::string> parts;
    OFD_GetUncoveredParts(&documents[i]->platform(), found.reports, parts);
    std::set<std::string> mine(parts.begin(), parts.end());
    if (i == 0) {
      left = std::move(mine);
    } else {
      // erase returns the iterator after the removed part, so the loop must not step again in that
      // case.
      for (auto it = left.begin(); it != left.end();) it = mine.count(*it) ? std::next(it) : left.erase(it);
    }
  }
  found.uncovered.assign(left.begin(), left.end());
  found.anchors = options.trust ? options.trust->AnchorCount() : 0;
  verification = std::move(found);
  return true;
}

// Puts a check into the caller's words, such as "match" and "mismatch" for a hash. An absent check
// stays "absent" and is not mistaken for a failed one.
const char* CheckName(OFD_Check check, const char* passed, const char* failed) {
  switch (check) {
    case OFD_Check::kPassed: return passed;
    case OFD_Check::kFailed: return failed;
    case OFD_Check::kAbsent: break;
  }
  return "absent";
}

namespace {

Value Texts(const std::vector<std::string>& texts) {
  Value list = Value::Array();
  for (const std::string& text : texts) list.Append(Value::Text(text));
  return list;
}

Value Signer(const OFD_CertificateFacts& signer) {
  // A signer that is not present gives an empty Value instead of an object with blank fields; Seal
  // and Timestamp do the same.
  if (!signer.present) return Value();
  return Value::Object()
      .Set("subject", Value::Text(signer.subject))
      .Set("issuer", Value::Text(signer.issuer))
      .Set("serial", Value::Text(signer.serial))
      .Set("notBefore", Value::Text(signer.notBefore))
      .Set("notAfter", Value::Text(signer.notAfter));
}

Value Seal(const OFD_SealFacts& seal) {
  if (!seal.present) return Value();
  return Value::Object()
      .Set("name", Value::Text(seal.name))
      .Set("esID", Value::Text(seal.esID))
      .Set("pictureType", Value::Text(seal.pictureType))
      .Set("widthMm", Value::Integer(seal.widthMm))
      .Set("heightMm", Value::Integer(seal.heightMm))
      .Set("maker", Value::Text(seal.maker))
      .Set("makerSignature", Value::Text(CheckName(seal.makerSignature, "valid", "invalid")))
      .Set("makerAlgorithm", Value::TextOrNull(seal.makerAlgorithm));
}

// Three outcomes: true, false, or an empty Value when the check was not made. A reader must not
// take the empty one for false.
Value CheckValue(OFD_Check check) {
  if (check == OFD_Check::kAbsent) return Value();
  return Value::Bool(check == OFD_Check::kPassed);
}

Value Timestamp(const OFD_TimestampFacts& stamp) {
  if (!stamp.present) return Value();
  return Value::Object()
      .Set("time", Value::TextOrNull(stamp.time))
      .Set("tsa", Value::TextOrNull(stamp.tsa))
      .Set("check", Value::Text(CheckName(stamp.check, "valid", "invalid")))
      .Set("reason", Value::TextOrNull(stamp.reason));
}

}  // namespace

// The keys are what consumers of the report read, so renaming one changes the output format.
// Fields set through TextOrNull may be missing from a signature. "references" holds the counts and
// the failed entries, while the covered parts stand beside it as "covers".
Value SignatureReportValue(const OFD_SignatureReport& report) {
  Value references = Value::Object()
                         .Set("total", Value::Integer(report.references.total))
                         .Set("matching", Value::Integer(report.references.matching))
                         .Set("failed", Texts(report.references.failed));
  return Value::Object()
      .Set("id", Value::Text(report.id))
      .Set("type", Value::Text(report.type))
      .Set("format", Value::Text(report.format))
      .Set("state", Value::Text(OFD_SignatureStateName(report.state)))
      .Set("reason", Value::TextOrNull(report.reason))
      .Set("signer", Signer(report.signer))
      .Set("signedAt", Value::TextOrNull(report.signedAt))
      .Set("warnings", Texts(report.warnings))
      .Set("seal", Seal(report.seal))
      .Set("references", std::move(references))
      .Set("dataHash", Value::Text(CheckName(report.dataHash, "match", "mismatch")))
      .Set("signature", Value::Text(CheckName(report.signature, "valid", "invalid")))
      .Set("covers", Texts(report.references.covered))
      .Set("signatureParts", Texts(report.signatureParts))
      .Set("signatureAlgorithm", Value::TextOrNull(report.signatureAlgorithm))
      .Set("digestAlgorithm", Value::TextOrNull(report.digestAlgorithm))
      .Set("trust", Value::Text(OFD_TrustStateName(report.trust.state)))
      .Set("trustReason", Value::TextOrNull(report.trust.reason))
      .Set("trustProblems", Texts(report.trust.problems))
      .Set("chain", Texts(report.trust.chain))
      .Set("makerChain", Texts(report.trust.makerChain))
      .Set("signingTime", Value::TextOrNull(report.trust.signingTime))
      .Set("signingTimeSource", Value::TextOrNull(report.trust.signingTimeSource))
      .Set("validNow", CheckValue(report.trust.validNow))
      .Set("timestamp", Timestamp(report.trust.timestamp))
      .Set("trustWarnings", Texts(report.trust.warnings));
}

// "everyPartCovered" is derived from the uncovered list, so the two cannot disagree. It speaks of
// coverage alone; the state of each signature is in its own report.
Value VerificationValue(const std::string& file, const Verification& verification) {
  Value signatures = Value::Array();
  for (const OFD_SignatureReport& report : verification.reports) {
    signatures.Append(SignatureReportValue(report));
  }
  return Value::Object()
      .Set("file", Value::Text(file))
      .Set("signatures", std::move(signatures))
      .Set("everyPartCovered", Value::Bool(verification.uncovered.empty()))
      .Set("uncovered", Texts(verification.uncovered))
      .Set("warnings", Texts(verification.warnings))
      .Set("note", Value::Text(verification.anchors ? kTrustChecked : kIntegrityOnly));
}

// A short form of the report, with the same names for id, type, signedAt and state. A missing seal
// or signer gives an empty Value, which keeps it apart from a seal that is there but has an empty
// name.
Value SignatureSummaryValue(const OFD_SignatureReport& report) {
  return Value::Object()
      .Set("id", Value::Text(report.id))
      .Set("type", Value::Text(report.type))
      .Set("sealName", report.seal.present ? Value::Text(report.seal.name) : Value())
      .Set("signer", report.signer.present ? Value::Text(report.signer.subject) : Value())
      .Set("signedAt", Value::TextOrNull(report.signedAt))
      .Set("state", Value::Text(OFD_SignatureStateName(report.state)));
}

}  // namespace host
}  // namespace varnel
