/*
 * Keeps a byte string as a block and a length, with the storage work shared with the wide string
 * through base_internal. Text is bounded by the length, so it may contain zero bytes when built
 * with an explicit one. Each string frees its own block, and a null or empty source leaves a new
 * string without one.
 */
#include "platform/cca_string.h"

#include <cstring>
#include <new>

#include "platform/ca_object.h"
#include "string_storage.h"

namespace {

// Compares bytes as 0 to 255, so bytes from 0x80 up sort after ASCII even where char is signed.
int Byte(char c) { return static_cast<unsigned char>(c); }
// Folds A to Z alone, 65 to 97 for example; bytes of UTF-8 sequences pass unchanged and no locale
// is involved.
int AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : Byte(c); }

}  // namespace

CCA_String::CCA_String(const char* text) : CCA_String(text, text ? int(std::strlen(text)) : 0) {}

CCA_String::CCA_String(const char* text, int length) {
  if (!text || length <= 0) return;
  data_ = base_internal::CopyUnits(text, length);
  length_ = length;
}

CCA_String::CCA_String(const CCA_String& other) : CCA_String(other.data_, other.length_) {}

CCA_String::CCA_String(CCA_String&& other) noexcept {
  base_internal::TakeUnits(data_, length_, other.data_, other.length_);
}

CCA_String& CCA_String::operator=(const CCA_String& other) {
  if (this != &other) {
    // Copying before the move means a failed allocation leaves the old text in place.
    CCA_String copy(other);
    *this = static_cast<CCA_String&&>(copy);
  }
  return *this;
}

CCA_String& CCA_String::operator=(CCA_String&& other) noexcept {
  base_internal::TakeUnits(data_, length_, other.data_, other.length_);
  return *this;
}

CCA_String::~CCA_String() { CA_FreeMemory(data_); }

int CCA_String::Compare(const CCA_String& other) const {
  return base_internal::CompareUnits(data_, length_, other.data_, other.length_, Byte);
}

int CCA_String::CompareNoCase(const CCA_String& other) const {
  return base_internal::CompareUnits(data_, length_, other.data_, other.length_, AsciiLower);
}

CCA_String& CCA_String::operator+=(const CCA_String& other) {
  // Append replaces data_, so a string added to itself is read from a copy whose bytes stay put.
  if (this == &other) {
    CCA_String copy(other);
    Append(copy.data_, copy.length_);
  } else {
    Append(other.data_, other.length_);
  }
  return *this;
}

// Null text or a length of zero or less changes nothing.
void CCA_String::Append(const char* text, int length) {
  if (!text || length <= 0) return;
  data_ = base_internal::AppendUnits(data_, length_, text, length);
  length_ += length;
}

void CCA_String::Empty() {
  CA_FreeMemory(data_);
  data_ = nullptr;
  length_ = 0;
}
