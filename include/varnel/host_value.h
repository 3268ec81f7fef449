#ifndef VARNEL_HOST_VALUE_H_
#define VARNEL_HOST_VALUE_H_

// Plain data for the facts and reports a host shows: the command line
// prints it as JSON, the Python package hands it out as dicts, so both give
// the same keys and values by construction.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "varnel.h"

namespace varnel {
namespace host {

class VARNEL_EXPORT Value {
 public:
  enum class Kind { kNull, kBool, kInteger, kNumber, kString, kArray, kObject };
  using Member = std::pair<std::string, Value>;

  Value() = default;  // null
  static Value Bool(bool value);
  static Value Integer(long long value);
  static Value Number(double value);
  // The double that the float's shortest round-trip text reads as, so that
  // JSON text and a Python float of it agree (210.1f gives 210.1).
  static Value Number(float value);
  static Value Text(std::string value);
  // Text, or null for "" (a fact that is unknown).
  static Value TextOrNull(std::string value);
  static Value Array();
  static Value Object();

  // Array: appends. Object: sets `key`, replacing an earlier value in place
  // or appending it, so that members keep the order they were first set in.
  Value& Append(Value item);
  Value& Set(const std::string& key, Value value);

  Kind kind() const { return kind_; }
  bool IsNull() const { return kind_ == Kind::kNull; }
  bool boolean() const { return integer_ != 0; }
  long long integer() const { return integer_; }
  double number() const { return kind_ == Kind::kInteger ? static_cast<double>(integer_) : number_; }
  const std::string& text() const { return text_; }
  const std::vector<Value>& items() const { return items_; }
  const std::vector<Member>& members() const { return members_; }
  // Items of an array, members of an object; 0 otherwise.
  std::size_t size() const;
  // The member `key` of an object, or null.
  const Value* Find(const std::string& key) const;
  // As Find, with a shared null for what is not there.
  const Value& operator[](const std::string& key) const;
  const Value& operator[](std::size_t index) const;

  // Compact JSON, always valid UTF-8: every byte of a text that does not
  // begin a well-formed sequence becomes U+FFFD.
  std::string ToJson() const;

 private:
  Kind kind_ = Kind::kNull;
  long long integer_ = 0;
  double number_ = 0;
  std::string text_;
  std::vector<Value> items_;
  std::vector<Member> members_;
};

// `text` with every byte that does not begin a well-formed UTF-8 sequence
// replaced by U+FFFD, as ToJson writes it: for front ends whose strings
// must be UTF-8 (Python's).
VARNEL_EXPORT std::string ValidUtf8(const std::string& text);

}  // namespace host
}  // namespace varnel

#endif  // VARNEL_HOST_VALUE_H_
