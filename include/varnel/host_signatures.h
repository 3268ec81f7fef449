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
#include "platform/ofd_verifysignatures.h"

namespace varnel {
namespace host {

// What every report says beside its state.
VARNEL_EXPORT extern const char kIntegrityOnly[];

// Every signature of every document that loads, in order; false with `error`
// set when no document loads.
VARNEL_EXPORT bool VerifyPackage(const Package& package, std::vector<OFD_SignatureReport>& reports,
                                 Error& error);

// Every signature of one document; false with `error` set when it cannot
// be verified.
VARNEL_EXPORT bool VerifyDocument(const Document& document,
                                  std::vector<OFD_SignatureReport>& reports, Error& error);

// "absent", or `passed` / `failed`.
VARNEL_EXPORT const char* CheckName(OFD_Check check, const char* passed, const char* failed);

// One report: id, type, format, state, reason, signer, signedAt, warnings,
// seal, references, dataHash, signature.
VARNEL_EXPORT Value SignatureReportValue(const OFD_SignatureReport& report);

// `varnel verify --json` whole: file, signatures, note.
VARNEL_EXPORT Value VerificationValue(const std::string& file,
                                      const std::vector<OFD_SignatureReport>& reports);

// The short form `info` lists per document: id, type, sealName, signer,
// signedAt, state.
VARNEL_EXPORT Value SignatureSummaryValue(const OFD_SignatureReport& report);

}  // namespace host
}  // namespace varnel

#endif  // VARNEL_HOST_SIGNATURES_H_
