/*
 * Builds synthetic DER for seals, signed values and PKCS#7 containers from spec structs. The
 * builders nest: SealInfo goes into Seal, Seal into ToSign, and ToSign into Signature, while Pkcs7
 * stands apart and uses SignedAttrs. The layout2014 flag switches field order and time types
 * between the two layouts. Signature bytes are fixed or copied from the spec and never computed.
 */
#include "test_seals.h"

namespace dertest {

namespace {

// UTCTime has a two-digit year, so the century is cut off: "20200422021807Z" becomes
// "200422021807Z".
Der Time(bool utc, const std::string& generalized) {
  return utc ? Utc(generalized.substr(2)) : Gen(generalized);
}

Der ExtList(ExtDatas kind) {
  if (kind == ExtDatas::kEmpty) return Seq({});
  return Seq({Seq({Oid("1.2.3.4"), Bool(true), Octets("first")}),
              Seq({Oid("1.2.3.5"), Octets("second")})});
}

}  // namespace

// This is no X.509 certificate, just a sequence around a marker string, so it serves structure
// tests and not key extraction.
Der Certificate(const std::string& marker) { return Seq({Utf8(marker)}); }

Der SealInfo(const SealSpec& spec) {
  bool utc = spec.layout2014;
  std::vector<Der> property = {Int(1), Utf8(spec.name)};
  if (!spec.layout2014) property.push_back(Int(1));
  property.push_back(Seq({Octets(Certificate("LIST-CERT"))}));
  property.push_back(Time(utc, "20200422021807Z"));
  property.push_back(Time(utc, "20200422021807Z"));
  property.push_back(Time(utc, "20220422021807Z"));
  std::vector<Der> info = {
      Seq({Ia5("ES"), Int(spec.version), Ia5("VID")}),
      Ia5(spec.esID),
      Seq(property),
      Seq({Ia5(spec.pictureType), Octets(spec.pictureData), Int(spec.widthMm), Int(spec.heightMm)}),
  };
  // kAbsent leaves the field out altogether, whereas kEmpty still writes a sequence with nothing
  // in it.
  if (spec.extDatas != ExtDatas::kAbsent) info.push_back(ExtList(spec.extDatas));
  return Seq(info);
}

Der Seal(const SealSpec& spec) {
  Der cert = Octets(Certificate(spec.makerCert));
  Der alg = Oid("1.2.156.10197.1.501");
  Der value = Bits(std::string(64, '\x44'));
  // The 2014 layout groups certificate, algorithm and signature in a nested sequence; the other
  // puts them directly beside the seal info and may add a timestamp. In the 2014 layout
  // spec.timestamp has no effect.
  if (spec.layout2014) return Seq({SealInfo(spec), Seq({cert, alg, value})});
  std::vector<Der> fields = {SealInfo(spec), cert, alg, value};
  if (spec.timestamp) fields.push_back(Ctx(0, {Octets("TIMESTAMP")}));
  return Seq(fields);
}

Der ToSign(const SignatureSpec& spec) {
  std::vector<Der> fields = {Int(spec.version), Seal(spec.seal)};
  if (spec.layout2014) {
    fields.push_back(Bits("2020-10-12 11:14:03"));
  } else {
    fields.push_back(Gen("20201012111403Z"));
  }
  fields.push_back(Bits(spec.dataHash));
  fields.push_back(Ia5("/Doc_0/Signs/Sign_0/Signature.xml"));
  // In the 2014 layout the signer's certificate and algorithm sit inside the signed part;
  // otherwise Signature places them after it. The extDatas flag counts only in the second case.
  if (spec.layout2014) {
    fields.push_back(Octets(Certificate(spec.signerCert)));
    fields.push_back(Oid("1.2.156.10197.1.501"));
  } else if (spec.extDatas) {
    fields.push_back(Ctx(0, {ExtList(ExtDatas::kFilled)}));
  }
  return Seq(fields);
}

Der Signature(const SignatureSpec& spec) {
  Der sig = Bits(spec.signature);
  if (spec.layout2014) return Seq({ToSign(spec), sig});
  std::vector<Der> fields = {ToSign(spec), Octets(Certificate(spec.signerCert)),
                             Oid("1.2.156.10197.1.501"), sig};
  if (spec.timestamp) fields.push_back(Ctx(0, {Octets("TIMESTAMP")}));
  return Seq(fields);
}

Der SignedAttrs(const Pkcs7Spec& spec) {
  return Set({Seq({Oid("1.2.840.113549.1.9.3"), Set({Oid("1.2.156.10197.6.1.4.2.1")})}),
              Seq({Oid("1.2.840.113549.1.9.5"), Set({Utc("201012111403Z")})}),
              Seq({Oid("1.2.840.113549.1.9.4"), Set({Octets(spec.digest)})})});
}

Der Pkcs7(const Pkcs7Spec& spec) {
  Der sm3 = Seq({Oid("1.2.156.10197.1.401")});
  std::vector<Der> inner = {Oid("1.2.156.10197.6.1.4.2.1")};
  if (spec.content) inner.push_back(Ctx(0, {Octets(spec.contentBytes)}));
  std::vector<Der> signer = {
      Int(1), Seq({Seq({Set({Seq({Oid("2.5.4.3"), Utf8("CA")})})}), Int(0x1234)}), sm3};
  if (spec.signedAttrs) {
    Der attrs = SignedAttrs(spec);
    // Inside a signer info the attributes carry the implicit [0] tag in place of the SET tag. Only
    // the first byte differs, so length and contents stay valid, and SignedAttrs on its own still
    // gives the SET form.
    attrs[0] = 0xA0;
    signer.push_back(attrs);
  }
  signer.push_back(Seq({Oid("1.2.156.10197.1.301.1")}));
  signer.push_back(Octets(spec.signature));
  Der signedData = Seq({Int(1), Set({sm3}), Seq(inner),
                        Ctx(0, {Certificate("SIGNER"), Certificate("CA")}), Set({Seq(signer)})});
  return Seq({Oid("1.2.156.10197.6.1.4.2.2"), Ctx(0, {signedData})});
}

}  // namespace dertest
