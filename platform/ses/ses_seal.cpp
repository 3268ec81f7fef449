// SES_Seal in both layouts, and the seal info they share.
#include "ses/ses_model.h"
#include "ses_fields.h"

namespace ses {

namespace {

// The reads are not tested one by one: End() is the single check for the whole header, and its
// reason names what went wrong. Only then is the ID compared, and it must be exactly "ES".
bool ReadHeader(const DerElement& element, SesHeader& header, std::string& reason) {
  SesFields fields(element, "header");
  header.element = element;
  fields.Text("ID", header.id);
  fields.Integer("version", header.version);
  fields.Text("Vid", header.vid);
  if (!fields.End()) {
    reason = fields.reason();
    return false;
  }
  if (header.id != "ES") {
    reason = "header ID is not \"ES\"";
    return false;
  }
  return true;
}

// Sorts the entries by tag: an OCTET STRING is kept as a certificate, a SEQUENCE of type and value
// as a digest. One list may mix both, and each kind keeps its order.
bool ReadCertList(const DerElement& list, SesProperty& property, std::string& reason) {
  DerReader items = DerReader::Children(list);
  DerElement item;
  while (items.Next(item)) {
    if (item.Is(der_tag::kOctetString)) {
      property.certificates.push_back(item.content);
      continue;
    }
    SesFields fields(item, "certDigest");
    SesCertDigest digest;
    DerElement value;
    fields.Text("type", digest.type);
    fields.Octets("value", digest.value, value);
    // Real seals also list other values here (an IA5String "1"); they tie no
    // certificate to the seal, so they are passed over rather than refused.
    if (!item.Is(der_tag::kSequence) || !fields.End()) continue;
    // Reached only when both fields were read and nothing followed them, so a half-read digest
    // never gets into the property.
    property.certDigests.push_back(digest);
  }
  // Next() returns false at the end of the list and also on malformed DER; failed() tells the two
  // apart, so a damaged list is not taken for a short one.
  if (items.failed()) {
    reason = std::string("certList: ") + DerErrorText(items.error());
    return false;
  }
  return true;
}

// The certList is only captured as an element on the way through. Its entries are read last, once
// the surrounding fields have proved complete.
bool ReadProperty(const DerElement& element, SesProperty& property, std::string& reason) {
  SesFields fields(element, "property");
  property.element = element;
  fields.Integer("type", property.type);
  fields.Text("name", property.name);
  // The 2020 form puts certListType between name and certList.
  if (fields.NextIs(der_tag::kInteger)) fields.Integer("certListType", property.certListType);
  DerElement certList;
  fields.Element(der_tag::kSequence, "certList", certList);
  fields.Time("createDate", property.createDateText, property.createDate);
  fields.Time("validStart", property.validStartText, property.validStart);
  fields.Time("validEnd", property.validEndText, property.validEnd);
  if (!fields.End()) {
    reason = fields.reason();
    return false;
  }
  return ReadCertList(certList, property, reason);
}

bool ReadPicture(const DerElement& element, SesPicture& picture, std::string& reason) {
  SesFields fields(element, "picture");
  picture.element = element;
  // Octets also hands back the element. It is dropped here, unlike that of the maker's
  // certificate, which MakerSignedBytes needs again.
  DerElement data;
  fields.Text("type", picture.type);
  fields.Octets("data", picture.data, data);
  fields.Integer("width", picture.widthMm);
  fields.Integer("height", picture.heightMm);
  if (!fields.End()) {
    reason = fields.reason();
    return false;
  }
  return true;
}

// Works in two passes: the outer fields are split into elements and checked first, then each
// element is read by its own function. The first failure stops the chain, so the reason is that of
// the earliest bad part.
bool ReadSealInfo(const DerElement& element, SesSeal& seal, std::string& reason) {
  SesFields fields(element, "sealInfo");
  seal.sealInfo = element;
  DerElement header, property, picture, extDatas;
  fields.Element(der_tag::kSequence, "header", header);
  fields.Text("esID", seal.esID);
  fields.Element(der_tag::kSequence, "property", property);
  fields.Element(der_tag::kSequence, "picture", picture);
  // extDatas is optional and last. The flag records that it was present, which an empty extDatas
  // would not show otherwise.
  if (fields.NextIs(der_tag::kSequence)) {
    fields.Any("extDatas", extDatas);
    seal.hasExtDatas = true;
  }
  if (!fields.End()) {
    reason = fields.reason();
    return false;
  }
  if (!ReadHeader(header, seal.header, reason) || !ReadProperty(property, seal.property, reason) ||
      !ReadPicture(picture, seal.picture, reason)) {
    return false;
  }
  return !seal.hasExtDatas || ReadExtDatas(extDatas, seal.extDatas, reason);
}

// Fills the same maker fields as the 2020 branch of ParseSesSeal, so later code can use them
// without asking for the layout. The certificate and algorithm elements are kept because the maker
// signed them too.
bool ReadSignInfo2014(const DerElement& element, SesSeal& seal, std::string& reason) {
  SesFields fields(element, "signInfo");
  seal.signInfo = element;
  fields.Octets("cert", seal.makerCertificate, seal.makerCertElement);
  fields.Oid("signatureAlgorithm", seal.makerAlgorithm, seal.makerAlgorithmElement);
  fields.BitString("signData", seal.makerSignature, seal.makerSignatureElement);
  if (!fields.End()) {
    reason = fields.reason();
    return false;
  }
  return true;
}

}  // namespace

const char* SesLayoutName(SesLayout layout) { return layout == SesLayout::k2014 ? "2014" : "2020"; }

// Tells the layouts apart by the tag after sealInfo: a SEQUENCE is the 2014 signInfo, while in the
// 2020 form the maker's certificate follows directly as an OCTET STRING. The seal is built in a
// local object, so out is left alone on failure.
bool ParseSesSeal(const DerElement& element, SesSeal& out, std::string& reason) {
  SesSeal seal;
  seal.element = element;
  SesFields fields(element, "seal");
  DerElement sealInfo;
  if (!fields.Element(der_tag::kSequence, "sealInfo", sealInfo)) {
    reason = fields.reason();
    return false;
  }
  if (fields.NextIs(der_tag::kSequence)) {
    seal.layout = SesLayout::k2014;
    DerElement signInfo;
    fields.Any("signInfo", signInfo);
    if (!fields.End()) {
      reason = fields.reason();
      return false;
    }
    if (!ReadSignInfo2014(signInfo, seal, reason)) return false;
  } else {
    seal.layout = SesLayout::k2020;
    fields.Octets("cert", seal.makerCertificate, seal.makerCertElement);
    fields.Oid("signAlgID", seal.makerAlgorithm, seal.makerAlgorithmElement);
    fields.BitString("signedValue", seal.makerSignature, seal.makerSignatureElement);
    fields.OptionalContext(0, seal.timestamp);
    if (!fields.End()) {
      reason = fields.reason();
      return false;
    }
  }
  if (!ReadSealInfo(sealInfo, seal, reason)) return false;
  out = std::move(seal);
  return true;
}

// Uses the encodings as they were read, since the signature holds only over those exact bytes. In
// the 2020 layout that is sealInfo alone; in the 2014 layout it is a new SEQUENCE around sealInfo,
// cert and signatureAlgorithm, in that order.
std::vector<unsigned char> MakerSignedBytes(const SesSeal& seal) {
  if (seal.layout == SesLayout::k2020) return seal.sealInfo.whole.ToVector();
  return DerWrapSequence(
      {seal.sealInfo.whole, seal.makerCertElement.whole, seal.makerAlgorithmElement.whole});
}

}  // namespace ses
