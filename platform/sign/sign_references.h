#ifndef VARNEL_PLATFORM_SIGN_SIGN_REFERENCES_H_
#define VARNEL_PLATFORM_SIGN_SIGN_REFERENCES_H_

#include <string>

#include "ofd/cofd_package_impl.h"
#include "platform/ofd_verifysignatures.h"
#include "sign/sign_xml.h"

class SIGN_Certificate;

// Checks every Reference under `signedInfo`'s References: the bytes of the
// part its FileRef names, as stored, digested with the CheckMethod and
// base64-encoded, against its CheckValue. A FileRef is taken from the
// package root (also when written "//x" or without the leading '/'), then
// from `signatureFolder`. A part that cannot be read fails its reference.
// `unsupported` is set when the check method is unknown, or needs the
// signer's SM2 key (1.2.156.10197.1.401.2) and `signer` has none; the
// references are then counted in the total only. The parts the references
// name are added to `facts.covered` in every case.
void SIGN_CheckReferences(const COFD_Package::Impl& package, const pugi::xml_node& signedInfo,
                          const std::string& signatureFolder, const SIGN_Certificate* signer,
                          OFD_ReferenceFacts& facts, std::string& unsupported);

// "/" and the part's name as the package stores it (a part found case-blind
// is spelt as its entry is).
std::string SIGN_StoredPart(const COFD_Package::Impl& package, const std::string& part);

#endif  // VARNEL_PLATFORM_SIGN_SIGN_REFERENCES_H_
