#ifndef VARNEL_PLATFORM_SIGN_SIGN_SIGNEDVALUE_H_
#define VARNEL_PLATFORM_SIGN_SIGN_SIGNEDVALUE_H_

#include <memory>
#include <string>
#include <vector>

#include "platform/ofd_verifysignatures.h"
#include "ses/der.h"
#include "sign/sign_trust.h"

class SIGN_Certificate;

// What checking a signed value found, beyond the report's own fields.
struct SIGN_SignedValueOutcome {
  std::unique_ptr<SIGN_Certificate> signer;  // null when there is none to read
  std::string unverifiable;                  // why checks could not be made, "" when they could
  bool sealFileDiffers = false;              // the package's seal file is not the signed one
  bool signerNotListed = false;              // the seal lists certificates, not the signer's
  bool signedAtKnown = false;
  SIGN_TrustInputs trust;                    // what the trust check needs of the value
};

// Checks the signed value `value` of a signature whose Signature.xml holds
// `signatureXml`: its format, dataHash or messageDigest, the signer's and
// the seal maker's signatures, and (when `sealFile` is not null) that the
// seal it carries is the package's seal file. Fills the report's format,
// signer, signedAt, seal, dataHash and signature.
SIGN_SignedValueOutcome SIGN_CheckSignedValue(ses::Bytes value,
                                              const std::vector<unsigned char>& signatureXml,
                                              const std::vector<unsigned char>* sealFile,
                                              OFD_SignatureReport& report);

#endif  // VARNEL_PLATFORM_SIGN_SIGN_SIGNEDVALUE_H_
