/*
 * Builds JSON text piece by piece, placing the commas itself. Every value passes through
 * BeforeValue, which consults a stack with one entry per open object or array, telling whether it
 * already holds something. Callers must pair each Begin with its End and write a Key before each
 * value in an object.
 */
#include "json_writer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace cli {

void JsonWriter::BeforeValue() {
  // The value right after a key needs no comma: in {"a":1,"b":2} the comma is written with the key
  // "b", not with 2.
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
  BeforeValue();
  text_ += '{';
  // Pushed after BeforeValue, since the comma before the brace belongs to the enclosing container.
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
  // Set after String, whose own BeforeValue call would otherwise use the mark up on the key.
  after_key_ = true;
  return *this;
}

JsonWriter& JsonWriter::String(const std::string& value) {
  BeforeValue();
  text_ += '"';
  for (unsigned char ch : value) {
    if (ch == '"' || ch == '\\') {
      text_ += '\\';
      text_ += static_cast<char>(ch);
    } else if (ch < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", ch);
      text_ += escaped;
    } else {
      text_ += static_cast<char>(ch);
    }
  }
  text_ += '"';
  return *this;
}

JsonWriter& JsonWriter::Number(float value) {
  if (!std::isfinite(value)) return Null();
  BeforeValue();
  char number[32];
  // Takes the shortest form that reads back as the same float; 9 digits always suffice. 0.1f stops
  // at 6 digits, 16777216 needs 8.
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
