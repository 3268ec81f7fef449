/*
 * Holds JSON-like values and writes them out as JSON text. The factories each make a value of one
 * kind, Append and Set fill arrays and objects, and the lookups answer with null when nothing is
 * found. ToJson walks the tree recursively through AppendJson. Strings and keys go through the
 * same UTF-8 check that ValidUtf8 uses, so stray bytes never reach the output.
 */
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "varnel/host_value.h"

namespace varnel {
namespace host {

namespace {

// U+FFFD in UTF-8: what a byte that is not UTF-8 becomes.
const char kReplacementCharacter[] = "\xEF\xBF\xBD";

// The length of the well-formed UTF-8 sequence at `at` (a byte >= 0x80), or 0:
// no overlong forms, no surrogates, nothing past U+10FFFF.
std::size_t Utf8SequenceLength(const std::string& text, std::size_t at) {
  // Past the end this reads as 0, which is no continuation byte, so a sequence cut short fails the
  // range tests below.
  auto byte = [&](std::size_t k) -> unsigned {
    return at + k < text.size() ? static_cast<unsigned char>(text[at + k]) : 0u;
  };
  unsigned lead = byte(0);
  std::size_t length = 0;
  unsigned low = 0x80, high = 0xBF;  // the range of the second byte
  // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // After 0xE0 a second byte below 0xA0 would be overlong; after 0xED one above 0x9F would reach
    // the surrogates at U+D800.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    // F0 90 starts at U+10000, the first code point that needs four bytes, and F4 8F ends at
    // U+10FFFF.
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (byte(1) < low || byte(1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if (byte(k) < 0x80 || byte(k) > 0xBF) return 0;
  }
  return length;
}

void AppendString(std::string& out, const std::string& text) {
  out += '"';
  std::size_t i = 0;
  while (i < text.size()) {
    unsigned char ch = static_cast<unsigned char>(text[i]);
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += static_cast<char>(ch);
      ++i;
    } else if (ch < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", ch);
      out += escaped;
      ++i;
    } else if (ch < 0x80) {
      out += static_cast<char>(ch);
      ++i;
    } else if (std::size_t length = Utf8SequenceLength(text, i)) {
      out.append(text, i, length);
      i += length;
    } else {
      // Only one byte is skipped, so a valid character right after a bad byte survives. The
      // cut-off pair E2 82 gives two replacement characters.
      out += kReplacementCharacter;
      ++i;
    }
  }
  out += '"';
}

// Shortest text from six digits up that reads back as the same double: six
// keeps whole numbers whole ("100", not "1e+02").
std::string NumberText(double value) {
  char number[32];
  // Seventeen significant digits restore any finite double, so the last try succeeds at the
  // latest. 0.1 stops at six digits; 1234567 needs seven, as six would read back as 1234570.
  for (int digits = 6; digits <= 17; ++digits) {
    std::snprintf(number, sizeof number, "%.*g", digits, value);
    if (std::strtod(number, nullptr) == value) break;
  }
  return number;
}

void AppendJson(std::string& out, const Value& value) {
  switch (value.kind()) {
    case Value::Kind::kNull: out += "null"; return;
    case Value::Kind::kBool: out += value.boolean() ? "true" : "false"; return;
    case Value::Kind::kInteger: out += std::to_string(value.integer()); return;
    case Value::Kind::kNumber:
      // JSON has no spelling for infinity or NaN, so both become null.
      out += std::isfinite(value.number()) ? NumberText(value.number()) : "null";
      return;
    case Value::Kind::kString: AppendString(out, value.text()); return;
    case Value::Kind::kArray: {
      out += '[';
      bool first = true;
      for (const Value& item : value.items()) {
        if (!first) out += ',';
        first = false;
        AppendJson(out, item);
      }
      out += ']';
      return;
    }
    case Value::Kind::kObject: {
      out += '{';
      bool first = true;
      for (const Value::Member& member : value.members()) {
        if (!first) out += ',';
        first = false;
        AppendString(out, member.first);
        out += ':';
        AppendJson(out, member.second);
      }
      out += '}';
      return;
    }
  }
}

}  // namespace

Value Value::Bool(bool value) {
  Value made;
  made.kind_ = Kind::kBool;
  // The flag shares integer_ with whole numbers; kind_ tells them apart.
  made.integer_ = value ? 1 : 0;
  return made;
}

Value Value::Integer(long long value) {
  Value made;
  made.kind_ = Kind::kInteger;
  made.integer_ = value;
  return made;
}

Value Value::Number(double value) {
  Value made;
  made.kind_ = Kind::kNumber;
  made.number_ = value;
  return made;
}

// Finds the shortest decimal that reads back as the same float, nine digits at most, and stores
// that decimal as a double. Widening 0.1f directly would print as 0.10000000149011612; this way it
// prints as 0.1.
Value Value::Number(float value) {
  if (!std::isfinite(value)) return Number(static_cast<double>(value));
  char number[32];
  for (int digits = 6; digits <= 9; ++digits) {
    std::snprintf(number, sizeof number, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(number, nullptr) == value) break;
  }
  return Number(std::strtod(number, nullptr));
}

Value Value::Text(std::string value) {
  Value made;
  made.kind_ = Kind::kString;
  made.text_ = std::move(value);
  return made;
}

Value Value::TextOrNull(std::string value) {
  return value.empty() ? Value() : Text(std::move(value));
}

Value Value::Array() {
  Value made;
  made.kind_ = Kind::kArray;
  return made;
}

Value Value::Object() {
  Value made;
  made.kind_ = Kind::kObject;
  return made;
}

// Meant for Array() values. kind_ is neither checked nor changed, so on another kind the item is
// stored but left out of size() and ToJson.
Value& Value::Append(Value item) {
  items_.push_back(std::move(item));
  return *this;
}

// A key that is already there keeps its place and gets the new value, so keys stay unique and the
// JSON lists them in order of first insertion. The search is linear in the number of members.
Value& Value::Set(const std::string& key, Value value) {
  for (Member& member : members_) {
    if (member.first == key) {
      member.second = std::move(value);
      return *this;
    }
  }
  members_.emplace_back(key, std::move(value));
  return *this;
}

std::size_t Value::size() const {
  return kind_ == Kind::kArray ? items_.size() : kind_ == Kind::kObject ? members_.size() : 0;
}

const Value* Value::Find(const std::string& key) const {
  for (const Member& member : members_) {
    if (member.first == key) return &member.second;
  }
  return nullptr;
}

const Value& Value::operator[](const std::string& key) const {
  // A missing key yields this shared null, which outlives the call, so lookups can be chained:
  // value["a"]["b"] is null even when "a" is absent. A reference to a found member lasts only
  // until members_ changes.
  static const Value kNull;
  const Value* found = Find(key);
  return found ? *found : kNull;
}

const Value& Value::operator[](std::size_t index) const {
  static const Value kNull;
  return index < items_.size() ? items_[index] : kNull;
}

std::string Value::ToJson() const {
  std::string out;
  AppendJson(out, *this);
  return out;
}

// Text that is already valid comes back unchanged, and so does a result passed in again, since the
// replacement character is itself valid UTF-8.
std::string ValidUtf8(const std::string& text) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    unsigned char ch = static_cast<unsigned char>(text[i]);
    if (ch < 0x80) {
      out += static_cast<char>(ch);
      ++i;
    } else if (std::size_t length = Utf8SequenceLength(text, i)) {
      out.append(text, i, length);
      i += length;
    } else {
      out += kReplacementCharacter;
      ++i;
    }
  }
  return out;
}

}  // namespace host
}  // namespace varnel
