// PKCS#7 signedData of the GM profile, read with the same DER reader.
#include "ses/ses_model.h"
#include "ses_fields.h"

namespace ses {

namespace {

// AlgorithmIdentifier: SEQUENCE {OID, parameters OPTIONAL}.
bool ReadAlgorithm(SesFields& fields, const char* name, std::string& oid, DerElement& element) {
  if (!fields.Element(der_tag::kSequence, name, element)) return false;
  // Only the first child is read. Parameters after the OID are neither stored nor checked.
  DerReader inner = DerReader::Children(element);
  DerElement id;
  if (!inner.Next(id) || !DerToOid(id, oid)) {
    // The failure is recorded in the caller's fields as well as returned: ReadSignerInfo ignores
    // the return value and relies on its later End() check.
    return fields.Fail(std::string(name) + " is not an algorithm identifier");
  }
  return true;
}

bool ReadAttributes(const DerElement& set, Pkcs7SignerInfo& signer, std::string& reason) {
  // Each attribute is kept in stored order, and the two that have their own fields in signer are
  // copied out as well. One malformed attribute fails the whole signer.
  DerReader items = DerReader::Children(set);
  DerElement item;
  while (items.Next(item)) {
    SesFields fields(item, "attribute");
    Pkcs7Attribute attribute;
    attribute.element = item;
    DerElement oidElement, values;
    fields.Oid("type", attribute.oid, oidElement);
    fields.Element(der_tag::kSet, "values", values);
    if (!fields.End()) {
      reason = fields.reason();
      return false;
    }
    DerReader valueReader = DerReader::Children(values);
    DerElement value;
    while (valueReader.Next(value)) attribute.values.push_back(value);
    if (valueReader.failed()) {
      reason = std::string("attribute values: ") + DerErrorText(valueReader.error());
      return false;
    }
    if (attribute.oid == oid::kMessageDigest) {
      // A digest with no value, several values or another type is refused. A set without the
      // attribute passes, and hasMessageDigest stays false.
      if (attribute.values.size() != 1 || !attribute.values[0].Is(der_tag::kOctetString)) {
        reason = "messageDigest is not one OCTET STRING";
        return false;
      }
      signer.hasMessageDigest = true;
      signer.messageDigest = attribute.values[0].content;
    } else if (attribute.oid == oid::kSigningTime && attribute.values.size() == 1) {
      // Kept as an element with its tag, not decoded here. A signingTime with several values is no
      // error; it just leaves signer.signingTime absent.
      signer.signingTime = attribute.values[0];
    }
    signer.attributes.push_back(attribute);
  }
  // Next() returns false both at the end and on an error, so the loop's end alone does not show
  // that the set was read through.
  if (items.failed()) {
    reason = std::string("signedAttrs: ") + DerErrorText(items.error());
    return false;
  }
  return true;
}

void FindTimestampToken(const DerElement& set, Pkcs7SignerInfo& signer) {
  // Nothing here reports an error. An attribute with another OID or an unexpected shape is passed
  // over, and a read error in the set just ends the search.
  DerReader items = DerReader::Children(set);
  DerElement item;
  while (items.Next(item)) {
    DerReader fields = DerReader::Children(item);
    DerElement type, values, value;
    std::string dotted;
    if (fields.NextIs(der_tag::kOid, type) && DerToOid(type, dotted) &&
        dotted == oid::kTimestampToken && fields.NextIs(der_tag::kSet, values)) {
      DerReader valueReader = DerReader::Children(values);
      if (valueReader.NextIs(der_tag::kSequence, value)) signer.timestampToken = value;
      // The first timestamp attribute with a SET of values settles the search, even when its first
      // value is not a SEQUENCE and no token is stored.
      return;
    }
  }
}

bool ReadSignerInfo(const DerElement& element, Pkcs7SignerInfo& signer, std::string& reason) {
  SesFields fields(element, "signerInfo");
  signer.element = element;
  DerElement sid, signatureElement, unsignedAttrs;
  // The reads follow the stored order of the fields, so they cannot be rearranged. Their results
  // are ignored; the one End() check below stands for all of them.
  fields.Integer("version", signer.version);
  fields.Element(der_tag::kSequence, "issuerAndSerialNumber", sid);
  ReadAlgorithm(fields, "digestAlgorithm", signer.digestAlgorithm, signer.digestAlgorithmElement);
  if (fields.NextIsContext(0)) {
    // Taken whole, tag included, because Pkcs7SignedBytes later needs the exact stored span.
    // Whether it is constructed is checked further down.
    fields.Any("signedAttrs", signer.signedAttrs);
    signer.hasSignedAttrs = true;
  }
  ReadAlgorithm(fields, "signatureAlgorithm", signer.signatureAlgorithm,
                signer.signatureAlgorithmElement);
  fields.Octets("signature", signer.signature, signatureElement);
  fields.OptionalContext(1, unsignedAttrs);
  if (!fields.End()) {
    reason = fields.reason();
    return false;
  }
  SesFields sidFields(sid, "issuerAndSerialNumber");
  // A primitive [1] is skipped without failing, unlike a primitive signedAttrs below, which
  // refuses the signer.
  if (unsignedAttrs.present() && unsignedAttrs.constructed) FindTimestampToken(unsignedAttrs, signer);
  sidFields.Element(der_tag::kSequence, "issuer", signer.issuer);
  sidFields.Element(der_tag::kInteger, "serialNumber", signer.serialNumber);
  if (!sidFields.End()) {
    reason = sidFields.reason();
    return false;
  }
  if (signer.hasSignedAttrs) {
    if (!signer.signedAttrs.constructed) {
      reason = "signedAttrs is not a SET";
      return false;
    }
    return ReadAttributes(signer.signedAttrs, signer, reason);
  }
  return true;
}

bool ReadEncapsulated(const DerElement& element, Pkcs7SignedData& data, std::string& reason) {
  SesFields fields(element, "contentInfo");
  DerElement typeElement, explicitContent;
  fields.Oid("contentType", data.encapsulatedType, typeElement);
  // Without the [0] element hasContent stays false and the signature counts as detached.
  if (fields.OptionalContext(0, explicitContent)) {
    DerReader inner = DerReader::Children(explicitContent);
    DerElement octets;
    // A constructed (BER) OCTET STRING is not DER and is refused.
    if (!inner.NextIs(der_tag::kOctetString, octets) || !inner.AtEnd()) {
      reason = "the encapsulated content is not one OCTET STRING";
      return false;
    }
    // Kept apart from the size of content: an empty OCTET STRING is present content of zero bytes,
    // not a detached signature.
    data.hasContent = true;
    data.content = octets.content;
  }
  if (!fields.End()) {
    reason = fields.reason();
    return false;
  }
  return true;
}

bool ReadSignedData(const DerElement& element, Pkcs7SignedData& data, std::string& reason) {
  SesFields fields(element, "signedData");
  // The outer fields are all read before any set is opened, so the sets below are walked only once
  // the signedData's own layout has held.
  DerElement digestAlgorithms, contentInfo, certificates, crls, signerInfos;
  fields.Integer("version", data.version);
  fields.Element(der_tag::kSet, "digestAlgorithms", digestAlgorithms);
  fields.Element(der_tag::kSequence, "contentInfo", contentInfo);
  bool hasCertificates = fields.OptionalContext(0, certificates);
  // The CRLs are stepped over so that signerInfos comes next; they are not stored.
  fields.OptionalContext(1, crls);
  fields.Element(der_tag::kSet, "signerInfos", signerInfos);
  if (!fields.End()) {
    reason = fields.reason();
    return false;
  }

  // An empty set is accepted and leaves the list empty. The list is not compared with the
  // algorithms the signers name.
  DerReader algorithms = DerReader::Children(digestAlgorithms);
  DerElement algorithm;
  while (algorithms.Next(algorithm)) {
    DerReader inner = DerReader::Children(algorithm);
    DerElement id;
    std::string dotted;
    if (!algorithm.Is(der_tag::kSequence) || !inner.Next(id) || !DerToOid(id, dotted)) {
      reason = "digestAlgorithms holds no algorithm identifier";
      return false;
    }
    data.digestAlgorithms.push_back(dotted);
  }
  if (algorithms.failed()) {
    reason = std::string("digestAlgorithms: ") + DerErrorText(algorithms.error());
    return false;
  }
  if (!ReadEncapsulated(contentInfo, data, reason)) return false;
  if (hasCertificates) {
    if (!certificates.constructed) {
      reason = "certificates is not a SET";
      return false;
    }
    // The [0] tag stands in place of the SET tag, so its children are the certificates themselves.
    // A SET nested inside it would fail the SEQUENCE test below.
    DerReader certs = DerReader::Children(certificates);
    DerElement cert;
    while (certs.Next(cert)) {
      if (!cert.Is(der_tag::kSequence)) {
        reason = "certificates holds something other than certificates";
        return false;
      }
      // The whole element, since a certificate's DER includes its own SEQUENCE header; content
      // would lose it.
      data.certificates.push_back(cert.whole);
    }
    if (certs.failed()) {
      reason = std::string("certificates: ") + DerErrorText(certs.error());
      return false;
    }
  }
  DerReader signers = DerReader::Children(signerInfos);
  DerElement signerElement;
  while (signers.Next(signerElement)) {
    // A fresh object each round, so that flags such as hasSignedAttrs do not carry over from the
    // signer before.
    Pkcs7SignerInfo signer;
    if (!ReadSignerInfo(signerElement, signer, reason)) return false;
    data.signers.push_back(std::move(signer));
  }
  if (signers.failed()) {
    reason = std::string("signerInfos: ") + DerErrorText(signers.error());
    return false;
  }
  if (data.signers.empty()) {
    reason = "signedData has no signerInfo";
    return false;
  }
  return true;
}

}  // namespace

bool ParsePkcs7SignedData(const DerElement& element, Pkcs7SignedData& out, std::string& reason) {
  // Everything is built in a local and moved to out only at the end, so a failure at any step
  // leaves out as it was.
  Pkcs7SignedData data;
  data.element = element;
  SesFields fields(element, "contentInfo");
  DerElement typeElement, explicitContent;
  fields.Oid("contentType", data.contentType, typeElement);
  // The type is judged only if it could be read. Otherwise control falls through to End(), which
  // reports the read failure instead of a wrong type.
  if (fields.ok() && data.contentType != oid::kGmSignedData &&
      data.contentType != oid::kPkcs7SignedData) {
    reason = "content type " + data.contentType + " is not signedData";
    return false;
  }
  DerElement signedData;
  // The header's optional content is required here, so its absence is turned into a failure that
  // End() then reports.
  if (!fields.OptionalContext(0, explicitContent)) fields.Fail("contentInfo lacks its content");
  if (!fields.End()) {
    reason = fields.reason();
    return false;
  }
  DerReader inner = DerReader::Children(explicitContent);
  // AtEnd() is false both when bytes follow the SEQUENCE and when the reader has failed, so either
  // case is refused.
  if (!inner.NextIs(der_tag::kSequence, signedData) || !inner.AtEnd()) {
    reason = "the signedData content is not one SEQUENCE";
    return false;
  }
  if (!ReadSignedData(signedData, data, reason)) return false;
  out = std::move(data);
  return true;
}

std::vector<unsigned char> Pkcs7SignedBytes(const Pkcs7SignedData& data,
                                            const Pkcs7SignerInfo& signer) {
  // For a detached signature without signed attributes this gives an empty vector; the signed
  // bytes then lie outside this structure.
  if (!signer.hasSignedAttrs) return data.content.ToVector();
  std::vector<unsigned char> bytes = signer.signedAttrs.whole.ToVector();
  // Only the copy is changed, not the parsed buffer. Both tags take one byte, so the length octets
  // after them still hold: A0 then length L becomes 31 then the same L.
  if (!bytes.empty()) bytes[0] = 0x31;
  return bytes;
}

}  // namespace ses
