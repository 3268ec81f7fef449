/*
 * Reports what a seal file, a signed value or a PKCS#7 signature holds, as indented text lines or
 * as one JSON object. The bytes are parsed once and the kind found picks the branch. A signed
 * value prints its own fields first and then passes its embedded seal to the same helper that a
 * bare seal file uses, so both describe a seal alike. The JSON form carries a few members that the
 * text form leaves out, such as the creation time and the extDatas count.
 */
#include "seal_info.h"

#include <cstdio>

#include "json_writer.h"
#include "platform/ca_picturekind.h"
#include "platform/ofd_verifysignatures.h"
#include "ses/ses_model.h"

namespace cli {

namespace {

// A stored time as ISO 8601 when it reads as one, else as stored.
std::string TimeText(const ses::DerElement& element, const std::string& stored) {
  // The decoder's result makes the choice, so an element that does not decode still shows its
  // stored text instead of failing the report.
  ses::DerTime time;
  return ses::DerToTime(element, time) ? time.ToIso8601() : stored;
}

// The tag is tested before decoding, so an element of another type is not tried as a time. Such an
// element, or a GeneralizedTime that does not decode, gives the text in timeInfo.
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
  // A certificate that cannot be read yields a placeholder, so the other fields of the seal are
  // still reported.
  if (!OFD_ReadCertificate(seal.makerCertificate.data, seal.makerCertificate.size, facts)) {
    return "(unreadable certificate)";
  }
  return facts.subject;
}

// Judges the kind from the picture's bytes and not from its label. Both are printed side by side,
// so a label that disagrees with the data can be seen.
const char* PictureKind(const ses::SesSeal& seal) {
  return CA_PictureKindName(CA_SniffPictureKind(seal.picture.data.data, seal.picture.data.size));
}

// Writes one complete object as the value of a key, so the caller must have just written that key,
// as both callers do with "seal".
void SealJson(JsonWriter& json, const ses::SesSeal& seal) {
  json.BeginObject();
  json.Key("layout").String(ses::SesLayoutName(seal.layout));
  json.Key("version").Integer(seal.header.version).Key("vid").String(seal.header.vid);
  json.Key("esID").String(seal.esID).Key("name").String(seal.property.name);
  json.Key("type").Integer(seal.property.type);
  json.Key("pictureType").String(PictureKind(seal)).Key("pictureLabel").String(seal.picture.type);
  json.Key("widthMm").Integer(seal.picture.widthMm).Key("heightMm").Integer(seal.picture.heightMm);
  json.Key("pictureBytes").Integer(static_cast<long long>(seal.picture.data.size));
  json.Key("maker").String(Maker(seal)).Key("makerAlgorithm").String(seal.makerAlgorithm);
  // These three strings are ISO 8601 only when the element decodes, so a reader of the JSON has to
  // accept other text here too.
  json.Key("created").String(TimeText(seal.property.createDate, seal.property.createDateText));
  json.Key("validFrom").String(TimeText(seal.property.validStart, seal.property.validStartText));
  json.Key("validTo").String(TimeText(seal.property.validEnd, seal.property.validEndText));
  json.Key("extDatas").Integer(static_cast<long long>(seal.extDatas.size()));
  json.EndObject();
}

// The caller's indent starts each line: two spaces under a seal file, four under the "seal:" line
// of a signed value.
void SealText(const ses::SesSeal& seal, const char* indent) {
  // printf does not convert its arguments to match the format, so the integers are cast to long
  // long for %lld.
  std::printf("%slayout %s, header version %lld, vid \"%s\"\n", indent,
              ses::SesLayoutName(seal.layout), static_cast<long long>(seal.header.version),
              seal.header.vid.c_str());
  std::printf("%sesID %s\n%sname \"%s\"\n", indent, seal.esID.c_str(), indent,
              seal.property.name.c_str());
  std::printf("%spicture %s, %lld x %lld mm (labelled \"%s\", %zu bytes)\n", indent,
              PictureKind(seal), static_cast<long long>(seal.picture.widthMm),
              static_cast<long long>(seal.picture.heightMm), seal.picture.type.c_str(),
              seal.picture.data.size);
  std::printf("%smaker %s, signed with %s\n", indent, Maker(seal).c_str(),
              seal.makerAlgorithm.c_str());
  // The strings returned by TimeText live until the end of this full statement, so their c_str()
  // pointers hold during the call.
  std::printf("%svalid %s to %s\n", indent,
              TimeText(seal.property.validStart, seal.property.validStartText).c_str(),
              TimeText(seal.property.validEnd, seal.property.validEndText).c_str());
}

void Pkcs7Text(const std::string& path, const ses::Pkcs7SignedData& data) {
  // Needs at least one signer. The algorithms printed are those of the first, while the count
  // covers them all: with two signers the line says "2 signers" and describes signers[0].
  const ses::Pkcs7SignerInfo& signer = data.signers[0];
  // The plural ending is dropped for exactly one: 1 gives "1 certificate", 0 gives "0
  // certificates".
  std::printf("%s: PKCS#7 signedData (%s), %zu certificate%s, %zu signer%s\n", path.c_str(),
              data.contentType.c_str(), data.certificates.size(),
              data.certificates.size() == 1 ? "" : "s", data.signers.size(),
              data.signers.size() == 1 ? "" : "s");
  std::printf("  digest %s, signature %s, %s, content %s\n", signer.digestAlgorithm.c_str(),
              signer.signatureAlgorithm.c_str(),
              signer.hasSignedAttrs ? "signed attributes" : "no signed attributes",
              data.hasContent ? "present" : "detached");
}

// Unlike SealJson, this opens no object of its own: its members join the object the caller has
// open, beside "file" and "kind". It has the same need for a first signer as Pkcs7Text.
void Pkcs7Json(JsonWriter& json, const ses::Pkcs7SignedData& data) {
  const ses::Pkcs7SignerInfo& signer = data.signers[0];
  json.Key("contentType").String(data.contentType);
  json.Key("certificates").Integer(static_cast<long long>(data.certificates.size()));
  json.Key("signers").Integer(static_cast<long long>(data.signers.size()));
  json.Key("digestAlgorithm").String(signer.digestAlgorithm);
  json.Key("signatureAlgorithm").String(signer.signatureAlgorithm);
  json.Key("signedAttributes").Bool(signer.hasSignedAttrs);
  json.Key("detached").Bool(!data.hasContent);
}

}  // namespace

bool DescribeSealStructure(const std::string& path, const std::vector<unsigned char>& bytes,
                           bool asJson) {
  ses::SesObject object = ses::ParseSesObject(ses::Bytes{bytes.data(), bytes.size()});
  // Leaves before either form has written anything, so the caller can still treat the bytes as
  // something else.
  if (object.kind == ses::SesKind::kUnknown) return false;
  if (asJson) {
    // The object is built up in the writer and printed in one go after it is closed.
    JsonWriter json;
    json.BeginObject().Key("file").String(path);
    if (object.kind == ses::SesKind::kSeal) {
      json.Key("kind").String("seal").Key("seal");
      SealJson(json, object.seal);
    } else if (object.kind == ses::SesKind::kSignature) {
      const ses::SesSignature& signature = object.signature;
      json.Key("kind").String("signedValue");
      json.Key("layout").String(ses::SesLayoutName(signature.layout));
      json.Key("version").Integer(signature.version);
      json.Key("signedAt").String(SignedAt(signature));
      json.Key("propertyInfo").String(signature.propertyInfo);
      json.Key("signatureAlgorithm").String(signature.algorithm);
      // The key stands alone because SealJson supplies its value.
      json.Key("seal");
      SealJson(json, signature.seal);
    } else {
      // Unknown bytes have already returned and the two seal kinds are handled above, so what
      // remains is read as PKCS#7. The text form below relies on the same order.
      json.Key("kind").String("pkcs7");
      Pkcs7Json(json, object.pkcs7);
    }
    json.EndObject();
    std::printf("%s\n", json.Text().c_str());
    return true;
  }
  if (object.kind == ses::SesKind::kSeal) {
    std::printf("%s: seal file\n", path.c_str());
    SealText(object.seal, "  ");
  } else if (object.kind == ses::SesKind::kSignature) {
    const ses::SesSignature& signature = object.signature;
    std::printf("%s: signed value, layout %s, version %lld\n", path.c_str(),
                ses::SesLayoutName(signature.layout), static_cast<long long>(signature.version));
    std::printf("  signed at %s, for %s, with %s\n", SignedAt(signature).c_str(),
                signature.propertyInfo.c_str(), signature.algorithm.c_str());
    std::printf("  seal:\n");
    SealText(signature.seal, "    ");
  } else {
    Pkcs7Text(path, object.pkcs7);
  }
  return true;
}

}  // namespace cli
