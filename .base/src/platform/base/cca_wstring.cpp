/*
 * Keeps UTF-16 text and converts it to and from UTF-8. Decoding goes bytes to code point to one or
 * two units, and encoding runs the other way. Ill-formed input in either direction turns into
 * U+FFFD instead of failing, so neither conversion reports an error for bad text.
 */
#include "platform/cca_string.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/ca_object.h"
#include "string_storage.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

int UnitCount(const CA_WCHAR* text) {
  int length = 0;
  while (text[length]) ++length;
  return length;
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Decodes one code point at text[i]; advances i past it, or past the maximal
// ill-formed prefix (which then decodes to U+FFFD).
char32_t DecodeOne(const unsigned char* text, std::size_t length, std::size_t& i) {
  // The index moves past the lead byte at once, so each call makes progress even on a bad byte.
  // The caller must ensure i is below length.
  unsigned char lead = text[i++];
  if (lead < 0x80) return lead;
  int extra;
  char32_t code;
  unsigned char low = 0x80, high = 0xBF;
  // Starts at 0xC2 because 0xC0 and 0xC1 could only begin overlong forms. The low and high limits
  // set here narrow the second byte alone; later ones take the full continuation range.
  if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2;
    code = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3;
    code = lead & 0x07;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // past U+10FFFF
  } else {
    return kReplacement;
  }
  for (int k = 0; k < extra; ++k) {
    if (i >= length) return kReplacement;
    unsigned char byte = text[i];
    // Stops without consuming the offending byte, which is then decoded afresh: E2 82 41 gives
    // U+FFFD and then the letter A.
    if (k == 0 ? (byte < low || byte > high) : !IsContinuation(byte)) return kReplacement;
    // Each byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    code = (code << 6) | (byte & 0x3F);
    ++i;
  }
  return code;
}

// Writes one to four bytes by size, so U+20AC becomes E2 82 AC. Surrogates are not checked here;
// ToUTF8 replaces lone ones beforehand.
void PutUTF8(std::vector<char>& out, char32_t code) {
  if (code < 0x80) {
    out.push_back(char(code));
  } else if (code < 0x800) {
    out.push_back(char(0xC0 | (code >> 6)));
    out.push_back(char(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(char(0xE0 | (code >> 12)));
    out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(char(0x80 | (code & 0x3F)));
  } else {
    out.push_back(char(0xF0 | (code >> 18)));
    out.push_back(char(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(char(0x80 | (code & 0x3F)));
  }
}

}  // namespace

CCA_WString::CCA_WString(const CA_WCHAR* text) : CCA_WString(text, text ? UnitCount(text) : 0) {}

CCA_WString::CCA_WString(const CA_WCHAR* text, int length) {
  if (!text || length <= 0) return;
  data_ = base_internal::CopyUnits(text, length);
  length_ = length;
}

// A count of zero or less gives an empty string. The units are filled by hand, so the terminator
// is too.
CCA_WString::CCA_WString(CA_WCHAR unit, int count) {
  if (count <= 0) return;
  data_ = base_internal::AllocUnits<CA_WCHAR>(count);
  for (int i = 0; i < count; ++i) data_[i] = unit;
  data_[count] = 0;
  length_ = count;
}

CCA_WString::CCA_WString(const CCA_WString& other) : CCA_WString(other.data_, other.length_) {}

CCA_WString::CCA_WString(CCA_WString&& other) noexcept {
  base_internal::TakeUnits(data_, length_, other.data_, other.length_);
}

CCA_WString& CCA_WString::operator=(const CCA_WString& other) {
  if (this != &other) {
    CCA_WString copy(other);
    *this = static_cast<CCA_WString&&>(copy);
  }
  return *this;
}

CCA_WString& CCA_WString::operator=(CCA_WString&& other) noexcept {
  base_internal::TakeUnits(data_, length_, other.data_, other.length_);
  return *this;
}

CCA_WString::~CCA_WString() { CA_FreeMemory(data_); }

// Orders by code unit, not code point: U+1F600 starts with 0xD83D and so sorts before U+FFFD.
int CCA_WString::Compare(const CCA_WString& other) const {
  return base_internal::CompareUnits(data_, length_, other.data_, other.length_,
                                     [](CA_WCHAR unit) { return int(unit); });
}

CCA_WString CCA_WString::FromUTF8(const char* text, int length) {
  if (!text) return CCA_WString();
  // A negative length means the text ends at its first zero byte; otherwise zero bytes inside it
  // are kept.
  std::size_t size = length < 0 ? std::strlen(text) : std::size_t(length);
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
  std::vector<CA_WCHAR> units;
  // Enough without regrowth: a byte yields at most one unit, and the two units of a pair come from
  // four bytes.
  units.reserve(size);
  for (std::size_t i = 0; i < size;) {
    char32_t code = DecodeOne(bytes, size, i);
    if (code >= 0x10000) {
      // U+1F600 leaves 0xF600, whose top part 0x3D gives 0xD83D and low ten bits 0x200 give
      // 0xDE00.
      code -= 0x10000;
      units.push_back(CA_WCHAR(0xD800 + (code >> 10)));
      units.push_back(CA_WCHAR(0xDC00 + (code & 0x3FF)));
    } else {
      units.push_back(CA_WCHAR(code));
    }
  }
  // Lengths are int, so a longer result is refused before the cast could wrap.
  if (units.size() >= std::size_t(INT32_MAX)) throw std::bad_alloc();
  return CCA_WString(units.data(), int(units.size()));
}

CCA_String CCA_WString::ToUTF8() const {
  std::vector<char> out;
  // Three bytes per unit is the worst case, as a pair needs four bytes for two units.
  out.reserve(std::size_t(length_) * 3);
  for (int i = 0; i < length_; ++i) {
    char32_t unit = data_[i];
    // The bound is tested before the next unit is read, so a high surrogate at the very end falls
    // through to the replacement branch.
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < length_ && data_[i + 1] >= 0xDC00 &&
        data_[i + 1] <= 0xDFFF) {
      PutUTF8(out, 0x10000 + ((unit - 0xD800) << 10) + (data_[i + 1] - 0xDC00));
      // Skips the low half, already used in the pair.
      ++i;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      PutUTF8(out, kReplacement);
    } else {
      PutUTF8(out, unit);
    }
  }
  if (out.size() >= std::size_t(INT32_MAX)) throw std::bad_alloc();
  return CCA_String(out.data(), int(out.size()));
}
