/*
 * Appends JSON to one growing string, with a stack of flags, one per open container, deciding
 * where commas go. Each value passes through BeforeValue first; a key is written as a string and
 * then marks the next value as its partner. Calls must nest properly, since an End pops the stack
 * without checking it.
 */
#include "json_writer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace cli {

namespace {

// U+FFFD in UTF-8: what a byte that is not UTF-8 becomes.
const char kReplacementCharacter[] = "\xEF\xBF\xBD";

// The length of the well-formed UTF-8 sequence at `at` (a byte >= 0x80), or 0:
// no overlong forms, no surrogates, nothing past U+10FFFF.
std::size_t Utf8SequenceLength(const std::string& text, std::size_t at) {
  // Past the end this yields 0, which is outside every continuation range, so a cut-off sequence
  // fails the checks below without a length test. E2 82 alone returns 0, and String then writes
  // one U+FFFD for each of the two bytes.
  auto byte = [&](std::size_t k) -> unsigned {
    return at + k < text.size() ? static_cast<unsigned char>(text[at + k]) : 0u;
  };
  unsigned lead = byte(0);
  std::size_t length = 0;
  unsigned low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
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

}  // namespace

// In {"a":1,"b":2} the key "a" finds the flag false and sets it, 1 only clears after_key_, and "b"
// finds the flag true and gets the comma.
void JsonWriter::BeforeValue() {
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (!filled_.empty()) {
    if (filled_.back()) text_ += ',';
    filled_.back() = true;
  }
}

JsonWriter& JsonWriter::BeginObject() {
  // Runs before the push, so the new object counts as a value of its parent, not of itself.
  BeforeValue();
  text_ += '{';
  filled_.push_back(false);
  return *this;
}

JsonWriter& JsonWriter::EndObject() {
  text_ += '}';
  filled_.pop_back();
  return *this;
}

JsonWriter& JsonWriter::BeginArray() {
  BeforeValue();
  text_ += '[';
  filled_.push_back(false);
  return *this;
}

JsonWriter& JsonWriter::EndArray() {
  text_ += ']';
  filled_.pop_back();
  return *this;
}

JsonWriter& JsonWriter::Key(const std::string& key) {
  String(key);
  text_ += ':';
  after_key_ = true;
  return *this;
}

JsonWriter& JsonWriter::String(const std::string& value) {
  BeforeValue();
  text_ += '"';
  std::size_t i = 0;
  while (i < value.size()) {
    unsigned char ch = static_cast<unsigned char>(value[i]);
    if (ch == '"' || ch == '\\') {
      text_ += '\\';
      text_ += static_cast<char>(ch);
      ++i;
    } else if (ch < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", ch);
      text_ += escaped;
      ++i;
    } else if (ch < 0x80) {
      text_ += static_cast<char>(ch);
      ++i;
    } else if (std::size_t length = Utf8SequenceLength(value, i)) {
      text_.append(value, i, length);
      i += length;
    } else {
      text_ += kReplacementCharacter;
      ++i;
    }
  }
  text_ += '"';
  return *this;
}

JsonWriter& JsonWriter::Number(float value) {
  // Must come before BeforeValue, because Null calls it too and a second call would add a stray
  // comma. JSON has no infinity or NaN.
  if (!std::isfinite(value)) return Null();
  BeforeValue();
  char number[32];
  // Nine significant digits are enough for any float to read back exactly. 0.1f stops at 6 digits
  // as "0.1"; 16777216 needs 8.
  for (int digits = 6; digits <= 9; ++digits) {
    std::snprintf(number, sizeof number, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(number, nullptr) == value) break;
  }
  text_ += number;
  return *this;
}

JsonWriter& JsonWriter::Integer(long long value) {
  BeforeValue();
  text_ += std::to_string(value);
  return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
  BeforeValue();
  text_ += value ? "true" : "false";
  return *this;
}

JsonWriter& JsonWriter::Null() {
  BeforeValue();
  text_ += "null";
  return *this;
}

}  // namespace cli
