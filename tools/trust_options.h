#ifndef VARNEL_TOOLS_TRUST_OPTIONS_H_
#define VARNEL_TOOLS_TRUST_OPTIONS_H_

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cli_args.h"
#include "platform/ofd_truststore.h"
#include "varnel/host_document.h"

namespace cli {

// --trust, --intermediates and --crl, for every command that verifies: as
// their own group, and as options to add to a group of seal options.
OptionGroup TrustOptions();
std::vector<Option> TrustOptionList();

// The store the options (or VARNEL_TRUST, when --trust is not given) name;
// null when they name nothing. False with `error` set when a path cannot be
// read or holds nothing of its kind.
bool LoadTrust(const Args& args, std::unique_ptr<OFD_TrustStore>& store, std::string& error);

// For --verify: the signed values of `document`'s seals to cross out
// because anchors are given and their signatures are not trusted (the ones
// not valid are crossed out by the draw itself). False with `error` set as
// LoadTrust.
bool UntrustedSeals(const Args& args, const varnel::host::Document& document,
                    std::set<std::string>& signedValues, std::string& error);

}  // namespace cli

#endif  // VARNEL_TOOLS_TRUST_OPTIONS_H_
