/*
 * Parses a signed value once and sends it down one of two paths by its kind, an SES signature or
 * PKCS#7 signedData; a lone seal or unknown bytes end with a reason only. Both paths fill the
 * caller's report and gather in the outcome what the later trust check needs. A check that cannot
 * be made leaves its report field as it was and records why, so "failed" stays apart from "could
 * not be checked". The seal check is shared with OFD_CheckSeal, which runs it on a report of its
 * own.
 */
#include "sign/sign_signedvalue.h"

#include <cstring>

#include "platform/ca_picturekind.h"
#include "ses/ses_model.h"
#include "sign/sign_certificate.h"
#include "sign/sign_digest.h"
#include "sign/sign_time.h"
#include "sign/sign_xml.h"

namespace {

// The plain SM2 identifier is accepted beside SM2 with SM3. Both lead to the same VerifySm2 call,
// so which one is stored changes nothing in how the signature is checked.
bool IsSm2Algorithm(const std::string& oid) {
  return oid == ses::oid::kSm2WithSm3 || oid == ses::oid::kSm2;
}

void FillSigner(const SIGN_Certificate& cert, OFD_CertificateFacts& facts) {
  facts.present = true;
  facts.subject = cert.Subject();
  facts.issuer = cert.Issuer();
  facts.serial = cert.Serial();
  facts.notBefore = cert.NotBefore();
  facts.notAfter = cert.NotAfter();
}

// Sizes are compared first, so memcmp stays inside both buffers. An empty computed digest fails
// even against an empty stored value, so a digest that could not be made does not pass. The result
// is kPassed or kFailed, not kAbsent: a caller that has nothing to compare must not call this.
OFD_Check Compare(ses::Bytes stored, const std::vector<unsigned char>& computed) {
  const bool same = stored.size == computed.size() && !computed.empty() &&
                    std::memcmp(stored.data, computed.data(), computed.size()) == 0;
  return same ? OFD_Check::kPassed : OFD_Check::kFailed;
}

void SetSignedAt(const std::string& text, bool utcTime, OFD_SignatureReport& report,
                 SIGN_SignedValueOutcome& outcome) {
  SIGN_Time time;
  // Text that cannot be parsed leaves signedAt as it was and signedAtKnown false; it is not
  // counted as a failed check.
  if (!SIGN_ParseTime(text, utcTime, time)) return;
  report.signedAt = time.iso;
  outcome.signedAtKnown = true;
}

void Unverifiable(SIGN_SignedValueOutcome& outcome, const std::string& reason) {
  // The first reason is kept and later ones are dropped, so the order of the checks decides what
  // is told. In CheckSes the seal comes before the signer: an unreadable maker's certificate hides
  // a missing signer's certificate.
  if (outcome.unverifiable.empty()) outcome.unverifiable = reason;
}

// The seal's facts and its maker's signature.
void CheckSeal(const ses::SesSeal& seal, OFD_SignatureReport& report,
               SIGN_SignedValueOutcome& outcome) {
  OFD_SealFacts& facts = report.seal;
  facts.present = true;
  facts.name = seal.property.name;
  facts.esID = seal.esID;
  facts.pictureType =
      CA_PictureKindName(CA_SniffPictureKind(seal.picture.data.data, seal.picture.data.size));
  facts.widthMm = seal.picture.widthMm;
  facts.heightMm = seal.picture.heightMm;
  // The bounded text is for the report and messages; the algorithm test below uses the stored
  // value.
  facts.makerAlgorithm = SIGN_Bounded(seal.makerAlgorithm);
  if (seal.makerSignature.empty()) return;
  std::unique_ptr<SIGN_Certificate> maker = SIGN_Certificate::Parse(seal.makerCertificate);
  if (!maker) {
    Unverifiable(outcome, "no certificate: the seal maker's certificate cannot be read");
    return;
  }
  // Set before the algorithm test, so the maker is named even when its signature cannot be
  // checked.
  facts.maker = maker->Subject();
  if (!IsSm2Algorithm(seal.makerAlgorithm) || !maker->HasSm2Key()) {
    Unverifiable(outcome, "unsupported algorithm: seal maker's \"" + facts.makerAlgorithm + "\"");
    return;
  }
  const std::vector<unsigned char> signedBytes = ses::MakerSignedBytes(seal);
  facts.makerSignature = maker->VerifySm2(signedBytes.data(), signedBytes.size(), seal.makerSignature)
                             ? OFD_Check::kPassed
                             : OFD_Check::kFailed;
}

// The seal names the certificates that may sign with it, as certificates
// or as their digests. The 2020 layout keeps the signer's certificate
// outside what is signed, so this is what ties it to the signature there. A list
// that holds neither (or digests of an unknown kind only) ties nothing.
bool SignerListed(const ses::SesProperty& property, ses::Bytes signer) {
  for (const ses::Bytes& cert : property.certificates) {
    // A listed certificate matches as a whole, byte for byte, not by its subject or serial.
    if (cert == signer) return true;
  }
  // Tells a list whose digests were computed and did not match from one whose digests could not be
  // computed; the final return needs the difference.
  bool anyKnown = false;
  for (const ses::SesCertDigest& entry : property.certDigests) {
    const SIGN_DigestKind kind = SIGN_DigestKindOf(entry.type);
    std::vector<unsigned char> digest;
    // An entry of these kinds, or one whose digest cannot be made, is passed over without setting
    // anyKnown, so it counts neither for nor against the signer.
    if (kind == SIGN_DigestKind::kUnknown || kind == SIGN_DigestKind::kSm3WithZ ||
        !SIGN_Digest(kind, nullptr, 0, signer.data, signer.size, digest)) {
      continue;
    }
    anyKnown = true;
    if (Compare(entry.value, digest) == OFD_Check::kPassed) return true;
  }
  // Reached when nothing matched. No certificates and one digest of unknown kind gives true, as
  // nothing is tied; one SM3 digest of another certificate sets anyKnown and gives false, and so
  // does one other certificate.
  return property.certificates.empty() && !anyKnown;
}

// Real copies, because the trust inputs leave with the outcome while the parsed object ends with
// SIGN_CheckSignedValue.
std::vector<std::vector<unsigned char>> Copies(const std::vector<ses::Bytes>& blocks) {
  std::vector<std::vector<unsigned char>> out;
  for (const ses::Bytes& block : blocks) out.push_back(block.ToVector());
  return out;
}

// The token inside the 2020 layout's [0] timeStamp: a BIT STRING or OCTET
// STRING around it, or the token itself.
std::vector<unsigned char> TimestampToken(const ses::DerElement& field) {
  // An empty result means no timestamp to the trust check, so a field that is absent or of another
  // shape is treated alike.
  if (!field.present() || !field.constructed) return {};
  ses::DerReader reader = ses::DerReader::Children(field);
  ses::DerElement inner;
  ses::Bytes bytes;
  if (!reader.Next(inner)) return {};
  if (inner.Is(ses::der_tag::kBitString) && ses::DerToBitString(inner, bytes)) return bytes.ToVector();
  if (inner.Is(ses::der_tag::kOctetString) && ses::DerToOctets(inner, bytes)) return bytes.ToVector();
  // The whole element is taken, header included, since the token's parser starts at its outer
  // SEQUENCE.
  if (inner.Is(ses::der_tag::kSequence)) return inner.whole.ToVector();
  return {};
}

void CollectSesTrust(const ses::SesSignature& sig, SIGN_TrustInputs& trust) {
  const ses::SesSeal& seal = sig.seal;
  trust.signer = sig.signerCertificate.ToVector();
  trust.hasSeal = true;
  trust.maker = seal.makerCertificate.ToVector();
  trust.sealCertificates = Copies(seal.property.certificates);
  trust.sealValidStart = seal.property.validStartText;
  trust.sealValidEnd = seal.property.validEndText;
  // One flag serves both ends of the period, and the tag of the end time sets it.
  trust.sealTimesUtc = seal.property.validEnd.Is(ses::der_tag::kUtcTime);
  trust.timestamp = TimestampToken(sig.timestamp);
  // Two forms, the signature's bytes and its encoded element with the header; a timestamp over
  // either one is accepted.
  trust.stamped = {sig.signature.ToVector(), sig.signatureElement.whole.ToVector()};
}

void CheckSes(const ses::SesSignature& sig, const std::vector<unsigned char>& signatureXml,
              const std::vector<unsigned char>* sealFile, OFD_SignatureReport& report,
              SIGN_SignedValueOutcome& outcome) {
  // Comes first so that the trust inputs are complete even when a return below ends the checks
  // early.
  CollectSesTrust(sig, outcome.trust);
  report.format = sig.layout == ses::SesLayout::k2014 ? "SES-2014" : "SES-2020";
  report.signatureAlgorithm = SIGN_Bounded(sig.algorithm);
  report.dataHash = Compare(sig.dataHash, SIGN_Sm3(signatureXml.data(), signatureXml.size()));
  SetSignedAt(sig.timeInfo, sig.timeInfoElement.Is(ses::der_tag::kUtcTime), report, outcome);
  CheckSeal(sig.seal, report, outcome);
  // Compares the encoded seal byte for byte with the package's file; without a file there is
  // nothing to compare and the flag stays false.
  if (sealFile && !(ses::Bytes{sealFile->data(), sealFile->size()} == sig.seal.element.whole)) {
    outcome.sealFileDiffers = true;
  }
  outcome.signer = SIGN_Certificate::Parse(sig.signerCertificate);
  if (!outcome.signer) {
    Unverifiable(outcome, "no certificate: the signer's certificate is missing or unreadable");
    return;
  }
  // Filled before the algorithm test, so the report names the signer of a signature that cannot be
  // verified.
  FillSigner(*outcome.signer, report.signer);
  if (!SignerListed(sig.seal.property, sig.signerCertificate)) {
    // The 2014 layout signs the signer's certificate with the rest, so a
    // certificate the seal does not list is a matter of policy, not of
    // integrity: it is told, not held against the signature.
    if (sig.layout == ses::SesLayout::k2020) {
      outcome.signerNotListed = true;
    } else {
      report.warnings.push_back("the signer's certificate is not one the seal lists");
    }
  }
  if (!IsSm2Algorithm(sig.algorithm) || !outcome.signer->HasSm2Key()) {
    Unverifiable(outcome, "unsupported algorithm: signature \"" + report.signatureAlgorithm + "\"");
    return;
  }
  // The signature is over the signed part exactly as it was encoded, header included, so the
  // stored bytes are used and nothing is encoded again.
  report.signature = outcome.signer->VerifySm2(sig.toSign.whole.data, sig.toSign.whole.size,
                                               sig.signature)
                         ? OFD_Check::kPassed
                         : OFD_Check::kFailed;
}

void CheckPkcs7(const ses::Pkcs7SignedData& data, const std::vector<unsigned char>& signatureXml,
                OFD_SignatureReport& report, SIGN_SignedValueOutcome& outcome) {
  report.format = "PKCS7";
  if (data.signers.empty()) {
    Unverifiable(outcome, "unknown format: signedData without a signer");
    return;
  }
  const ses::Pkcs7SignerInfo& signer = data.signers.front();
  report.signatureAlgorithm = SIGN_Bounded(signer.signatureAlgorithm);
  if (signer.signingTime.present()) {
    std::string text;
    if (ses::DerToTimeText(signer.signingTime, text)) {
      SetSignedAt(text, signer.signingTime.Is(ses::der_tag::kUtcTime), report, outcome);
    }
  }
  const std::vector<unsigned char> digest = SIGN_Sm3(signatureXml.data(), signatureXml.size());
  // With signed attributes the signature covers those, and their messageDigest stands for
  // Signature.xml. Without them the content itself must be the digest of Signature.xml.
  if (signer.hasSignedAttrs) {
    if (signer.hasMessageDigest) report.dataHash = Compare(signer.messageDigest, digest);
  } else if (data.hasContent) {
    report.dataHash = Compare(data.content, digest);
  }
  // Still kAbsent means neither branch above had a digest to compare. The checks go on, so the
  // signer and its certificate are reported all the same.
  if (report.dataHash == OFD_Check::kAbsent) {
    Unverifiable(outcome, "unknown format: no digest of Signature.xml in the signedData");
  }
  if (!data.certificates.empty()) {
    // The signer's certificate is the one its issuer and serial name; the
    // others build its chain. Values that name none use their first.
    const ses::Bytes* chosen = &data.certificates.front();
    for (const ses::Bytes& cert : data.certificates) {
      std::unique_ptr<SIGN_Certificate> candidate = SIGN_Certificate::Parse(cert);
      // Both issuer and serial must match, as a serial is unique only within its issuer.
      if (candidate && candidate->IsIssuerAndSerial(signer.issuer.whole, signer.serialNumber.whole)) {
        chosen = &cert;
        break;
      }
    }
    outcome.signer = SIGN_Certificate::Parse(*chosen);
    // The raw bytes are kept even when the certificate did not parse, so the trust check can
    // report it as unreadable.
    outcome.trust.signer = chosen->ToVector();
    outcome.trust.valueCertificates = Copies(data.certificates);
  }
  outcome.trust.timestamp = signer.timestampToken.whole.ToVector();
  outcome.trust.stamped = {signer.signature.ToVector()};
  // Covers both an empty certificate list and a chosen certificate that did not parse.
  if (!outcome.signer) {
    Unverifiable(outcome, "no certificate: the signedData carries no readable certificate");
    return;
  }
  FillSigner(*outcome.signer, report.signer);
  if (SIGN_DigestKindOf(signer.digestAlgorithm) != SIGN_DigestKind::kSm3 ||
      !IsSm2Algorithm(signer.signatureAlgorithm) || !outcome.signer->HasSm2Key()) {
    Unverifiable(outcome, "unsupported algorithm: \"" + SIGN_Bounded(signer.digestAlgorithm) +
                              "\" with \"" + report.signatureAlgorithm + "\"");
    return;
  }
  // Nothing was signed that could be checked here; the missing digest has already been recorded as
  // the reason.
  if (!signer.hasSignedAttrs && !data.hasContent) return;
  const std::vector<unsigned char> signedBytes = ses::Pkcs7SignedBytes(data, signer);
  report.signature = outcome.signer->VerifySm2(signedBytes.data(), signedBytes.size(),
                                               signer.signature)
                         ? OFD_Check::kPassed
                         : OFD_Check::kFailed;
}

}  // namespace

bool OFD_ReadCertificate(const unsigned char* der, std::size_t size, OFD_CertificateFacts& facts) {
  std::unique_ptr<SIGN_Certificate> cert = SIGN_Certificate::Parse(ses::Bytes{der, size});
  // On false the caller's facts are untouched.
  if (!cert) return false;
  FillSigner(*cert, facts);
  return true;
}

bool OFD_CheckSeal(const unsigned char* data, std::size_t size, OFD_SealFacts& facts,
                   std::string& reason) {
  const ses::SesObject object = ses::ParseSesObject(ses::Bytes{data, size});
  const ses::SesSeal* seal = object.AnySeal();
  if (!seal) {
    reason = object.kind == ses::SesKind::kUnknown ? "unknown format: " + object.reason
                                                   : "unknown format: no seal";
    return false;
  }
  // CheckSeal writes to a full report and outcome, so both are made here and only the seal's part
  // is handed back.
  OFD_SignatureReport report;
  SIGN_SignedValueOutcome outcome;
  CheckSeal(*seal, report, outcome);
  facts = report.seal;
  // True means a seal was found, not that its maker's signature holds. An unreadable maker's
  // certificate gives true with a reason here; a signature that was checked and does not verify
  // gives true, an empty reason and kFailed in the facts.
  reason = outcome.unverifiable;
  return true;
}

SIGN_SignedValueOutcome SIGN_CheckSignedValue(ses::Bytes value,
                                              const std::vector<unsigned char>& signatureXml,
                                              const std::vector<unsigned char>* sealFile,
                                              OFD_SignatureReport& report) {
  // The report should come in fresh: CheckPkcs7 reads a dataHash of kAbsent as "no digest found",
  // so a value left from another signature would hide that.
  SIGN_SignedValueOutcome outcome;
  const ses::SesObject object = ses::ParseSesObject(value);
  switch (object.kind) {
    case ses::SesKind::kSignature:
      CheckSes(object.signature, signatureXml, sealFile, report, outcome);
      break;
    case ses::SesKind::kPkcs7:
      CheckPkcs7(object.pkcs7, signatureXml, report, outcome);
      break;
    case ses::SesKind::kSeal:
      report.format = "unknown";
      outcome.unverifiable = "unknown format: a seal file, not a signed value";
      break;
    case ses::SesKind::kUnknown:
      report.format = "unknown";
      outcome.unverifiable = "unknown format: " + object.reason;
      break;
  }
  return outcome;
}
