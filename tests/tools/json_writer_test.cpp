/*
 * Checks the exact text JsonWriter produces for strings and object keys, above all for control
 * characters and bytes that are not valid UTF-8. A table of cases runs through one parameterized
 * test, where each case gets a fresh writer whose whole text must match byte for byte. A separate
 * test covers keys, which the table does not reach.
 */
#include "json_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct StringCase {
  const char* name;
  std::string in;
  std::string out;  // the JSON string, quotes included
};

class JsonStringTest : public testing::TestWithParam<StringCase> {};

TEST_P(JsonStringTest, IsEscapedAndValidUtf8) {
  cli::JsonWriter json;
  json.String(GetParam().in);
  EXPECT_EQ(json.Text(), GetParam().out);
}

// U+FFFD in UTF-8. It is a plain array, so the expected strings below start from a std::string to
// make + work.
const char kFffd[] = "\xEF\xBF\xBD";

// Replacement goes by byte, not by sequence: the truncated E5 AE gives two U+FFFD and the
// surrogate ED A0 80 gives three. In Latin1Quote the E9 must not swallow the quote after it, which
// still has to be escaped. The explicit lengths keep embedded NULs that a bare literal would end
// at, and "\xE5\xAE" "a" is split because the a would otherwise be read as a hex digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonStringTest,
    testing::Values(
        StringCase{"Plain", "abc", "\"abc\""},
        StringCase{"Quote", "say \"hi\"", "\"say \\\"hi\\\"\""},
        StringCase{"Backslash", "a\\b", "\"a\\\\b\""},
        StringCase{"Controls", std::string("\x01\n\t\x1f", 4), "\"\\u0001\\u000a\\u0009\\u001f\""},
        StringCase{"Nul", std::string("a\0b", 3), "\"a\\u0000b\""},
        StringCase{"Delete", "\x7f", "\"\x7f\""},
        StringCase{"TwoThreeFourByteKept", "\xC3\xA9\xE5\xAE\x8B\xF0\x9F\x98\x80",
                   "\"\xC3\xA9\xE5\xAE\x8B\xF0\x9F\x98\x80\""},
        StringCase{"HighestCodePointKept", "\xF4\x8F\xBF\xBF", "\"\xF4\x8F\xBF\xBF\""},
        StringCase{"LoneFF", "bad\xFFname.png", std::string("\"bad") + kFffd + "name.png\""},
        StringCase{"LoneContinuation", "\x80", std::string("\"") + kFffd + "\""},
        StringCase{"TruncatedAtEnd", "\xE5\xAE", std::string("\"") + kFffd + kFffd + "\""},
        StringCase{"TruncatedBeforeAscii", "\xE5\xAE" "a", std::string("\"") + kFffd + kFffd +
                                                               "a\""},
        StringCase{"Overlong", "\xC0\xAF", std::string("\"") + kFffd + kFffd + "\""},
        StringCase{"OverlongThreeByte", "\xE0\x80\xAF",
                   std::string("\"") + kFffd + kFffd + kFffd + "\""},
        StringCase{"Surrogate", "\xED\xA0\x80", std::string("\"") + kFffd + kFffd + kFffd + "\""},
        StringCase{"PastUnicode", "\xF4\x90\x80\x80",
                   std::string("\"") + kFffd + kFffd + kFffd + kFffd + "\""},
        StringCase{"Latin1Quote", "\xE9\"", std::string("\"") + kFffd + "\\\"\""}),
    [](const testing::TestParamInfo<StringCase>& info) { return info.param.name; });

TEST(JsonWriter, KeysAreEscapedLikeStrings) {
  cli::JsonWriter json;
  json.BeginObject().Key("a\"\xFF").Integer(1).EndObject();
  EXPECT_EQ(json.Text(), std::string("{\"a\\\"") + kFffd + "\":1}");
}

}  // namespace
