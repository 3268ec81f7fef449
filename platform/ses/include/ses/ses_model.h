#ifndef VARNEL_PLATFORM_SES_SES_MODEL_H_
#define VARNEL_PLATFORM_SES_SES_MODEL_H_

// The electronic-seal structures found in OFD documents, read with the
// bounded DER reader of der.h:
//
//   SesSeal       a seal file (Seal.esl), 2014 or 2020 layout
//   SesSignature  a signed value (SignedValue.dat), 2014 or 2020 layout,
//                 with the seal it carries
//   Pkcs7SignedData  the signedData of Type="Sign" signatures
//
// Parsing never copies: every Bytes and DerElement points into the buffer
// given to ParseSesObject / ParseSesSeal / ..., which must outlive the
// result. Each structure keeps the exact stored bytes of the elements that
// signatures cover (`whole` spans), so a verifier hashes what was signed,
// never a re-encoding. A structure that matches none of the layouts is
// reported as unknown with a reason; nothing is guessed.

#include <cstdint>
#include <string>
#include <vector>

#include "der.h"

namespace ses {

// The layout is told by the structure (the fields after the seal info or
// toSign), never by the version numbers, which are reported as stored.
enum class SesLayout {
  k2014,  // seal {esealInfo, signInfo}; signature {toSign, signature}
  k2020,  // seal {eSealInfo, cert, signAlgID, signedValue[, timestamp]}
};

SES_EXPORT const char* SesLayoutName(SesLayout layout);  // "2014" / "2020"

// One ExtensionData: SEQUENCE {extnID OID, critical BOOLEAN, extnValue
// OCTET STRING}. `critical` is false when the BOOLEAN is absent.
struct SesExtData {
  DerElement element;
  std::string oid;
  bool critical = false;
  Bytes value;
};

// SES_Header: SEQUENCE {ID IA5String ("ES"), version INTEGER, Vid IA5String}.
struct SesHeader {
  DerElement element;
  std::string id;
  std::int64_t version = 0;
  std::string vid;
};

// A certificate digest of a 2020 certList of type 2: {type, value}.
struct SesCertDigest {
  std::string type;
  Bytes value;
};

// SES_ESPropertyInfo. The three dates keep their stored text and tag:
// UTCTime in the 2014 layout, GeneralizedTime in the 2020 one (real files
// are trusted only as far as the tag says).
struct SesProperty {
  DerElement element;
  std::int64_t type = 0;
  std::string name;
  // 2020 only; -1 when absent (2014 has no such field).
  std::int64_t certListType = -1;
  // DER certificates of certList (OCTET STRING contents), in order.
  std::vector<Bytes> certificates;
  // The certList entries of a digest list (2020, certListType 2). Entries
  // of any other shape (real seals hold an IA5String "1") are passed over.
  std::vector<SesCertDigest> certDigests;
  DerElement createDate, validStart, validEnd;
  std::string createDateText, validStartText, validEndText;
};

// SES_ESPictrueInfo: the seal picture. `type` is the stored label, which
// real files get wrong ("bmp" on GIF bytes, "PNG"/"png"): tell the kind from
// `data` instead. Width and height are in millimetres.
struct SesPicture {
  DerElement element;
  std::string type;
  Bytes data;
  std::int64_t widthMm = 0;
  std::int64_t heightMm = 0;
};

// SES_Seal. For the 2014 layout the maker's signature covers a SEQUENCE
// made of the stored `sealInfo`, `makerCertElement` and
// `makerAlgorithmElement` elements (MakerSignedBytes builds it); for the
// 2020 layout it covers `sealInfo.whole` alone.
struct SesSeal {
  SesLayout layout = SesLayout::k2020;
  DerElement element;   // the whole SES_Seal
  DerElement sealInfo;  // esealInfo (2014) / eSealInfo (2020)
  SesHeader header;
  std::string esID;
  SesProperty property;
  SesPicture picture;
  bool hasExtDatas = false;  // the SEQUENCE is there, maybe empty
  std::vector<SesExtData> extDatas;

  DerElement signInfo;               // 2014 only: SEQUENCE {cert, alg, signData}
  DerElement makerCertElement;       // OCTET STRING holding the maker's certificate
  Bytes makerCertificate;            // its content: the DER certificate
  DerElement makerAlgorithmElement;  // OBJECT IDENTIFIER
  std::string makerAlgorithm;        // dotted, "1.2.156.10197.1.501" for SM2 with SM3
  DerElement makerSignatureElement;  // BIT STRING
  Bytes makerSignature;              // its bits: DER {r, s} or raw r||s
  DerElement timestamp;              // 2020 [0] EXPLICIT, when present
};

// SES_Signature, with the seal it carries (`seal`, whose spans lie inside
// `toSign`). The signer's signature covers `toSign.whole`.
struct SesSignature {
  SesLayout layout = SesLayout::k2020;
  DerElement element;  // the whole SES_Signature
  DerElement toSign;   // TBS_Sign
  std::int64_t version = 0;
  SesSeal seal;
  // 2014: BIT STRING of ASCII time text; 2020: GeneralizedTime.
  DerElement timeInfoElement;
  std::string timeInfo;  // the text as stored
  DerElement dataHashElement;
  Bytes dataHash;  // the BIT STRING's bits
  std::string propertyInfo;
  bool hasExtDatas = false;  // 2020 [0] EXPLICIT extDatas (or a 2014 trailing list)
  std::vector<SesExtData> extDatas;

  DerElement certElement;       // OCTET STRING (in toSign for 2014, after it for 2020)
  Bytes signerCertificate;      // its content: the DER certificate
  DerElement algorithmElement;  // OBJECT IDENTIFIER
  std::string algorithm;        // dotted
  DerElement signatureElement;  // BIT STRING
  Bytes signature;              // its bits: DER {r, s} or raw r||s
  DerElement timestamp;         // 2020 [0] EXPLICIT timeStamp, when present
};

// One attribute of a signerInfo: {type OID, values SET}.
struct Pkcs7Attribute {
  DerElement element;
  std::string oid;
  std::vector<DerElement> values;
};

// SignerInfo. With signed attributes the signature covers
// `signedAttrs.whole` with its first byte (the [0] tag, 0xA0) replaced by
// SET (0x31); without them it covers the content itself.
struct Pkcs7SignerInfo {
  DerElement element;
  std::int64_t version = 0;
  DerElement issuer;        // Name of issuerAndSerialNumber
  DerElement serialNumber;  // INTEGER
  DerElement digestAlgorithmElement;
  std::string digestAlgorithm;  // dotted, "1.2.156.10197.1.401" for SM3
  bool hasSignedAttrs = false;
  DerElement signedAttrs;  // the [0] IMPLICIT SET OF Attribute as stored
  std::vector<Pkcs7Attribute> attributes;
  bool hasMessageDigest = false;
  Bytes messageDigest;     // the messageDigest attribute's OCTET STRING
  DerElement signingTime;  // the signingTime attribute's value, when present
  DerElement signatureAlgorithmElement;
  std::string signatureAlgorithm;  // dotted
  Bytes signature;                 // encryptedDigest OCTET STRING content
  // The value of an unsigned timeStampToken attribute (a ContentInfo), when
  // there is one. Unsigned attributes are not signed, so one that cannot be
  // read is passed over rather than held against the signature.
  DerElement timestampToken;
};

// ContentInfo {contentType, [0] EXPLICIT SignedData}.
struct Pkcs7SignedData {
  DerElement element;
  std::string contentType;  // "1.2.156.10197.6.1.4.2.2" (or 1.2.840.113549.1.7.2)
  std::int64_t version = 0;
  std::vector<std::string> digestAlgorithms;  // dotted
  std::string encapsulatedType;               // the inner contentType
  bool hasContent = false;                    // false: detached
  Bytes content;                              // eContent OCTET STRING content
  std::vector<Bytes> certificates;            // each certificate's DER
  std::vector<Pkcs7SignerInfo> signers;       // at least one
};

// OIDs that verification compares against.
namespace oid {
constexpr const char kSm3[] = "1.2.156.10197.1.401";
constexpr const char kSm3WithZ[] = "1.2.156.10197.1.401.2";
constexpr const char kSm2WithSm3[] = "1.2.156.10197.1.501";
constexpr const char kSm2[] = "1.2.156.10197.1.301.1";
constexpr const char kGmSignedData[] = "1.2.156.10197.6.1.4.2.2";
constexpr const char kGmData[] = "1.2.156.10197.6.1.4.2.1";
constexpr const char kPkcs7SignedData[] = "1.2.840.113549.1.7.2";
constexpr const char kMessageDigest[] = "1.2.840.113549.1.9.4";
constexpr const char kSigningTime[] = "1.2.840.113549.1.9.5";
constexpr const char kContentType[] = "1.2.840.113549.1.9.3";
constexpr const char kTimestampToken[] = "1.2.840.113549.1.9.16.2.14";
}  // namespace oid

enum class SesKind {
  kUnknown,
  kSeal,
  kSignature,
  kPkcs7,
};

SES_EXPORT const char* SesKindName(SesKind kind);  // "unknown", "seal", "signature", "PKCS7"

// What a buffer holds. Exactly one of seal / signature / pkcs7 is filled,
// as `kind` says; for kUnknown `reason` tells why in a few words ("not
// DER", "a signature's toSign lacks dataHash", ...).
struct SES_EXPORT SesObject {
  SesKind kind = SesKind::kUnknown;
  std::string reason;
  SesSeal seal;
  SesSignature signature;
  Pkcs7SignedData pkcs7;

  // The seal of a seal file or of a signed value; null otherwise.
  const SesSeal* AnySeal() const;
};

// Reads `buffer` as one DER element that is a seal, a signed value or a
// PKCS#7 signedData, in either layout. The result refers into `buffer`.
SES_EXPORT SesObject ParseSesObject(Bytes buffer);

// The single structures, for callers that know what they hold. False with
// `reason` set when the element is not of that structure.
SES_EXPORT bool ParseSesSeal(const DerElement& element, SesSeal& seal, std::string& reason);
SES_EXPORT bool ParseSesSignature(const DerElement& element, SesSignature& signature,
                                  std::string& reason);
SES_EXPORT bool ParsePkcs7SignedData(const DerElement& element, Pkcs7SignedData& data,
                                     std::string& reason);

// The bytes the seal maker signed: eSealInfo as stored (2020), or a new
// SEQUENCE of the stored esealInfo, signInfo.cert and
// signInfo.signatureAlgorithm elements (2014).
SES_EXPORT std::vector<unsigned char> MakerSignedBytes(const SesSeal& seal);

// PKCS#7: what the signer signed — the signed attributes re-tagged as SET,
// or the encapsulated content when there are none.
SES_EXPORT std::vector<unsigned char> Pkcs7SignedBytes(const Pkcs7SignedData& data,
                                                       const Pkcs7SignerInfo& signer);

}  // namespace ses

#endif  // VARNEL_PLATFORM_SES_SES_MODEL_H_
