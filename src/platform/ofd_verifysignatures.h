#ifndef VARNEL_PLATFORM_OFD_VERIFYSIGNATURES_H_
#define VARNEL_PLATFORM_OFD_VERIFYSIGNATURES_H_

// Verification of a loaded document's signatures, for viewers and hosts.
//
// Two answers per signature, kept apart. `state` is integrity: whether the
// signed parts are still the ones that were signed and whether the
// signatures over them verify with the certificates stored beside them.
// `trust` is identity: whether the signer's and the seal maker's
// certificates lead to an anchor the host gave (OFD_TrustStore), were valid
// and not revoked when the document was signed, and may sign. Names are
// reported as the certificates state them; only `trust` says whether they
// can be believed.

#include <cstddef>
#include <string>
#include <vector>

#include "ca_export.h"

class COFD_AnnotationSeal;
class COFD_Document;
class OFD_TrustStore;

enum class OFD_SignatureState {
  kValid,         // every check passed
  kModified,      // the signatures verify, but signed parts changed after signing
  kInvalid,       // the document signature or the seal maker's signature fails, or (2020
                  // layout, whose signer certificate is not signed) the signer's
                  // certificate is not one the seal lists
  kUnverifiable,  // the checks could not be made; `reason` says why
};

// "valid", "modified", "invalid", "unverifiable".
CA_EXPORT const char* OFD_SignatureStateName(OFD_SignatureState state);

// The outcome of one check: not possible or not applicable, passed, failed.
enum class OFD_Check { kAbsent, kPassed, kFailed };

struct OFD_CertificateFacts {
  bool present = false;  // a certificate was found and read
  std::string subject;   // RFC 2253 ("CN=...,O=...,C=CN")
  std::string issuer;
  std::string serial;     // upper-case hexadecimal
  std::string notBefore;  // "2025-01-01T00:00:00Z"
  std::string notAfter;
};

struct OFD_SealFacts {
  bool present = false;  // the signed value carries a seal
  std::string name;
  std::string esID;
  // Told from the picture's bytes (CA_PictureKindName: "PNG", "GIF", "BMP", "JPEG",
  // "TIFF", "JBIG2", "OFD" or "unknown"); the stored label is not trusted.
  std::string pictureType;
  long long widthMm = 0;
  long long heightMm = 0;
  std::string maker;  // subject of the seal maker's certificate; "" when unreadable
  std::string makerAlgorithm;  // OID of the maker's signature, as the seal names it
  OFD_Check makerSignature = OFD_Check::kAbsent;
};

enum class OFD_TrustState {
  kUnknown,    // no trust anchors were given (or no certificate to check)
  kTrusted,    // every certificate check passed up to a given anchor
  kUntrusted,  // a check failed; `reason` says which
};

// "unknown", "trusted", "untrusted".
CA_EXPORT const char* OFD_TrustStateName(OFD_TrustState state);

// An RFC 3161 timestamp token carried by the signature.
struct OFD_TimestampFacts {
  bool present = false;
  // Passed: the token's signature, its message imprint over this
  // signature's value, the TSA certificate's timestamping purpose and its
  // chain up to a given anchor all hold.
  OFD_Check check = OFD_Check::kAbsent;
  std::string time;    // the token's genTime, "2026-03-15T08:30:00Z"; "" when unreadable
  std::string tsa;     // subject of the TSA's certificate
  std::string reason;  // why the check did not pass; "" when it did
};

struct OFD_TrustFacts {
  OFD_TrustState state = OFD_TrustState::kUnknown;
  // "" when trusted; otherwise "<problem>: <details>", problems joined by
  // "; ", the first the weightiest. Problems: "no trust anchors given",
  // "no certificate", "unknown issuer", "bad certificate signature",
  // "expired at signing time", "not yet valid at signing time", "revoked",
  // "wrong key usage", "seal expired", "seal not yet valid", "bad timestamp",
  // "bad certificate", "signature not valid" (the integrity state is invalid
  // or unverifiable, so the certificates prove nothing).
  std::string reason;
  std::vector<std::string> problems;  // the problem names of `reason`, in order
  // Subjects from the signer's certificate up to the anchor (as far as it
  // was built when it reaches none), and the same for the seal maker's.
  std::vector<std::string> chain;
  std::vector<std::string> makerChain;
  // The time certificates were checked at: a checked timestamp's, else the
  // signed value's own claim ("signed value"), else Signature.xml's, else
  // the time of checking ("now").
  std::string signingTime;
  std::string signingTimeSource;  // "timestamp", "signed value", "Signature.xml", "now"
  // Every certificate of both chains valid at the time of checking too
  // (absent when no chain was checked).
  OFD_Check validNow = OFD_Check::kAbsent;
  OFD_TimestampFacts timestamp;
  std::vector<std::string> warnings;
};

struct OFD_ReferenceFacts {
  int total = 0;
  int matching = 0;
  std::vector<std::string> failed;  // FileRef of every reference that does not match, as written
  // Every part of the package a reference names, from the root
  // ("/Doc_0/Document.xml"), spelt as stored, once each, sorted; whether its
  // digest matches or not.
  std::vector<std::string> covered;
};

struct OFD_SignatureReport {
  std::string id;      // the ID in Signatures.xml
  std::string type;    // its Type, "Seal" when absent
  // The signed value's part from the package root ("/Doc_0/Signs/Sign_0/SignedValue.dat");
  // "" when Signature.xml names none that exists.
  std::string signedValue;
  std::string format;  // "SES-2014", "SES-2020", "PKCS7" or "unknown"
  // The algorithms as the signature names them (OIDs, or names as written;
  // at most 100 bytes, longer ones cut with "..."): the signed value's
  // signature and the digest of its references (CheckMethod).
  std::string signatureAlgorithm;
  std::string digestAlgorithm;
  OFD_SignatureState state = OFD_SignatureState::kUnverifiable;
  std::string reason;  // why the state is not valid; "" when valid
  OFD_CertificateFacts signer;
  std::string signedAt;  // ISO 8601 ("2026-03-15T08:30:00Z"), "" when unknown
  std::vector<std::string> warnings;
  OFD_SealFacts seal;
  OFD_ReferenceFacts references;
  OFD_Check dataHash = OFD_Check::kAbsent;   // digest of Signature.xml in the signed value
  OFD_Check signature = OFD_Check::kAbsent;  // the signer's signature
  // The signature's own parts that its signed value protects (Signature.xml,
  // the signed value, the seal file), from the root, as stored.
  std::vector<std::string> signatureParts;
  OFD_TrustFacts trust;  // who signed, apart from `state`
};

// Verifies every signature listed in `document`'s Signatures.xml, in the
// order listed, appending one report each to `reports`. A document without
// signatures gives none; a signature list that OFD.xml names but that is
// missing or cannot be read gives one unverifiable report (no ID) that says
// so, as does a list of more than OFD_MAX_SIGNATURES entries, whose first
// ones are verified. Entries that repeat an earlier one's ID or name its
// Signature.xml again are invalid, with a warning; each Signature.xml is
// checked once however often it is listed. False, with `reports` unchanged, only when
// `document` is null or not loaded. Reads the package's parts as they are
// stored; the document is not changed, and several threads may verify the
// same loaded document at once.
CA_EXPORT bool OFD_VerifySignatures(const COFD_Document* document,
                                    std::vector<OFD_SignatureReport>& reports);

// The same, with every report's `trust` checked against `trust` (null or a
// store without anchors: `unknown` for all, except a self-signed
// certificate whose own signature fails, which is `untrusted` either way).
// Integrity states are the same as without a store.
CA_EXPORT bool OFD_VerifySignatures(const COFD_Document* document,
                                    std::vector<OFD_SignatureReport>& reports,
                                    const OFD_TrustStore* trust);

// The parts of `document`'s package that no valid signature among `reports`
// (OFD_VerifySignatures of that document) covers, from the root, sorted. A
// valid signature covers the parts its references name and its own
// signatureParts. The signature list OFD.xml links for the document is never
// counted: signatures are added to it after the parts they sign. False, with
// `parts` unchanged, only when `document` is null or not loaded.
CA_EXPORT bool OFD_GetUncoveredParts(const COFD_Document* document,
                                     const std::vector<OFD_SignatureReport>& reports,
                                     std::vector<std::string>& parts);

// Signature files that no signature of the list names: Signature.xml parts
// of the package outside the list, and signature lists that OFD.xml does not
// link, since unlinking them is how a signature is stripped. One line per
// file ("signature files not listed: /Doc_0/Signs/Sign_1/Signature.xml") to
// `warnings`.
CA_EXPORT void OFD_FindUnlistedSignatureFiles(const COFD_Document* document,
                                              std::vector<std::string>& warnings);

// The signed value a seal annotation's picture comes from, in the form of
// OFD_SignatureReport::signedValue, so that a viewer can mark a seal whose
// signature is not valid; "" for annotations that are no signature's seal.
CA_EXPORT std::string OFD_GetSealSignedValue(const COFD_AnnotationSeal* seal);

// The names, serial and validity of a DER certificate. False when the bytes
// are no certificate.
CA_EXPORT bool OFD_ReadCertificate(const unsigned char* der, std::size_t size,
                                   OFD_CertificateFacts& facts);

// The facts of a seal file, or of the seal inside a signed value, with the
// seal maker's signature checked. False, with `reason` set, when the bytes
// hold neither; `reason` is also set when the maker's signature cannot be
// checked (no readable certificate, an algorithm other than SM2).
CA_EXPORT bool OFD_CheckSeal(const unsigned char* data, std::size_t size, OFD_SealFacts& facts,
                             std::string& reason);

#endif  // VARNEL_PLATFORM_OFD_VERIFYSIGNATURES_H_
