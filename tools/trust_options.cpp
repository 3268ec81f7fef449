/*
 * Declares the options that name trust material and loads what they name into an OFD_TrustStore.
 * LoadTrust collects the paths and builds the store; UntrustedSeals uses it to find the seals to
 * cross out. A null store with success means that nothing was named, which callers have to tell
 * apart from a failure.
 */
#include "trust_options.h"

#include <cstdlib>
#include <vector>

#include "varnel/host_trust.h"

namespace cli {

std::vector<Option> TrustOptionList() {
  return {{"trust", "PATH",
           "trust anchors: a PEM or DER file, or a folder of them\n"
           "(repeatable; default: the paths in VARNEL_TRUST, ':' between)",
           true},
          {"intermediates", "PATH", "certificates that help build chains (repeatable)", true},
          {"crl", "PATH", "revocation lists, PEM or DER (repeatable)", true}};
}

OptionGroup TrustOptions() { return {"Trust", TrustOptionList()}; }

bool LoadTrust(const Args& args, std::unique_ptr<OFD_TrustStore>& store, std::string& error) {
  using varnel::host::TrustItem;
  std::vector<std::string> anchors = args.GetAll("trust");
  if (anchors.empty()) {
    // The variable stands in for --trust alone, and is read even when --intermediates or --crl is
    // given.
    const char* fallback = std::getenv("VARNEL_TRUST");
    if (fallback) anchors = varnel::host::SplitPathList(fallback);
  }
  const std::vector<std::string> intermediates = args.GetAll("intermediates");
  const std::vector<std::string> crls = args.GetAll("crl");
  store.reset();
  if (anchors.empty() && intermediates.empty() && crls.empty()) return true;
  // Filled on the side and handed over only once every path has loaded, so a failure leaves
  // `store` null rather than half filled.
  std::unique_ptr<OFD_TrustStore> made(new OFD_TrustStore);
  varnel::host::Error failure;
  const struct {
    const std::vector<std::string>& paths;
    TrustItem item;
  } lists[] = {{anchors, TrustItem::kAnchors},
               {intermediates, TrustItem::kIntermediates},
               {crls, TrustItem::kCrls}};
  for (const auto& list : lists) {
    for (const std::string& path : list.paths) {
      if (!varnel::host::AddTrustPath(*made, list.item, path, failure)) {
        error = failure.message;
        return false;
      }
    }
  }
  store = std::move(made);
  return true;
}

bool UntrustedSeals(const Args& args, const varnel::host::Document& document,
                    std::set<std::string>& signedValues, std::string& error) {
  signedValues.clear();
  std::unique_ptr<OFD_TrustStore> store;
  // Loaded even without --verify, so that a bad path is reported either way.
  if (!LoadTrust(args, store, error)) return false;
  if (args.Has("verify") && store) signedValues = document.SignedValuesNotTrusted(*store);
  return true;
}

}  // namespace cli
