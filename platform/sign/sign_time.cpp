/*
 * Reads a signing time in any of several spellings by bringing it to the compact DER form first
 * and leaving the parsing to ses::DerParseTime.
 */
#include "sign/sign_time.h"

#include <cctype>

#include "ses/der.h"
#include "sign/sign_xml.h"

namespace {

// The size test keeps the loop inside the text, and the cast keeps isdigit from getting a negative
// value.
bool Digits(const std::string& text, std::size_t at, std::size_t count) {
  if (text.size() < at + count) return false;
  for (std::size_t i = at; i < at + count; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

// "2026-03-15 08:30:00..." to "20260315083000...".
std::string Compact(const std::string& text) {
  // 19 is the length of "2026-03-15 08:30:00", so the fixed positions exist once the size test
  // holds. Whatever follows, such as a fraction or zone, is kept; text of another shape is
  // returned unchanged.
  const bool dashed = Digits(text, 0, 4) && text.size() >= 19 && text[4] == '-' &&
                      Digits(text, 5, 2) && text[7] == '-' && Digits(text, 8, 2) &&
                      (text[10] == ' ' || text[10] == 'T') && Digits(text, 11, 2) &&
                      text[13] == ':' && Digits(text, 14, 2) && text[16] == ':' &&
                      Digits(text, 17, 2);
  if (!dashed) return text;
  return text.substr(0, 4) + text.substr(5, 2) + text.substr(8, 2) + text.substr(11, 2) +
         text.substr(14, 2) + text.substr(17, 2) + text.substr(19);
}

}  // namespace

bool SIGN_ParseTime(const std::string& text, bool utcTime, SIGN_Time& time) {
  const std::string compact = Compact(SIGN_Trim(text));
  ses::DerTime parsed;
  if (!ses::DerParseTime(compact, utcTime, parsed)) return false;
  time.seconds = parsed.ToUnixSeconds();
  time.iso = parsed.ToIso8601();
  // Compact has removed the date's dashes, so a "-" still there marks an offset. Only the text
  // loses its "Z"; `seconds` still counts as UTC.
  const bool zoned = compact.find_first_of("Z+-") != std::string::npos;
  if (!zoned && !time.iso.empty() && time.iso.back() == 'Z') time.iso.pop_back();
  return true;
}
