#ifndef VARNEL_PLATFORM_CCA_STRING_H_
#define VARNEL_PLATFORM_CCA_STRING_H_

#include <cstddef>

#include "ca_export.h"

// A UTF-16 code unit. Stamp text is a sequence of these, one glyph each.
typedef char16_t CA_WCHAR;

// An 8-bit string (UTF-8 where text is meant). Empty means no data:
// GetBuffer() is null and GetLength() is 0. Always zero-terminated otherwise.
class CA_EXPORT CCA_String {
 public:
  CCA_String() = default;
  CCA_String(const char* text);  // NOLINT: converts like a C string; null is empty
  CCA_String(const char* text, int length);
  CCA_String(const CCA_String& other);
  CCA_String(CCA_String&& other) noexcept;
  CCA_String& operator=(const CCA_String& other);
  CCA_String& operator=(CCA_String&& other) noexcept;
  ~CCA_String();

  int GetLength() const { return length_; }
  bool IsEmpty() const { return length_ == 0; }
  // Null when empty.
  const char* GetBuffer() const { return data_; }
  // Never null: "" when empty.
  const char* c_str() const { return data_ ? data_ : ""; }
  operator const char*() const { return c_str(); }
  char GetAt(int index) const { return data_[index]; }

  // 0 when equal, <0 or >0 like strcmp. Case-sensitive / ASCII case-blind.
  int Compare(const CCA_String& other) const;
  int CompareNoCase(const CCA_String& other) const;
  bool operator==(const CCA_String& other) const { return Compare(other) == 0; }
  bool operator!=(const CCA_String& other) const { return Compare(other) != 0; }

  CCA_String& operator+=(const CCA_String& other);
  void Append(const char* text, int length);
  void Empty();

 private:
  char* data_ = nullptr;
  int length_ = 0;
};

// A UTF-16 string; every unit is readable on its own. Empty means no data.
class CA_EXPORT CCA_WString {
 public:
  CCA_WString() = default;
  CCA_WString(const CA_WCHAR* text);  // NOLINT: zero-terminated; null is empty
  CCA_WString(const CA_WCHAR* text, int length);
  // `count` copies of `unit`: CCA_WString(ch, 1) is a one-unit string.
  CCA_WString(CA_WCHAR unit, int count);
  CCA_WString(const CCA_WString& other);
  CCA_WString(CCA_WString&& other) noexcept;
  CCA_WString& operator=(const CCA_WString& other);
  CCA_WString& operator=(CCA_WString&& other) noexcept;
  ~CCA_WString();

  // From UTF-8; malformed sequences become U+FFFD. Null is empty.
  static CCA_WString FromUTF8(const char* text, int length = -1);
  // To UTF-8; unpaired surrogates become U+FFFD.
  CCA_String ToUTF8() const;

  int GetLength() const { return length_; }
  bool IsEmpty() const { return length_ == 0; }
  // Null when empty; zero-terminated otherwise.
  const CA_WCHAR* GetBuffer() const { return data_; }
  CA_WCHAR GetAt(int index) const { return data_[index]; }
  CA_WCHAR operator[](int index) const { return data_[index]; }

  int Compare(const CCA_WString& other) const;
  bool operator==(const CCA_WString& other) const { return Compare(other) == 0; }
  bool operator!=(const CCA_WString& other) const { return Compare(other) != 0; }

 private:
  CA_WCHAR* data_ = nullptr;
  int length_ = 0;
};

#endif  // VARNEL_PLATFORM_CCA_STRING_H_
