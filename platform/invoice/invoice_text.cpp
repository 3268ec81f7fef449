/*
 * Reduces invoice text to a form in which two spellings of the same value compare equal.
 * INVOICE_Normalise walks the text by the code points Decode finds, then drops, converts or copies
 * each one.
 */
#include "invoice/invoice_text.h"

namespace {

// The code point at `at` and its length in bytes; length 0 for a byte that
// begins no well-formed sequence.
char32_t Decode(const std::string& text, std::size_t at, std::size_t& length) {
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  length = 0;
  if (lead < 0x80) {
    length = 1;
    return lead;
  }
  std::size_t count = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (count == 0 || lead > 0xF4 || at + count > text.size()) return 0;
  // The mask keeps the lead byte's payload: EF BC 91 starts as 0xF, grows to 0x3FC and ends as
  // 0xFF11.
  char32_t code = lead & (0x7F >> count);
  for (std::size_t i = 1; i < count; ++i) {
    const unsigned char next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3F);
  }
  static const char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  // Refuses overlong forms, such as E0 80 80 for zero, and surrogates.
  if (code < kLeast[count] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  length = count;
  return code;
}

}  // namespace

std::string INVOICE_Normalise(const std::string& text) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t length = 0;
    const char32_t code = Decode(text, at, length);
    if (length == 0) {
      // Only one byte is passed over, so decoding resumes at the very next one.
      out += text[at++];
      continue;
    }
    const bool space = code == ' ' || code == '\t' || code == '\r' || code == '\n' ||
                       code == 0xA0 || code == 0x3000;
    const bool currency = code == 0xA5 || code == 0xFFE5;
    if (code >= 0xFF01 && code <= 0xFF5E) {
      // U+FF11 becomes 0x31, the digit 1.
      out += static_cast<char>(code - 0xFF01 + 0x21);
    } else if (!space && !currency) {
      out.append(text, at, length);
    }
    at += length;
  }
  return out;
}
