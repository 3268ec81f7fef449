/*
 * Checks the conversion of CCA_WString between UTF-8 bytes and UTF-16 units in both directions,
 * then its constructors, comparison, copy and move. Two tables cover well-formed and malformed
 * input, with U+FFFD standing in for what cannot be converted. The round trip chains both
 * conversions and expects the same bytes back, which can hold only for well-formed text.
 */
#include "platform/cca_string.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Copies the units by length, so zeros inside the text would be kept, and an empty string with its
// null buffer gives an empty vector.
std::vector<CA_WCHAR> Units(const CCA_WString& s) {
  return std::vector<CA_WCHAR>(s.GetBuffer(), s.GetBuffer() + s.GetLength());
}

// U+1F600 shows how a pair is made: 0x1F600 - 0x10000 = 0xF600, whose upper ten bits 0x3D give
// 0xD83D and whose lower ten bits 0x200 give 0xDE00.
TEST(CcaWStringTest, FromUTF8Table) {
  struct Case {
    std::string bytes;
    std::vector<CA_WCHAR> units;
  } cases[] = {
      {"Seal", {'S', 'e', 'a', 'l'}},
      {"\xc3\xa9", {0x00E9}},
      {"\xe5\x8d\xb0\xe7\xab\xa0", {0x5370, 0x7AE0}},  // two CJK characters
      {"\xf0\x9f\x98\x80", {0xD83D, 0xDE00}},          // outside the BMP: a pair
      {"\xef\xbf\xbf", {0xFFFF}},
      // Malformed input: each maximal bad prefix is one U+FFFD.
      {"\x80", {0xFFFD}},
      {"\xc0\x80", {0xFFFD, 0xFFFD}},              // overlong NUL
      {"\xe0\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD}},  // overlong
      {"\xed\xa0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},  // encoded surrogate
      {"\xf4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},  // past U+10FFFF
      {"\xe5\x8d", {0xFFFD}},                       // truncated at the end
      {"\xe5\x8d" "A", {0xFFFD, 'A'}},                 // truncated before ASCII
      {"\xff" "A", {0xFFFD, 'A'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    CCA_WString s = CCA_WString::FromUTF8(c.bytes.data(), int(c.bytes.size()));
    EXPECT_EQ(Units(s), c.units);
    if (!c.units.empty()) {
      EXPECT_EQ(s.GetBuffer()[s.GetLength()], 0);
    }
  }
}

TEST(CcaWStringTest, FromUTF8LengthAndNull) {
  EXPECT_TRUE(CCA_WString::FromUTF8(nullptr).IsEmpty());
  EXPECT_TRUE(CCA_WString::FromUTF8("").IsEmpty());
  EXPECT_EQ(CCA_WString::FromUTF8("abc").GetLength(), 3);
  // The explicit length carries the text past the zero, where a scan for the terminator would stop
  // after one character.
  EXPECT_EQ(CCA_WString::FromUTF8("a\0b", 3).GetLength(), 3);
  EXPECT_EQ(CCA_WString::FromUTF8("abc", 2).GetLength(), 2);
}

// In the last row the first 0xD83D is followed by another high surrogate, so it alone becomes
// U+FFFD. The second must not be consumed with it, because it still pairs with 0xDE00.
TEST(CcaWStringTest, ToUTF8Table) {
  struct Case {
    std::vector<CA_WCHAR> units;
    std::string bytes;
  } cases[] = {
      {{'o', 'k'}, "ok"},
      {{0x5370}, "\xe5\x8d\xb0"},
      {{0xD83D, 0xDE00}, "\xf0\x9f\x98\x80"},
      {{0xD83D}, "\xef\xbf\xbd"},                      // high surrogate at the end
      {{0xDE00, 'x'}, "\xef\xbf\xbd" "x"},              // lone low surrogate
      {{0xD83D, 'x'}, "\xef\xbf\xbd" "x"},              // high not followed by low
      {{0xD83D, 0xD83D, 0xDE00}, "\xef\xbf\xbd\xf0\x9f\x98\x80"},
  };
  for (const Case& c : cases) {
    CCA_String s = CCA_WString(c.units.data(), int(c.units.size())).ToUTF8();
    EXPECT_EQ(std::string(s.c_str(), s.GetLength()), c.bytes);
  }
  EXPECT_TRUE(CCA_WString().ToUTF8().IsEmpty());
}

TEST(CcaWStringTest, RoundTripKeepsWellFormedText) {
  const std::string text = "\xe5\x90\x88\xe5\x90\x8c\xe4\xb8\x93\xe7\x94\xa8\xe7\xab\xa0 A1 "
                           "\xf0\x9f\x98\x80";
  CCA_String back = CCA_WString::FromUTF8(text.c_str()).ToUTF8();
  EXPECT_EQ(std::string(back.c_str(), back.GetLength()), text);
}

TEST(CcaWStringTest, ConstructorsAndCompare) {
  CCA_WString one(CA_WCHAR(0x5370), 1);
  EXPECT_EQ(one.GetLength(), 1);
  EXPECT_EQ(one[0], 0x5370);
  EXPECT_TRUE(CCA_WString(CA_WCHAR('x'), 0).IsEmpty());
  EXPECT_EQ(CCA_WString(CA_WCHAR('x'), 3), CCA_WString(u"xxx"));
  EXPECT_TRUE(CCA_WString(static_cast<const CA_WCHAR*>(nullptr)).IsEmpty());
  EXPECT_EQ(CCA_WString().GetBuffer(), nullptr);

  EXPECT_LT(CCA_WString(u"ab").Compare(CCA_WString(u"abc")), 0);
  EXPECT_GT(CCA_WString(u"\uFFFF").Compare(CCA_WString(u"a")), 0);  // units compare unsigned
  EXPECT_EQ(CCA_WString(u"").Compare(CCA_WString()), 0);

  CCA_WString copy(one);
  const CCA_WString& self = copy;
  copy = self;
  EXPECT_EQ(copy, one);
  CCA_WString moved(static_cast<CCA_WString&&>(copy));
  EXPECT_TRUE(copy.IsEmpty());
  EXPECT_EQ(moved, one);
}

}  // namespace
