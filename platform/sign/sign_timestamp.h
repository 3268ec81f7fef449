#ifndef VARNEL_PLATFORM_SIGN_SIGN_TIMESTAMP_H_
#define VARNEL_PLATFORM_SIGN_SIGN_TIMESTAMP_H_

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ofd_truststore.h"
#include "platform/ofd_verifysignatures.h"
#include "ses/der.h"
#include "sign/sign_chain.h"

struct SIGN_TimestampResult {
  OFD_TimestampFacts facts;
  bool usable = false;     // checked up to an anchor: its time is the signing time
  std::int64_t seconds = 0;  // genTime
  std::vector<SIGN_Problem> problems;  // the token fails in itself (or its TSA does)
  std::vector<std::string> warnings;
};

// An RFC 3161 token (a ContentInfo) over a signature: its signature, that
// its message imprint is the digest of one of `covered` (the forms a
// signature value is stored in), the TSA certificate's timestamping purpose
// and its chain at the token's time. A TSA no given anchor issued is no
// fault of the token: it is only not used.
SIGN_TimestampResult SIGN_CheckTimestamp(ses::Bytes token, const std::vector<ses::Bytes>& covered,
                                         const OFD_TrustStore::Impl* store);

#endif  // VARNEL_PLATFORM_SIGN_SIGN_TIMESTAMP_H_
