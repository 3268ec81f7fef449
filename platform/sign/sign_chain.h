#ifndef VARNEL_PLATFORM_SIGN_SIGN_CHAIN_H_
#define VARNEL_PLATFORM_SIGN_SIGN_CHAIN_H_

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ofd_truststore.h"
#include "ses/der.h"

// One reason not to trust, in the words of OFD_TrustFacts::reason.
struct SIGN_Problem {
  std::string name;     // "unknown issuer", "revoked", ...
  std::string details;  // which certificate and why
};

enum class SIGN_KeyPurpose { kSigning, kTimestamping };

struct SIGN_ChainRequest {
  ses::Bytes leaf;                     // DER
  std::vector<ses::Bytes> untrusted;   // certificates that came with the signature
  std::int64_t at = 0;                 // the time to check at, seconds since 1970
  bool timeProven = false;             // `at` comes from a checked timestamp
  SIGN_KeyPurpose purpose = SIGN_KeyPurpose::kSigning;
  std::string role;                    // "the signer's certificate", for the details
};

struct SIGN_ChainResult {
  bool readable = false;              // the leaf is a certificate
  bool anchored = false;              // the chain reached a given anchor
  std::vector<std::string> subjects;  // leaf first
  std::vector<SIGN_Problem> problems;
  std::vector<std::string> warnings;
  bool validNow = true;  // every certificate of the chain valid at the time of checking
};

// The leaf's chain built from `untrusted`, the store's intermediates and
// anchors (any anchor ends a chain), every certificate's signature checked
// (a self-signed one's too, also with no store), validity at `at`, the
// leaf's key usage for `purpose`, and revocation from the store's lists.
// `store` may be null: then only signatures are worth reporting.
SIGN_ChainResult SIGN_CheckChain(const OFD_TrustStore::Impl* store,
                                 const SIGN_ChainRequest& request);

#endif  // VARNEL_PLATFORM_SIGN_SIGN_CHAIN_H_
