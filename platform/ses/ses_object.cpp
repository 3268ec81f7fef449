// Telling seals, signed values and PKCS#7 apart by their structure alone.
#include "ses/ses_model.h"

namespace ses {

const char* SesKindName(SesKind kind) {
  switch (kind) {
    case SesKind::kSeal: return "seal";
    case SesKind::kSignature: return "signature";
    case SesKind::kPkcs7: return "PKCS7";
    case SesKind::kUnknown: break;
  }
  return "unknown";
}

const SesSeal* SesObject::AnySeal() const {
  if (kind == SesKind::kSeal) return &seal;
  if (kind == SesKind::kSignature) return &signature.seal;
  return nullptr;
}

namespace {

enum class Shape { kSeal, kSignature, kPkcs7, kOther };

// The first field decides: a seal opens with its seal info, whose header
// opens with "ES"; a signed value with toSign, which opens with its
// version; a ContentInfo with its content type.
Shape ShapeOf(const DerElement& top) {
  DerReader fields = DerReader::Children(top);
  DerElement first;
  if (!fields.Next(first)) return Shape::kOther;
  if (first.Is(der_tag::kOid)) return Shape::kPkcs7;
  if (!first.Is(der_tag::kSequence)) return Shape::kOther;
  DerReader inner = DerReader::Children(first);
  DerElement lead;
  if (!inner.Next(lead)) return Shape::kOther;
  if (lead.Is(der_tag::kSequence)) return Shape::kSeal;
  if (lead.Is(der_tag::kInteger)) return Shape::kSignature;
  return Shape::kOther;
}

}  // namespace

SesObject ParseSesObject(Bytes buffer) {
  SesObject object;
  DerElement top;
  DerError error = DerError::kNone;
  if (!DerReadSingle(buffer, top, error)) {
    object.reason = std::string("not DER: ") + DerErrorText(error);
    return object;
  }
  if (!top.Is(der_tag::kSequence)) {
    object.reason = "not a SEQUENCE";
    return object;
  }
  switch (ShapeOf(top)) {
    case Shape::kSeal:
      if (ParseSesSeal(top, object.seal, object.reason)) object.kind = SesKind::kSeal;
      break;
    case Shape::kSignature:
      if (ParseSesSignature(top, object.signature, object.reason)) {
        object.kind = SesKind::kSignature;
      }
      break;
    case Shape::kPkcs7:
      if (ParsePkcs7SignedData(top, object.pkcs7, object.reason)) object.kind = SesKind::kPkcs7;
      break;
    case Shape::kOther: object.reason = "neither a seal, a signed value nor signedData"; break;
  }
  if (object.kind != SesKind::kUnknown) object.reason.clear();
  return object;
}

}  // namespace ses
