/*
 * Checks CCA_String through its buffer, length and comparison results. The tests do not depend on
 * one another, but the last one carries a single string through copy, append, move and assignment,
 * so its later expectations build on the earlier steps.
 */
#include "platform/cca_string.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// Keeps only the direction of a comparison, since its size is not checked: 5 gives 1 - 0 = 1 and
// -5 gives 0 - 1 = -1.
int Sign(int v) { return (v > 0) - (v < 0); }

TEST(CcaStringTest, EmptyHasNoData) {
  const CCA_String cases[] = {CCA_String(), CCA_String(""), CCA_String(nullptr),
                              CCA_String("abc", 0), CCA_String("abc", -1)};
  for (const CCA_String& s : cases) {
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(s.GetLength(), 0);
    EXPECT_EQ(s.GetBuffer(), nullptr);
    EXPECT_STREQ(s.c_str(), "");
    EXPECT_STREQ(static_cast<const char*>(s), "");
  }
}

TEST(CcaStringTest, KeepsLengthAndEmbeddedZeros) {
  CCA_String s("a\0b", 3);
  EXPECT_EQ(s.GetLength(), 3);
  EXPECT_EQ(s.GetAt(1), '\0');
  EXPECT_EQ(s.GetAt(2), 'b');
  EXPECT_EQ(s.GetBuffer()[3], '\0');
  // Would fail if the comparison stopped at the embedded zero, where both strings read "a".
  EXPECT_NE(s, CCA_String("a"));
}

TEST(CcaStringTest, CompareTable) {
  struct Case {
    const char* a;
    const char* b;
    int exact;
    int no_case;
  } cases[] = {
      {"", "", 0, 0},           {"abc", "abc", 0, 0},     {"abc", "ABC", 1, 0},
      {"ab", "abc", -1, -1},    {"abd", "abc", 1, 1},     {"", "a", -1, -1},
      {"Seal-1", "seal-1", -1, 0}, {"\xe5\x8d\xb0", "\xe5\x8d\xb1", -1, -1},
      {"Z", "[", -1, 1},  // folding to lower case puts letters after "["
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    EXPECT_EQ(Sign(CCA_String(c.a).Compare(CCA_String(c.b))), c.exact);
    EXPECT_EQ(Sign(CCA_String(c.a).CompareNoCase(CCA_String(c.b))), c.no_case);
    EXPECT_EQ(CCA_String(c.a) == CCA_String(c.b), c.exact == 0);
  }
}

TEST(CcaStringTest, CopyMoveAndAppend) {
  CCA_String s("seal");
  CCA_String copy(s);
  EXPECT_NE(copy.GetBuffer(), s.GetBuffer());
  s += CCA_String("-");
  s.Append("12345", 2);
  s.Append(nullptr, 4);
  EXPECT_STREQ(s.c_str(), "seal-12");
  EXPECT_STREQ(copy.c_str(), "seal");

  // The source is also the string being extended, so growing it must not lose the 7 characters
  // still to be copied.
  s += s;
  EXPECT_STREQ(s.c_str(), "seal-12seal-12");
  EXPECT_EQ(s.GetLength(), 14);

  CCA_String moved(std::move(s));
  EXPECT_TRUE(s.IsEmpty());
  EXPECT_EQ(moved.GetLength(), 14);
  copy = moved;
  EXPECT_EQ(copy, moved);
  const CCA_String& self = copy;
  // Self-assignment must leave the text as it was.
  copy = self;
  EXPECT_EQ(copy, moved);
  copy.Empty();
  EXPECT_TRUE(copy.IsEmpty());
  EXPECT_EQ(copy.GetBuffer(), nullptr);
}

}  // namespace
