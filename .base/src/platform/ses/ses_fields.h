#ifndef VARNEL_PLATFORM_SES_SES_FIELDS_H_
#define VARNEL_PLATFORM_SES_SES_FIELDS_H_

// Reading the fields of one SEQUENCE in order, with the reason of the first
// failure in words, so that every parser of this area reports alike.

#include <string>
#include <vector>

#include "ses/der.h"
#include "ses/ses_model.h"

namespace ses {

class SesFields {
 public:
  // The fields of `parent`, described as `what` in reasons ("eSealInfo").
  SesFields(const DerElement& parent, const char* what);

  bool ok() const { return ok_; }
  const std::string& reason() const { return reason_; }
  bool AtEnd() const { return reader_.AtEnd(); }
  // True when the next field is a universal element with this tag.
  bool NextIs(std::uint32_t universalTag) const;
  bool NextIsContext(std::uint32_t number) const;

  // Each reads the next field as `name`; on a mismatch records the reason
  // and makes every later call fail too.
  bool Element(std::uint32_t universalTag, const char* name, DerElement& element);
  bool Any(const char* name, DerElement& element);
  bool Integer(const char* name, std::int64_t& value, DerElement* element = nullptr);
  bool Text(const char* name, std::string& text, DerElement* element = nullptr);
  bool Oid(const char* name, std::string& dotted, DerElement& element);
  bool Octets(const char* name, Bytes& octets, DerElement& element);
  bool BitString(const char* name, Bytes& bits, DerElement& element);
  bool Time(const char* name, std::string& text, DerElement& element);
  // An optional context-specific [number] field; false when absent.
  bool OptionalContext(std::uint32_t number, DerElement& element);
  // No fields may follow.
  bool End();
  bool Fail(const std::string& reason);

 private:
  DerReader reader_;
  std::string what_;
  bool ok_ = true;
  std::string reason_;
};

// ExtensionDatas: SEQUENCE OF {OID, BOOLEAN OPTIONAL, OCTET STRING}.
bool ReadExtDatas(const DerElement& list, std::vector<SesExtData>& out, std::string& reason);

}  // namespace ses

#endif  // VARNEL_PLATFORM_SES_SES_FIELDS_H_
