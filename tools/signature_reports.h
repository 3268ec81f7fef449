#ifndef VARNEL_TOOLS_SIGNATURE_REPORTS_H_
#define VARNEL_TOOLS_SIGNATURE_REPORTS_H_

#include <string>
#include <vector>

#include "ofd_file.h"
#include "platform/ofd_verifysignatures.h"

namespace cli {

// The reports of every signature of every document in `file`, in order.
// False with `error` set when no document loads.
bool VerifyOfdFile(const OfdFile& file, std::vector<OFD_SignatureReport>& reports,
                   std::string& error);

// What every report says beside its state: certificates are not checked
// against any trust anchor.
extern const char kIntegrityOnly[];

}  // namespace cli

#endif  // VARNEL_TOOLS_SIGNATURE_REPORTS_H_
