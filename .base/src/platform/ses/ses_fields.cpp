/*
 * Reads the fields of one DER structure in order and keeps the first failure as text. The typed
 * reads all go through Any, which takes one element from the reader and does nothing once a
 * failure is recorded. A caller can therefore issue a row of reads unchecked and test End once,
 * which also rejects leftover fields. ReadExtDatas works this way on each entry of its list.
 */
#include "ses_fields.h"

namespace ses {

SesFields::SesFields(const DerElement& parent, const char* what)
    : reader_(DerReader::Children(parent)), what_(what) {
  // An absent or primitive parent fails at once, so it cannot pass for a structure with no fields.
  if (!parent.present() || !parent.constructed) Fail(std::string(what) + " is not a structure");
}

// Later reasons are dropped, since they would only be consequences of the first. The constant
// false lets callers return the call directly.
bool SesFields::Fail(const std::string& reason) {
  if (ok_) {
    ok_ = false;
    reason_ = reason;
  }
  return false;
}

// Looks ahead without consuming. After a failure the answer is false, so branches for optional
// fields are skipped.
bool SesFields::NextIs(std::uint32_t universalTag) const {
  DerElement next;
  return ok_ && reader_.Peek(next) && next.Is(universalTag);
}

bool SesFields::NextIsContext(std::uint32_t number) const {
  DerElement next;
  return ok_ && reader_.Peek(next) && next.IsContext(number);
}

bool SesFields::Any(const char* name, DerElement& element) {
  if (!ok_) return false;
  DerElement read;
  if (reader_.Next(read)) {
    element = read;
    return true;
  }
  // Next gives false for malformed data and for no more data; the two get different reasons.
  if (reader_.failed()) {
    return Fail(what_ + "." + name + ": " + DerErrorText(reader_.error()));
  }
  return Fail(what_ + " lacks " + name);
}

bool SesFields::Element(std::uint32_t universalTag, const char* name, DerElement& element) {
  DerElement read;
  if (!Any(name, read)) return false;
  if (!read.Is(universalTag)) return Fail(what_ + "." + name + " has the wrong type");
  element = read;
  return true;
}

bool SesFields::Integer(const char* name, std::int64_t& value, DerElement* element) {
  DerElement read;
  if (!Element(der_tag::kInteger, name, read)) return false;
  if (!DerToInt64(read, value)) return Fail(what_ + "." + name + " is not a small integer");
  if (element) *element = read;
  return true;
}

bool SesFields::Text(const char* name, std::string& text, DerElement* element) {
  DerElement read;
  if (!Any(name, read)) return false;
  if (!DerToText(read, text)) return Fail(what_ + "." + name + " is not a string");
  if (element) *element = read;
  return true;
}

bool SesFields::Oid(const char* name, std::string& dotted, DerElement& element) {
  if (!Element(der_tag::kOid, name, element)) return false;
  if (!DerToOid(element, dotted)) return Fail(what_ + "." + name + " is a malformed OID");
  return true;
}

bool SesFields::Octets(const char* name, Bytes& octets, DerElement& element) {
  if (!Element(der_tag::kOctetString, name, element)) return false;
  return DerToOctets(element, octets);
}

bool SesFields::BitString(const char* name, Bytes& bits, DerElement& element) {
  if (!Element(der_tag::kBitString, name, element)) return false;
  if (!DerToBitString(element, bits)) {
    return Fail(what_ + "." + name + " is a malformed BIT STRING");
  }
  return true;
}

bool SesFields::Time(const char* name, std::string& text, DerElement& element) {
  DerElement read;
  if (!Any(name, read)) return false;
  if (!DerToTimeText(read, text)) return Fail(what_ + "." + name + " is not a time");
  element = read;
  return true;
}

// Absence consumes nothing and records no reason. An earlier failure returns the same false, so
// only ok() or End can tell the two apart.
bool SesFields::OptionalContext(std::uint32_t number, DerElement& element) {
  if (!NextIsContext(number)) return false;
  return Any("tagged field", element);
}

bool SesFields::End() {
  if (!ok_) return false;
  if (reader_.AtEnd()) return true;
  if (reader_.failed()) return Fail(what_ + ": " + DerErrorText(reader_.error()));
  return Fail(what_ + " has unexpected fields");
}

bool ReadExtDatas(const DerElement& list, std::vector<SesExtData>& out, std::string& reason) {
  if (!list.Is(der_tag::kSequence)) {
    reason = "extDatas is not a SEQUENCE";
    return false;
  }
  std::vector<SesExtData> datas;
  DerReader items = DerReader::Children(list);
  DerElement item;
  while (items.Next(item)) {
    SesFields fields(item, "extData");
    SesExtData data;
    data.element = item;
    DerElement oidElement, valueElement, flag;
    fields.Oid("extnID", data.oid, oidElement);
    // The BOOLEAN may be left out; `critical` then keeps the value a new SesExtData starts with.
    if (fields.NextIs(der_tag::kBoolean)) {
      fields.Any("critical", flag);
      if (!DerToBool(flag, data.critical)) fields.Fail("extData.critical is malformed");
    }
    fields.Octets("extnValue", data.value, valueElement);
    if (!fields.End()) {
      reason = fields.reason();
      return false;
    }
    datas.push_back(data);
  }
  if (items.failed()) {
    reason = std::string("extDatas: ") + DerErrorText(items.error());
    return false;
  }
  // Replaced only after the whole list has been read, so a failure leaves `out` untouched. An
  // empty SEQUENCE gives an empty list.
  out = std::move(datas);
  return true;
}

}  // namespace ses
