// SES_Signature in both layouts.
#include "ses/ses_model.h"
#include "ses_fields.h"

namespace ses {

namespace {

// timeInfo is ASCII text in a BIT STRING (2014) or a GeneralizedTime (2020);
// either tag is read for what it is.
void ReadTimeInfo(SesFields& fields, SesSignature& signature) {
  if (fields.NextIs(der_tag::kBitString)) {
    Bytes bits;
    fields.BitString("timeInfo", bits, signature.timeInfoElement);
    signature.timeInfo = bits.ToString();
  } else {
    fields.Time("timeInfo", signature.timeInfo, signature.timeInfoElement);
  }
}

// Needs signature.layout to be set already, since it decides which fields follow propertyInfo. The
// nested extension list and seal are parsed only after End has accepted the outer fields.
bool ReadToSign(const DerElement& element, SesSignature& signature, std::string& reason) {
  SesFields fields(element, "toSign");
  DerElement eseal;
  fields.Integer("version", signature.version);
  fields.Element(der_tag::kSequence, "eseal", eseal);
  ReadTimeInfo(fields, signature);
  fields.BitString("dataHash", signature.dataHash, signature.dataHashElement);
  fields.Text("propertyInfo", signature.propertyInfo);
  DerElement extDatas;
  // The 2014 layout keeps the certificate and algorithm inside toSign; for 2020 ParseSesSignature
  // has already read them outside it.
  if (signature.layout == SesLayout::k2014) {
    fields.Octets("cert", signature.signerCertificate, signature.certElement);
    fields.Oid("signatureAlgorithm", signature.algorithm, signature.algorithmElement);
    if (fields.NextIs(der_tag::kSequence)) {
      fields.Any("extDatas", extDatas);
      signature.hasExtDatas = true;
    }
  } else if (fields.OptionalContext(0, extDatas)) {
    // [0] EXPLICIT: the list is the one element inside.
    DerReader inner = DerReader::Children(extDatas);
    // The wrapper is replaced by its single child, so both layouts hand ReadExtDatas a plain
    // SEQUENCE.
    if (!inner.Next(extDatas) || !inner.AtEnd()) fields.Fail("toSign.extDatas is malformed");
    signature.hasExtDatas = true;
  }
  if (!fields.End()) {
    reason = fields.reason();
    return false;
  }
  if (signature.hasExtDatas && !ReadExtDatas(extDatas, signature.extDatas, reason)) return false;
  std::string sealReason;
  if (!ParseSesSeal(eseal, signature.seal, sealReason)) {
    reason = "the signed seal: " + sealReason;
    return false;
  }
  return true;
}

}  // namespace

// Fills a local and moves it to `out` only when everything has parsed, so a failure leaves `out`
// unchanged.
bool ParseSesSignature(const DerElement& element, SesSignature& out, std::string& reason) {
  SesSignature signature;
  signature.element = element;
  SesFields fields(element, "signature");
  fields.Element(der_tag::kSequence, "toSign", signature.toSign);
  // The element after toSign tells the layouts apart: a BIT STRING is the 2014 signature itself,
  // while 2020 puts the certificate first. If toSign failed to read, the 2020 branch is entered,
  // but its reads do nothing and End reports the failure.
  if (fields.NextIs(der_tag::kBitString)) {
    signature.layout = SesLayout::k2014;
    fields.BitString("signature", signature.signature, signature.signatureElement);
  } else {
    signature.layout = SesLayout::k2020;
    fields.Octets("cert", signature.signerCertificate, signature.certElement);
    fields.Oid("signatureAlgID", signature.algorithm, signature.algorithmElement);
    fields.BitString("signature", signature.signature, signature.signatureElement);
    fields.OptionalContext(0, signature.timestamp);
  }
  if (!fields.End()) {
    reason = fields.reason();
    return false;
  }
  if (!ReadToSign(signature.toSign, signature, reason)) return false;
  out = std::move(signature);
  return true;
}

}  // namespace ses
