// The host layer's plain data as JSON: strings always valid UTF-8, numbers
// that read back as what was stored, members in the order set.
#include "varnel/host_value.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using varnel::host::Value;

namespace {

// Checks the JSON text that Value produces, and in places the value it keeps. A parameterised
// suite feeds strings through Value::Text and compares whole output strings; single tests then
// cover object keys, ValidUtf8 on its own, floating-point numbers, and the order and lookup rules
// of arrays and objects.
struct StringCase {
  const char* name;
  std::string in;
  std::string out;  // the JSON string, quotes included
};

class JsonStringTest : public testing::TestWithParam<StringCase> {};

TEST_P(JsonStringTest, IsEscapedAndValidUtf8) {
  EXPECT_EQ(Value::Text(GetParam().in).ToJson(), GetParam().out);
}

const char kFffd[] = "\xEF\xBF\xBD";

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

TEST(ValueJson, KeysAreEscapedLikeStrings) {
  Value object = Value::Object().Set("a\"\xFF", Value::Integer(1));
  EXPECT_EQ(object.ToJson(), std::string("{\"a\\\"") + kFffd + "\":1}");
}

TEST(ValueJson, ValidUtf8ReplacesWhatJsonReplaces) {
  // FF gives one replacement and the unfinished E5 AE two; the C3 that cuts it short still starts
  // a valid character and is kept.
  EXPECT_EQ(varnel::host::ValidUtf8("a\xFF\xE5\xAE\xC3\xA9"),
            std::string("a") + kFffd + kFffd + kFffd + "\xC3\xA9");
}

// A float's number is the double its shortest text reads as, so that JSON
// and a Python float of the same fact agree; the text is that shortest one.
TEST(ValueJson, FloatsAreTheirShortestText) {
  struct Case {
    float in;
    const char* json;
  };
  // Widening 210.1f directly would give about 210.100006, not the double nearest 210.1. 16777217
  // needs 25 bits and a float holds 24, so the literal itself is already 16777216.
  for (const Case& c : {Case{210.1f, "210.1"}, Case{297.0f, "297"}, Case{0.1f, "0.1"},
                        Case{-12.345f, "-12.345"}, Case{1e-7f, "1e-07"},
                        Case{16777217.0f, "16777216"}, Case{3.4028235e38f, "3.4028235e+38"}}) {
    Value number = Value::Number(c.in);
    EXPECT_EQ(number.ToJson(), c.json);
    EXPECT_EQ(number.number(), std::strtod(c.json, nullptr)) << c.json;
    EXPECT_EQ(static_cast<float>(number.number()), c.in) << c.json;
  }
  EXPECT_EQ(Value::Number(0.1).ToJson(), "0.1");
  EXPECT_EQ(Value::Number(1.0 / 3).ToJson(), "0.3333333333333333");
  // JSON has no notation for NaN, so it is written as null.
  EXPECT_EQ(Value::Number(std::strtod("nan", nullptr)).ToJson(), "null");
}

TEST(ValueJson, ContainersKeepOrderAndSetReplacesInPlace) {
  // The second Set of "b" changes its value but not its place, so "b" stays ahead of "a" and the
  // size is 3, not 4.
  Value object = Value::Object()
                     .Set("b", Value::Integer(1))
                     .Set("a", Value::Array().Append(Value()).Append(Value::Bool(true)))
                     .Set("b", Value::TextOrNull(""))
                     .Set("c", Value::TextOrNull("x"));
  EXPECT_EQ(object.ToJson(), "{\"b\":null,\"a\":[null,true],\"c\":\"x\"}");
  EXPECT_EQ(object.size(), 3u);
  // A missing key and an index past the end both read as null instead of failing.
  EXPECT_TRUE(object["missing"].IsNull());
  EXPECT_TRUE(object["a"][5].IsNull());
  EXPECT_EQ(Value::Array().ToJson(), "[]");
  EXPECT_EQ(Value::Object().ToJson(), "{}");
  // This is -(2^53 + 1), which a double cannot hold, so integers must not pass through one.
  EXPECT_EQ(Value::Integer(-9007199254740993ll).ToJson(), "-9007199254740993");
}

}  // namespace
