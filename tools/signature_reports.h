#ifndef VARNEL_TOOLS_SIGNATURE_REPORTS_H_
#define VARNEL_TOOLS_SIGNATURE_REPORTS_H_

#include <set>
#include <string>
#include <vector>

#include "json_writer.h"
#include "ofd_file.h"
#include "platform/ofd_verifysignatures.h"

namespace cli {

// The reports of every signature of every document in `file`, in order, and
// when `uncovered` is given the parts of the package that no valid signature
// covers (OFD_GetUncoveredParts). False with `error` set when no document
// loads.
bool VerifyOfdFile(const OfdFile& file, std::vector<OFD_SignatureReport>& reports,
                   std::string& error, std::vector<std::string>* uncovered = nullptr);

// The signed values of the document's signatures that are not valid: their
// seals are drawn crossed out by `page --verify`.
std::set<std::string> SignedValuesNotValid(const COFD_Document* document);

// `info`'s list of a document's signatures (id, type, seal name, signer,
// time, state): a "signatures" member of the open JSON object, or lines.
void DescribeSignatures(const COFD_Document& document, bool asJson, JsonWriter& json);

// What every report says beside its state: certificates are not checked
// against any trust anchor.
extern const char kIntegrityOnly[];

}  // namespace cli

#endif  // VARNEL_TOOLS_SIGNATURE_REPORTS_H_
