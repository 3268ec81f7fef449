#ifndef VARNEL_HOST_TRUST_H_
#define VARNEL_HOST_TRUST_H_

// What a front end trusts, read from files and folders into the platform's
// OFD_TrustStore, for VerifyPackage and the cross-out of draws.

#include <string>
#include <vector>

#include "host_document.h"
#include "platform/ofd_truststore.h"

namespace varnel {
namespace host {

enum class TrustItem { kAnchors, kIntermediates, kCrls };

// Adds the items of `path` to `store`: a PEM or DER file, or a folder whose
// files are read in name order (files in it that hold no such item are
// passed over; a folder with none is an error). False with `error` set
// ("PATH: no certificate in it (PEM or DER)", "cannot read PATH: ...").
VARNEL_EXPORT bool AddTrustPath(OFD_TrustStore& store, TrustItem item, const std::string& path,
                                Error& error);

// A list of paths as VARNEL_TRUST holds them, separated by ':'; empty
// entries are passed over.
VARNEL_EXPORT std::vector<std::string> SplitPathList(const std::string& list);

}  // namespace host
}  // namespace varnel

#endif  // VARNEL_HOST_TRUST_H_
