#ifndef VARNEL_TESTS_PLATFORM_SES_TEST_SEALS_H_
#define VARNEL_TESTS_PLATFORM_SES_TEST_SEALS_H_

// Seal structures of both layouts built field by field, with knobs for the
// variations real files show.

#include <string>

#include "der_build.h"

namespace dertest {

enum class ExtDatas { kAbsent, kEmpty, kFilled };

struct SealSpec {
  bool layout2014 = false;
  int version = 4;
  std::string esID = "ES-0001";
  std::string name = "Test seal";
  std::string pictureType = "png";
  std::string pictureData = "\x89PNG\r\n\x1a\n....";
  int widthMm = 40;
  int heightMm = 30;
  ExtDatas extDatas = ExtDatas::kAbsent;
  bool timestamp = false;
  std::string makerCert = "MAKER-CERT";
};

Der SealInfo(const SealSpec& spec);
Der Seal(const SealSpec& spec);

struct SignatureSpec {
  SealSpec seal;
  bool layout2014 = false;
  int version = 4;
  std::string dataHash = std::string(32, '\x11');
  std::string signerCert = "SIGNER-CERT";
  std::string signature = std::string(64, '\x22');
  bool extDatas = false;
  bool timestamp = false;
};

Der ToSign(const SignatureSpec& spec);
Der Signature(const SignatureSpec& spec);

struct Pkcs7Spec {
  bool signedAttrs = true;
  bool content = false;  // detached when false
  std::string contentBytes = "signed content";
  std::string digest = std::string(32, '\x33');
  std::string signature = "SIG";
};

Der SignedAttrs(const Pkcs7Spec& spec);  // as SET (0x31), what was signed
Der Pkcs7(const Pkcs7Spec& spec);
Der Certificate(const std::string& marker);  // a SEQUENCE standing for a certificate

}  // namespace dertest

#endif  // VARNEL_TESTS_PLATFORM_SES_TEST_SEALS_H_
