/*
 * Parses and prints the decimals and dates of invoices, and names the results of comparing them.
 * Both parsers normalise the text first, so spaces, currency signs and full-width digits do not
 * matter, and return a value whose valid flag is unset when the text does not fit. A decimal is
 * kept as an integer and a count of fraction digits, so no rounding occurs.
 */
#include "platform/ofd_invoice.h"

#include <cstdio>

#include "invoice/invoice_text.h"

namespace {

constexpr int kMostDigits = 18;  // what a long long holds whatever the digits

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// Reads `count` digits at `at`; false when they are not all digits.
bool ReadNumber(const std::string& text, std::size_t at, std::size_t count, int& value) {
  if (at + count > text.size()) return false;
  value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (!IsDigit(text[i])) return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month is checked before it indexes the table; February gains a day in leap years, so
// 2000-02-29 passes and 1900-02-29 does not.
bool IsCalendarDay(int year, int month, int day) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 1 || month < 1 || month > 12 || day < 1) return false;
  return day <= kDays[month - 1] + (month == 2 && IsLeap(year) ? 1 : 0);
}

}  // namespace

std::string OFD_DecimalText(const OFD_Decimal& value) {
  if (!value.valid) return std::string();
  const bool negative = value.units < 0;
  // Digits of the magnitude; units never reach the long long minimum.
  std::string digits = std::to_string(negative ? -value.units : value.units);
  if (value.scale > 0) {
    const std::size_t scale = static_cast<std::size_t>(value.scale);
    // Pads with zeros so that a digit stands before the point: 5 units at scale 2 become 005, then
    // 0.05.
    if (digits.size() <= scale) digits.insert(0, scale + 1 - digits.size(), '0');
    digits.insert(digits.size() - scale, ".");
  }
  return (negative ? "-" : "") + digits;
}

OFD_Decimal OFD_ParseDecimal(const std::string& written) {
  OFD_Decimal out;
  const std::string text = INVOICE_Normalise(written);
  std::size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  long long units = 0;
  int digits = 0;
  int scale = 0;
  bool point = false;
  // Zeros leave units and digits at 0, so this flag is what tells "0" from a lone point or sign.
  bool sawDigit = false;
  // Thousands commas: 1 to 3 digits before the first, 3 after each.
  int run = 0;  // digits of the integer part since the last comma
  bool grouped = false;
  for (; at < text.size(); ++at) {
    const char ch = text[at];
    if (IsDigit(ch)) {
      // Leading zeros hold no value and count against no limit.
      if (units != 0 || ch != '0') ++digits;
      // Checked before the multiplication, so units stays below 10^18 and can neither overflow nor
      // fail to negate.
      if (digits > kMostDigits) return OFD_Decimal();
      units = units * 10 + (ch - '0');
      if (point) ++scale; else ++run;
      sawDigit = true;
    } else if (ch == '.' && !point) {
      // The last group must be whole before the point: 1,234.5 gives 12345 units at scale 1, while
      // 1,23.4 is refused.
      if (grouped && run != 3) return OFD_Decimal();
      point = true;
    } else if (ch == ',' && !point && run > 0 && (grouped ? run == 3 : run <= 3)) {
      grouped = true;
      run = 0;
    } else {
      return OFD_Decimal();
    }
  }
  // The group check is repeated for numbers without a point. Scale has its own limit because the
  // zeros of 0.00 count in it but not in digits.
  if (!sawDigit || (grouped && !point && run != 3) || scale > kMostDigits) return OFD_Decimal();
  out.valid = true;
  out.units = negative ? -units : units;
  out.scale = scale;
  return out;
}

std::string OFD_DateText(const OFD_Date& date) {
  if (!date.valid) return std::string();
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

OFD_Date OFD_ParseDate(const std::string& written) {
  const std::string text = INVOICE_Normalise(written);
  int year = 0, month = 0, day = 0;
  bool read = false;
  // Spaces are already gone, so "2024 01 05" is read here as well.
  if (text.size() == 8 && ReadNumber(text, 0, 4, year) && ReadNumber(text, 4, 2, month) &&
      ReadNumber(text, 6, 2, day)) {
    read = true;
  } else if (text.size() >= 8 && ReadNumber(text, 0, 4, year)) {
    // Year, a separator, one or two digits of month, a separator, one or two
    // of day, and for the written form its closing 日.
    static const char kYear[] = "\xE5\xB9\xB4", kMonth[] = "\xE6\x9C\x88", kDay[] = "\xE6\x97\xA5";
    std::size_t at = 4;
    // The sign for year takes three bytes in UTF-8, hence the steps of 3 against 1 for a plain
    // separator.
    const bool chinese = text.compare(at, 3, kYear) == 0;
    const char separator = chinese ? '\0' : text[at];
    if (!chinese && separator != '-' && separator != '/' && separator != '.') return OFD_Date();
    at += chinese ? 3 : 1;
    auto readPart = [&](int& value) {
      // Takes a second digit whenever there is one, so 2024-1-5 and 2024-01-05 give the same date.
      std::size_t count = at + 1 < text.size() && IsDigit(text[at + 1]) ? 2 : 1;
      if (!ReadNumber(text, at, count, value)) return false;
      at += count;
      return true;
    };
    if (!readPart(month)) return OFD_Date();
    // The second separator must equal the first, so 2024-1/5 is refused. When the text ends here,
    // the const index gives a null character, which matches no separator.
    if (chinese ? text.compare(at, 3, kMonth) != 0 : text[at] != separator) return OFD_Date();
    at += chinese ? 3 : 1;
    if (!readPart(day)) return OFD_Date();
    if (chinese) {
      if (text.compare(at, 3, kDay) == 0) at += 3;
    }
    // Anything left over, such as a time of day, makes the whole text invalid.
    read = at == text.size();
  }
  OFD_Date date;
  if (!read || !IsCalendarDay(year, month, day)) return date;
  date.valid = true;
  date.year = year;
  date.month = month;
  date.day = day;
  return date;
}

const char* OFD_AgreementName(OFD_Agreement agreement) {
  switch (agreement) {
    case OFD_Agreement::kAgree: return "agree";
    case OFD_Agreement::kDisagree: return "disagree";
    case OFD_Agreement::kNotInAttachment: return "not in attachment";
    // Leaves the switch, so a value outside the enumeration gets the same name.
    case OFD_Agreement::kNotShown: break;
  }
  return "not shown";
}

const char* OFD_CoverageName(OFD_Coverage coverage) {
  switch (coverage) {
    case OFD_Coverage::kSigned: return "signed";
    case OFD_Coverage::kUnsigned: return "unsigned";
    case OFD_Coverage::kNone: break;
  }
  return "none";
}
