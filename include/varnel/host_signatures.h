#ifndef VARNEL_HOST_SIGNATURES_H_
#define VARNEL_HOST_SIGNATURES_H_

// Signatures of a package as plain data. The report is the platform's
// OFD_SignatureReport; SignatureReportValue gives its one shape for every
// front end (`varnel verify --json`, Python's Document.verify()). A new
// fact: a field of OFD_SignatureReport filled by the verifier, and one Set
// in SignatureReportValue.

#include <string>
#include <vector>

#include "host_document.h"
#include "host_value.h"
#include "platform/ofd_truststore.h"
#include "platform/ofd_verifysignatures.h"

namespace varnel {
namespace host {

// What every report says beside its state: without trust anchors, and with.
VARNEL_EXPORT extern const char kIntegrityOnly[];
VARNEL_EXPORT extern const char kTrustChecked[];

// How to verify: what to trust. A new option is a field here.
struct VerifyOptions {
  // Certificates are checked against this store for each report's `trust`;
  // null: none (trust "unknown"). Borrowed for the call.
  const OFD_TrustStore* trust = nullptr;
};

// What a verification finds.
struct Verification {
  std::vector<OFD_SignatureReport> reports;  // every signature, in order
  // The parts no valid signature covers (OFD_GetUncoveredParts), sorted;
  // of a package, those uncovered for every document.
  std::vector<std::string> uncovered;
  // Of the package: signature files no signature lists, one line each
  // ("signature files not listed: ...", OFD_FindUnlistedSignatureFiles).
  std::vector<std::string> warnings;
  std::size_t anchors = 0;  // trust anchors the certificates were checked against
};

// Every signature of every document that loads, in order; false with `error`
// set when no document loads.
VARNEL_EXPORT bool VerifyPackage(const Package& package, Verification& verification, Error& error,
                                 const VerifyOptions& options = VerifyOptions());

// Every signature of one document; false with `error` set when it cannot
// be verified.
VARNEL_EXPORT bool VerifyDocument(const Document& document, Verification& verification,
                                  Error& error, const VerifyOptions& options = VerifyOptions());

// "absent", or `passed` / `failed`.
VARNEL_EXPORT const char* CheckName(OFD_Check check, const char* passed, const char* failed);

// One report: id, type, format, state, reason, signer, signedAt, warnings,
// seal, references, dataHash, signature, covers, signatureParts,
// signatureAlgorithm, digestAlgorithm; trust, trustReason, trustProblems,
// chain, makerChain, signingTime, signingTimeSource, validNow, timestamp,
// trustWarnings.
VARNEL_EXPORT Value SignatureReportValue(const OFD_SignatureReport& report);

// `varnel verify --json` whole: file, signatures, everyPartCovered,
// uncovered, warnings, note.
VARNEL_EXPORT Value VerificationValue(const std::string& file, const Verification& verification);

// The short form `info` lists per document: id, type, sealName, signer,
// signedAt, state.
VARNEL_EXPORT Value SignatureSummaryValue(const OFD_SignatureReport& report);

}  // namespace host
}  // namespace varnel

#endif  // VARNEL_HOST_SIGNATURES_H_
