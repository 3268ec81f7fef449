#ifndef VARNEL_PLATFORM_SIGN_SIGN_TRUST_H_
#define VARNEL_PLATFORM_SIGN_SIGN_TRUST_H_

#include <string>
#include <vector>

#include "platform/ofd_truststore.h"
#include "platform/ofd_verifysignatures.h"

// What a signed value holds for the trust check, copied out of it.
struct SIGN_TrustInputs {
  std::vector<unsigned char> signer;                        // DER; empty when none
  std::vector<std::vector<unsigned char>> valueCertificates;  // those the value carries
  std::vector<std::vector<unsigned char>> sealCertificates;   // the seal's certList
  std::vector<unsigned char> maker;                         // the seal maker's; empty when none
  bool hasSeal = false;
  std::string sealValidStart, sealValidEnd;  // as stored
  bool sealTimesUtc = false;                 // UTCTime (2014) rather than GeneralizedTime
  std::vector<unsigned char> timestamp;      // an RFC 3161 token; empty when none
  // The forms of the signature value a token's imprint may be over.
  std::vector<std::vector<unsigned char>> stamped;
};

// Fills `facts` for one signature. `claimedAt` is the signing time the
// signature claims (ISO, "" when none) and `claimSource` where it is from.
void SIGN_CheckTrust(const OFD_TrustStore::Impl* store, const SIGN_TrustInputs& inputs,
                     const std::string& claimedAt, const std::string& claimSource,
                     OFD_TrustFacts& facts);

#endif  // VARNEL_PLATFORM_SIGN_SIGN_TRUST_H_
