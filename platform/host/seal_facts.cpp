/*
 * Describes a seal, a signed value or a PKCS#7 signature as a tree of named values. The bytes are
 * parsed once, and the kind found decides which fields are written. A signed value carries a whole
 * seal, so it and a plain seal file share one seal description. Fields that cannot be decoded fall
 * back to stored text or a placeholder and do not fail the whole description.
 */
#include "host/seal_facts.h"

#include "platform/ca_picturekind.h"
#include "platform/ofd_verifysignatures.h"
#include "ses/ses_model.h"

namespace varnel {
namespace host {

namespace {

// A stored time as ISO 8601 when it reads as one, else as stored.
std::string TimeText(const ses::DerElement& element, const std::string& stored) {
  ses::DerTime time;
  return ses::DerToTime(element, time) ? time.ToIso8601() : stored;
}

// Unlike TimeText, this decodes only an element tagged as GeneralizedTime. Anything else, or a
// time that does not decode, is given as the text stored in the signature.
std::string SignedAt(const ses::SesSignature& signature) {
  ses::DerTime time;
  if (signature.timeInfoElement.Is(ses::der_tag::kGeneralizedTime) &&
      ses::DerToTime(signature.timeInfoElement, time)) {
    return time.ToIso8601();
  }
  return signature.timeInfo;  // 2014: free text
}

// The subject of the maker's certificate, as it states it.
std::string Maker(const ses::SesSeal& seal) {
  OFD_CertificateFacts facts;
  // A certificate that cannot be read becomes a visible placeholder, so the other facts of the
  // seal are still reported.
  if (!OFD_ReadCertificate(seal.makerCertificate.data, seal.makerCertificate.size, facts)) {
    return "(unreadable certificate)";
  }
  return facts.subject;
}

// pictureType is found from the picture's own bytes, while pictureLabel is what the seal says
// about it. The two are kept apart because they can disagree. Sizes are in millimetres, except
// pictureBytes, which is the length of the stored picture.
Value Seal(const ses::SesSeal& seal) {
  const char* kind =
      CA_PictureKindName(CA_SniffPictureKind(seal.picture.data.data, seal.picture.data.size));
  return Value::Object()
      .Set("layout", Value::Text(ses::SesLayoutName(seal.layout)))
      .Set("version", Value::Integer(seal.header.version))
      .Set("vid", Value::Text(seal.header.vid))
      .Set("esID", Value::Text(seal.esID))
      .Set("name", Value::Text(seal.property.name))
      .Set("type", Value::Integer(seal.property.type))
      .Set("pictureType", Value::Text(kind))
      .Set("pictureLabel", Value::Text(seal.picture.type))
      .Set("widthMm", Value::Integer(seal.picture.widthMm))
      .Set("heightMm", Value::Integer(seal.picture.heightMm))
      .Set("pictureBytes", Value::Integer(static_cast<long long>(seal.picture.data.size)))
      .Set("maker", Value::Text(Maker(seal)))
      .Set("makerAlgorithm", Value::Text(seal.makerAlgorithm))
      .Set("created", Value::Text(TimeText(seal.property.createDate, seal.property.createDateText)))
      .Set("validFrom",
           Value::Text(TimeText(seal.property.validStart, seal.property.validStartText)))
      .Set("validTo", Value::Text(TimeText(seal.property.validEnd, seal.property.validEndText)))
      .Set("extDatas", Value::Integer(static_cast<long long>(seal.extDatas.size())));
}

}  // namespace

bool SealStructureFacts(const std::vector<unsigned char>& bytes, const std::string& name,
                        Value& facts) {
  ses::SesObject object = ses::ParseSesObject(ses::Bytes{bytes.data(), bytes.size()});
  // Leaves before anything is built, so the caller can try the bytes as another kind of file.
  if (object.kind == ses::SesKind::kUnknown) return false;
  Value made = Value::Object().Set("file", Value::Text(name));
  if (object.kind == ses::SesKind::kSeal) {
    made.Set("kind", Value::Text("seal")).Set("seal", Seal(object.seal));
  } else if (object.kind == ses::SesKind::kSignature) {
    const ses::SesSignature& signature = object.signature;
    made.Set("kind", Value::Text("signedValue"))
        .Set("layout", Value::Text(ses::SesLayoutName(signature.layout)))
        .Set("version", Value::Integer(signature.version))
        .Set("signedAt", Value::Text(SignedAt(signature)))
        .Set("propertyInfo", Value::Text(signature.propertyInfo))
        .Set("signatureAlgorithm", Value::Text(signature.algorithm))
        .Set("seal", Seal(signature.seal));
  } else {
    const ses::Pkcs7SignedData& data = object.pkcs7;
    // The algorithms and signedAttributes below describe the first signer alone, while "signers"
    // gives the full count. With two signers the value says 2 but shows the algorithms of the
    // first. "detached" is true when the structure holds no content of its own.
    const ses::Pkcs7SignerInfo& signer = data.signers[0];
    made.Set("kind", Value::Text("pkcs7"))
        .Set("contentType", Value::Text(data.contentType))
        .Set("certificates", Value::Integer(static_cast<long long>(data.certificates.size())))
        .Set("signers", Value::Integer(static_cast<long long>(data.signers.size())))
        .Set("digestAlgorithm", Value::Text(signer.digestAlgorithm))
        .Set("signatureAlgorithm", Value::Text(signer.signatureAlgorithm))
        .Set("signedAttributes", Value::Bool(signer.hasSignedAttrs))
        .Set("detached", Value::Bool(!data.hasContent));
  }
  facts = std::move(made);
  return true;
}

}  // namespace host
}  // namespace varnel
