// Value decoders and times.
#include <gtest/gtest.h>

#include <deque>

#include "der_build.h"
#include "ses/der.h"

namespace {

using dertest::Der;
using ses::Bytes;
using ses::DerElement;

// Elements point into their bytes, which therefore live as long as the test.
DerElement Read(const Der& der) {
  // A deque leaves its existing entries in place when it grows, so elements returned by earlier
  // calls stay valid. Nothing is removed before the program ends.
  static std::deque<Der> kept;
  kept.push_back(der);
  DerElement element;
  ses::DerError error;
  // A failed read is reported but does not stop the caller, which then gets the element as the
  // reader left it.
  EXPECT_TRUE(ses::DerReadSingle(Bytes{kept.back().data(), kept.back().size()}, element, error));
  return element;
}

// The values cover both ends of the sign rule: 128 needs a leading 00, and FF 7F is -129. Nine
// bytes starting 00 80 are 2 to the power 63, one more than an int64 holds. Empty content and a
// wrong tag are refused too.
TEST(DerValues, Integers) {
  struct Case {
    Der bytes;
    bool ok;
    std::int64_t value;
  } cases[] = {
      {{0x02, 0x01, 0x00}, true, 0},
      {{0x02, 0x01, 0x7F}, true, 127},
      {{0x02, 0x02, 0x00, 0x80}, true, 128},
      {{0x02, 0x01, 0xFF}, true, -1},
      {{0x02, 0x02, 0xFF, 0x7F}, true, -129},
      {{0x02, 0x08, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, true, INT64_MAX},
      {{0x02, 0x09, 0x00, 0x80, 0, 0, 0, 0, 0, 0, 0}, false, 0},
      {{0x02, 0x00}, false, 0},
      {{0x04, 0x01, 0x01}, false, 0},
  };
  for (const Case& c : cases) {
    // A marker value shows that a refused element leaves the output untouched.
    std::int64_t value = 12345;
    EXPECT_EQ(ses::DerToInt64(Read(c.bytes), value), c.ok) << testing::PrintToString(c.bytes);
    EXPECT_EQ(value, c.ok ? c.value : 12345) << testing::PrintToString(c.bytes);
  }
}

// Leading zeros are dropped, but zero itself keeps one byte. 80 01 would be -32767 as a signed
// number; here it must come out as 32769, the same as 00 80 01.
TEST(DerValues, UnsignedMagnitudesIgnoreTheSignBit) {
  struct Case {
    Der content;
    Der magnitude;
  } cases[] = {
      {{0x00, 0x80, 0x01}, {0x80, 0x01}},  // proper DER for a large positive number
      {{0x80, 0x01}, {0x80, 0x01}},        // stored "negative": the same number meant
      {{0x00, 0x00, 0x05}, {0x05}},
      {{0x00}, {0x00}},
  };
  for (const Case& c : cases) {
    Bytes magnitude;
    // IntBytes stores the content as given, whereas Int would only produce the minimal signed
    // form.
    ASSERT_TRUE(ses::DerToUnsignedMagnitude(Read(dertest::IntBytes(c.content)), magnitude));
    EXPECT_EQ(magnitude.ToVector(), c.magnitude);
  }
}

// Goes from dotted text to DER and back. In 2.999.1 the first two arcs share the value 2 * 40 +
// 999 = 1079, which must split as 2 and 999, so the first arc may not simply be the value divided
// by 40.
TEST(DerValues, ObjectIdentifiers) {
  for (const char* dotted : {"1.2.156.10197.1.501", "1.2.156.10197.1.401.2", "2.5.4.3", "2.999.1",
                             "0.9.2342.19200300.100.1.1", "1.2.840.113549.1.9.4"}) {
    std::string text;
    EXPECT_TRUE(ses::DerToOid(Read(dertest::Oid(dotted)), text)) << dotted;
    EXPECT_EQ(text, dotted);
  }
  // 86 announces another byte that never comes, a leading 80 is only padding, and the last case
  // has ten groups of seven bits, 70 in all.
  struct Bad {
    const char* what;
    Der bytes;
  } bad[] = {{"empty", {0x06, 0x00}},
             {"unfinished arc", {0x06, 0x02, 0x2A, 0x86}},
             {"non-minimal arc", {0x06, 0x03, 0x2A, 0x80, 0x01}},
             {"arc beyond 64 bits",
              {0x06, 0x0B, 0x2A, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}}};
  for (const Bad& b : bad) {
    // The text must survive a refusal unchanged.
    std::string text = "kept";
    EXPECT_FALSE(ses::DerToOid(Read(b.bytes), text)) << b.what;
    EXPECT_EQ(text, "kept");
  }
}

TEST(DerValues, BitStrings) {
  Bytes bits;
  // Starts outside the valid range of 0 to 7, so the zero expected below must have been written by
  // the decoder.
  int unused = -1;
  EXPECT_TRUE(ses::DerToBitString(Read({0x03, 0x03, 0x00, 0xAB, 0xCD}), bits, &unused));
  EXPECT_EQ(bits.ToVector(), (Der{0xAB, 0xCD}));
  EXPECT_EQ(unused, 0);
  EXPECT_TRUE(ses::DerToBitString(Read({0x03, 0x02, 0x04, 0xF0}), bits, &unused));
  EXPECT_EQ(unused, 4);
  // The count of unused bits is optional for the caller. A lone 00 is a valid empty string.
  EXPECT_TRUE(ses::DerToBitString(Read({0x03, 0x01, 0x00}), bits));
  EXPECT_TRUE(bits.empty());
  // The three refusals are a missing count byte, a count of 8, and a count of 1 with no byte to
  // take it from.
  EXPECT_FALSE(ses::DerToBitString(Read({0x03, 0x00}), bits));
  EXPECT_FALSE(ses::DerToBitString(Read({0x03, 0x02, 0x08, 0x00}), bits));
  EXPECT_FALSE(ses::DerToBitString(Read({0x03, 0x01, 0x01}), bits));
}

// Results are UTF-8 whatever the source type. BMPString content is read as UTF-16 with the high
// byte first: D83D DE00 joins into U+1F600, while a lone DC00 turns into the replacement character
// instead of failing. An odd number of bytes is refused.
TEST(DerValues, TextTypes) {
  struct Case {
    Der bytes;
    bool ok;
    std::string text;
  } cases[] = {
      {dertest::Ia5("ES"), true, "ES"},
      {dertest::Utf8("\xE6\xB5\x8B\xE8\xAF\x95"), true, "\xE6\xB5\x8B\xE8\xAF\x95"},
      {{0x13, 0x02, 'C', 'N'}, true, "CN"},
      {{0x1E, 0x04, 0x6D, 0x4B, 0x8B, 0xD5}, true, "\xE6\xB5\x8B\xE8\xAF\x95"},  // BMPString
      {{0x1E, 0x04, 0xD8, 0x3D, 0xDE, 0x00}, true, "\xF0\x9F\x98\x80"},          // a pair
      {{0x1E, 0x02, 0xDC, 0x00}, true, "\xEF\xBF\xBD"},                          // lone half
      {{0x1E, 0x03, 0x00, 0x41, 0x00}, false, ""},
      {dertest::Int(1), false, ""},
  };
  for (const Case& c : cases) {
    std::string text;
    EXPECT_EQ(ses::DerToText(Read(c.bytes), text), c.ok) << testing::PrintToString(c.bytes);
    if (c.ok) {
      EXPECT_EQ(text, c.text);
    }
  }
}

// Two-digit years from 50 count as 19xx and those below as 20xx. Fractions are dropped, and an
// offset is subtracted to reach UTC, so 00:30 at +0100 is 23:30 the day before. A missing Z is
// accepted for the four-digit form but not for the two-digit one.
TEST(DerValues, Times) {
  struct Case {
    const char* text;
    bool utc;
    bool ok;
    const char* iso;
  } cases[] = {
      {"200422021807Z", true, true, "2020-04-22T02:18:07Z"},
      {"991231235959Z", true, true, "1999-12-31T23:59:59Z"},
      {"500101000000Z", true, true, "1950-01-01T00:00:00Z"},
      {"4912312359Z", true, true, "2049-12-31T23:59:00Z"},
      {"20200422020900Z", false, true, "2020-04-22T02:09:00Z"},
      {"20200422020900.123Z", false, true, "2020-04-22T02:09:00Z"},
      {"20200422020900", false, true, "2020-04-22T02:09:00Z"},
      {"20200101003000+0100", false, true, "2019-12-31T23:30:00Z"},
      {"20201231233000-0100", false, true, "2021-01-01T00:30:00Z"},
      {"20240229120000Z", false, true, "2024-02-29T12:00:00Z"},
      {"20230229120000Z", false, false, ""},
      {"200422021807", true, false, ""},
      {"20201332000000Z", false, false, ""},
      {"20200422020900Zjunk", false, false, ""},
      {"2020042202", false, false, ""},
      {"", false, false, ""},
  };
  for (const Case& c : cases) {
    ses::DerTime time;
    EXPECT_EQ(ses::DerParseTime(c.text, c.utc, time), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(time.ToIso8601(), c.iso) << c.text;
    }
  }
  ses::DerTime epoch;
  ASSERT_TRUE(ses::DerParseTime("19700101000000Z", false, epoch));
  EXPECT_EQ(epoch.ToUnixSeconds(), 0);
  ses::DerTime later;
  ASSERT_TRUE(ses::DerParseTime("200422021807Z", true, later));
  // 18374 days of 86400 seconds, plus 8287 seconds for 02:18:07.
  EXPECT_EQ(later.ToUnixSeconds(), 1587521887);
}

}  // namespace
