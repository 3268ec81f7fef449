/*
 * Holds text as a counted run of chars in memory that belongs to one string object. Copying goes
 * through the pointer-and-length constructor, moving hands the buffer over and leaves the source
 * null with length 0, and copy assignment is built from both. Lengths, not terminators, bound the
 * comparisons, which go byte by byte.
 */
#include "platform/cca_string.h"

#include <cstring>
#include <new>

#include "platform/ca_object.h"
#include "string_storage.h"

namespace {

int AsciiLower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

}  // namespace

CCA_String::CCA_String(const char* text) : CCA_String(text, text ? int(std::strlen(text)) : 0) {}

CCA_String::CCA_String(const char* text, int length) {
  if (!text || length <= 0) return;
  data_ = base_internal::CopyUnits(text, length);
  length_ = length;
}

CCA_String::CCA_String(const CCA_String& other) : CCA_String(other.data_, other.length_) {}

CCA_String::CCA_String(CCA_String&& other) noexcept : data_(other.data_), length_(other.length_) {
  other.data_ = nullptr;
  other.length_ = 0;
}

// The copy is complete before the move assignment frees the old buffer.
CCA_String& CCA_String::operator=(const CCA_String& other) {
  if (this != &other) {
    CCA_String copy(other);
    *this = static_cast<CCA_String&&>(copy);
  }
  return *this;
}

CCA_String& CCA_String::operator=(CCA_String&& other) noexcept {
  if (this != &other) {
    CA_FreeMemory(data_);
    data_ = other.data_;
    length_ = other.length_;
    other.data_ = nullptr;
    other.length_ = 0;
  }
  return *this;
}

CCA_String::~CCA_String() { CA_FreeMemory(data_); }

int CCA_String::Compare(const CCA_String& other) const {
  int common = length_ < other.length_ ? length_ : other.length_;
  // memcmp is skipped when either side is empty, since data_ may then be null.
  int result = common ? std::memcmp(data_, other.data_, common) : 0;
  if (result != 0) return result;
  // With an equal common part the shorter string sorts first: "ab" against "abc" gives -1.
  return length_ == other.length_ ? 0 : (length_ < other.length_ ? -1 : 1);
}

int CCA_String::CompareNoCase(const CCA_String& other) const {
  int common = length_ < other.length_ ? length_ : other.length_;
  for (int i = 0; i < common; ++i) {
    int a = AsciiLower(static_cast<unsigned char>(data_[i]));
    int b = AsciiLower(static_cast<unsigned char>(other.data_[i]));
    if (a != b) return a - b;
  }
  return length_ == other.length_ ? 0 : (length_ < other.length_ ? -1 : 1);
}

CCA_String& CCA_String::operator+=(const CCA_String& other) {
  // s += s copies first, as AppendUnits would otherwise get one buffer both as the run to grow and
  // as the text to add.
  if (this == &other) {
    CCA_String copy(other);
    Append(copy.data_, copy.length_);
  } else {
    Append(other.data_, other.length_);
  }
  return *this;
}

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
