// The values an invoice field is read as, and the normalisation both sides
// of a comparison go through.
#include <gtest/gtest.h>

#include <string>

#include "invoice/invoice_text.h"
#include "platform/ofd_invoice.h"

namespace {

// A decimal is a whole number of units with a count of decimal places: 318.00 is 31800 with scale
// 2. No binary fraction is involved, so 0.1 is exactly 1 with scale 1, and trailing zeros survive
// the way back to text.
TEST(InvoiceValues, DecimalsAreExact) {
  struct Case {
    const char* text;
    bool valid;
    long long units;
    int scale;
    const char* back;
  };
  // Eighteen digits are the most that is accepted, and leading zeros do not count towards them,
  // which is why the long 1.5 row is valid. Commas are accepted only as thousands marks: one to
  // three digits, then groups of exactly three, so 1,234,567 passes and 1234,567 does not. Spaces
  // and currency signs go before that check. An exponent or a percent sign makes the text invalid
  // instead of being cut off.
  const Case cases[] = {
      {"318.00", true, 31800, 2, "318.00"},
      {"25", true, 25, 0, "25"},
      {"-0.5", true, -5, 1, "-0.5"},
      {"+7.25", true, 725, 2, "7.25"},
      {"0.1", true, 1, 1, "0.1"},
      {"\xC2\xA5" "10600.00", true, 1060000, 2, "10600.00"},         // ¥
      {"\xEF\xBF\xA5" "1,234.50", true, 123450, 2, "1234.50"},       // ￥, thousands
      {"\xEF\xBC\x91\xEF\xBC\x92.\xEF\xBC\x93", true, 123, 1, "12.3"},  // full-width 12.3
      {" 1 000 ", true, 1000, 0, "1000"},
      {"000000000000000000000001.5", true, 15, 1, "1.5"},
      {"999999999999999999", true, 999999999999999999LL, 0, "999999999999999999"},
      {"9999999999999999999", false, 0, 0, ""},  // 19 digits
      {"0.0000000000000000001", false, 0, 0, ""},
      {"", false, 0, 0, ""},
      {"-", false, 0, 0, ""},
      {".", false, 0, 0, ""},
      {"1.2.3", false, 0, 0, ""},
      {"1,", false, 0, 0, ""},
      {",1", false, 0, 0, ""},
      {"1,234,567", true, 1234567, 0, "1234567"},
      {"1,23", false, 0, 0, ""},       // not thousands: a decimal comma is not guessed at
      {"1234,567", false, 0, 0, ""},
      {"1,2345.0", false, 0, 0, ""},
      {"1,234.", true, 1234, 0, "1234"},
      {"12.", true, 12, 0, "12"},
      {"1.5e3", false, 0, 0, ""},
      {"6%", false, 0, 0, ""},
      {"NaN", false, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const OFD_Decimal d = OFD_ParseDecimal(c.text);
    EXPECT_EQ(d.valid, c.valid);
    if (!c.valid) continue;
    EXPECT_EQ(d.units, c.units);
    EXPECT_EQ(d.scale, c.scale);
    EXPECT_EQ(OFD_DecimalText(d), c.back);
  }
  // A default decimal is not valid, and its text is empty rather than 0.
  EXPECT_EQ(OFD_DecimalText(OFD_Decimal()), "");
  OFD_Decimal small;
  small.valid = true;
  // With -5 and scale 3 the whole part is 0, which has no sign of its own, so the minus has to be
  // written separately and the zeros after the point filled in.
  small.units = -5;
  small.scale = 3;
  EXPECT_EQ(OFD_DecimalText(small), "-0.005");
}

TEST(InvoiceValues, DatesAreCalendarDays) {
  struct Case {
    const char* text;
    const char* iso;  // "" when not a date
  };
  // Both separators must be the same, and a time after the day is refused. Without separators
  // eight digits are needed. The day is checked against its month and year: 1900 divides by 100
  // but not by 400, so it has no 29 February, while 2000 has one.
  const Case cases[] = {
      {"2020\xE5\xB9\xB4" "10\xE6\x9C\x88" "10\xE6\x97\xA5", "2020-10-10"},  // 2020年10月10日
      {"2020\xE5\xB9\xB4" "8\xE6\x9C\x88" "5\xE6\x97\xA5", "2020-08-05"},
      {"2020-02-29", "2020-02-29"},
      {"2020/2/5", "2020-02-05"},
      {"20201010", "2020-10-10"},
      {" 2020-10-10 ", "2020-10-10"},
      {"\xEF\xBC\x92\xEF\xBC\x90\xEF\xBC\x92\xEF\xBC\x90-01-02", "2020-01-02"},  // full-width year
      {"2021-02-29", ""},
      {"1900-02-29", ""},
      {"2000-02-29", "2000-02-29"},
      {"2020-13-01", ""},
      {"2020-00-10", ""},
      {"2020-04-31", ""},
      {"2020-10", ""},
      {"2020-10/10", ""},
      {"2020-10-10T08:00:00", ""},
      {"2020\xE5\xB9\xB4" "10\xE6\x9C\x88", ""},
      {"abcdefgh", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const OFD_Date date = OFD_ParseDate(c.text);
    // An empty iso stands for an invalid date in both checks, since OFD_DateText gives an empty
    // text for one.
    EXPECT_EQ(date.valid, std::string(c.iso) != "");
    EXPECT_EQ(OFD_DateText(date), c.iso);
  }
}

TEST(InvoiceValues, NormalisationDropsSpacesAndCurrencyAndNarrowsFullWidth) {
  struct Case {
    const char* text;
    const char* normalised;
  };
  // U+FF01 to U+FF5E lie 0xFEE0 above their ASCII forms, so U+FF01 becomes 0x21, the exclamation
  // mark. The full-width yen sign U+FFE5 is outside that range and is dropped as currency. Bytes
  // that do not form UTF-8 pass through unchanged, so two different broken texts do not become
  // equal. The literals are split because a hex escape would otherwise swallow a following digit
  // or letter such as a.
  const Case cases[] = {
      {"01234 56789\t\r\n", "0123456789"},
      {"a\xC2\xA0" "b\xE3\x80\x80" "c", "abc"},                  // no-break, ideographic
      {"\xC2\xA5" "1\xEF\xBF\xA5", "1"},                         // both currency signs
      {"\xEF\xBC\x81\xEF\xBD\x9E", "!~"},                        // U+FF01, U+FF5E
      {"\xEF\xBD\x9F", "\xEF\xBD\x9F"},                          // U+FF5F stays
      {"\xE4\xB8\xAA\xE4\xBA\xBA", "\xE4\xB8\xAA\xE4\xBA\xBA"},  // 个人 stays
      {"\xFF" "a\xC0\xAF", "\xFF" "a\xC0\xAF"},                   // not UTF-8: kept
      {"\xE4\xB8", "\xE4\xB8"},                                   // cut short: kept
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(INVOICE_Normalise(c.text), c.normalised);
  }
}

}  // namespace
