/*
 * Reads numbers, boxes, matrices, IDs and booleans from attribute text. OFD_NextFloat takes one
 * number off the front and moves the pointer past it; the list, box and matrix readers are built
 * on it and share its separators and its refusal of values that are not finite. IDs and booleans
 * are trimmed and matched whole instead. Failure shows as false, as ID 0 or as the caller's
 * fallback.
 */
#include "ofd/ofd_numbers.h"

#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "ofd/ofd_xml.h"

static bool IsSeparator(char ch) {
  // A comma counts like white space, so "1,2" and "1 , 2" both hold two numbers.
  return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == ',';
}

// from_chars of a float: the number's whole text or nothing.
static bool FloatOfText(const char* first, const char* end, float& value) {
#if defined(__EMSCRIPTEN__)
  // The browser build's C++ library has no from_chars for floats. strtof
  // rounds the same way; held here to from_chars' grammar (digits, one
  // leading '-', an exponent with its own sign, nothing else) and its
  // range errors.
  char buffer[64];
  const std::size_t length = static_cast<std::size_t>(end - first);
  // One byte is kept for the closing zero, so at most 63 characters fit.
  if (length == 0 || length >= sizeof buffer) return false;
  for (const char* c = first; c != end; ++c) {
    const bool sign = *c == '-' || *c == '+';
    const bool afterExponent = c > first && (c[-1] == 'e' || c[-1] == 'E');
    // "-1e+5" passes; "+1" and "1-2" do not.
    if (sign && !(afterExponent || (*c == '-' && c == first))) return false;
    if (!sign && !(*c >= '0' && *c <= '9') && *c != '.' && *c != 'e' && *c != 'E') return false;
  }
  std::memcpy(buffer, first, length);
  buffer[length] = 0;
  char* stop = nullptr;
  errno = 0;
  const float parsed = std::strtof(buffer, &stop);
  // strtof may also report ERANGE for tiny results that are still usable, so only zero and
  // infinity are refused.
  if (stop != buffer + length || (errno == ERANGE && (parsed == 0 || !std::isfinite(parsed)))) {
    return false;
  }
  value = parsed;
  return true;
#else
  std::from_chars_result result = std::from_chars(first, end, value);
  // The number must reach `end`, so "12mm" fails instead of giving 12.
  return result.ec == std::errc() && result.ptr == end;
#endif
}

bool OFD_NextFloat(const char*& text, float& value) {
  if (!text) return false;
  const char* p = text;
  while (*p && IsSeparator(*p)) ++p;
  if (!*p) return false;
  const char* end = p;
  while (*end && !IsSeparator(*end)) ++end;
  // from_chars takes no leading '+', which some producers write.
  const char* first = (*p == '+') ? p + 1 : p;
  float parsed = 0;
  // from_chars also takes "inf" and "nan"; the finite test drops them.
  if (!FloatOfText(first, end, parsed) || !std::isfinite(parsed)) return false;
  value = parsed;
  // Moved only on success, so after a failure the caller still points before the bad item.
  text = end;
  return true;
}

bool OFD_ParseFloats(const char* text, std::vector<float>& values) {
  if (!text) return true;
  const char* p = text;
  for (;;) {
    while (*p && IsSeparator(*p)) ++p;
    // Tested here because OFD_NextFloat returns false both at the end of the text and at a bad
    // number. "1 2 x" returns false with 1 and 2 already in `values`; an empty text is a valid
    // empty list.
    if (!*p) return true;
    float value = 0;
    if (!OFD_NextFloat(p, value)) return false;
    values.push_back(value);
  }
}

// Exactly `count` numbers (at most 6) and nothing else, without the
// allocation of OFD_ParseFloats: every object has a boundary.
static bool ParseExactly(const char* text, int count, float* values) {
  if (!text) return false;
  const char* p = text;
  for (int i = 0; i < count; ++i) {
    // A failure can leave `values` partly written, so callers pass a local array and copy from it
    // on success.
    if (!OFD_NextFloat(p, values[i])) return false;
  }
  while (*p && IsSeparator(*p)) ++p;
  return !*p;
}

static bool ReadBox(const char* text, bool negativeExtents, CCA_GRect& rect, float* originX,
                    float* originY) {
  float values[4];
  if (!ParseExactly(text, 4, values)) return false;
  if (!negativeExtents && (values[2] < 0 || values[3] < 0)) return false;
  float right = values[0] + values[2];
  float bottom = values[1] + values[3];
  // Two finite floats can still add up to infinity.
  if (!std::isfinite(right) || !std::isfinite(bottom)) return false;
  rect = CCA_GRect(values[0], values[1], right, bottom);
  // "100 20 -30 10" gives a right edge of 70, and normalising makes the area 70 to 100 across and
  // 20 to 30 down. The origin below stays at the written 100, 20.
  rect.Normalize();
  if (originX) *originX = values[0];
  if (originY) *originY = values[1];
  return true;
}

bool OFD_ParseBoundary(const char* text, CCA_GRect& rect, float* originX, float* originY) {
  return ReadBox(text, true, rect, originX, originY);
}

bool OFD_ParseBox(const char* text, CCA_GRect& rect) {
  return ReadBox(text, false, rect, nullptr, nullptr);
}

bool OFD_ParseMatrix(const char* text, CCA_Matrix& matrix) {
  float values[6];
  if (!ParseExactly(text, 6, values)) return false;
  matrix = CCA_Matrix(values[0], values[1], values[2], values[3], values[4], values[5]);
  return true;
}

namespace {

// Commas are not trimmed, so the ID "5," is not read as 5.
bool IsTrimmed(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; }

// The text without the white space OFD_Trim removes, as [begin, end).
void TrimmedRange(const char* text, const char*& begin, const char*& end) {
  begin = text;
  while (IsTrimmed(*begin)) ++begin;
  end = begin + std::strlen(begin);
  while (end > begin && IsTrimmed(end[-1])) --end;
}

bool RangeIs(const char* begin, const char* end, const char* word) {
  const std::size_t length = std::strlen(word);
  // Lengths are compared first, so memcmp stays inside both texts.
  return std::size_t(end - begin) == length && std::memcmp(begin, word, length) == 0;
}

}  // namespace

unsigned OFD_ParseId(const char* text) {
  if (!text) return 0;
  const char* begin = nullptr;
  const char* end = nullptr;
  TrimmedRange(text, begin, end);
  unsigned value = 0;
  std::from_chars_result result = std::from_chars(begin, end, value);
  // A sign, trailing characters or a value too large for unsigned all give 0, which callers treat
  // as no ID: "007" is 7, "12a" is 0.
  if (result.ec != std::errc() || result.ptr != end) return 0;
  return value;
}

bool OFD_ParseBool(const char* text, bool fallback) {
  if (!text) return fallback;
  if (!*text) return fallback;
  const char* begin = nullptr;
  const char* end = nullptr;
  TrimmedRange(text, begin, end);
  // Case matters: "True" matches nothing here and gives the fallback.
  if (RangeIs(begin, end, "true") || RangeIs(begin, end, "1")) return true;
  if (RangeIs(begin, end, "false") || RangeIs(begin, end, "0")) return false;
  return fallback;
}
