#ifndef VARNEL_TESTS_PLATFORM_SES_DER_BUILD_H_
#define VARNEL_TESTS_PLATFORM_SES_DER_BUILD_H_

// A tiny DER writer for building seal structures in tests, written apart
// from the reader so that the two check each other.

#include <cstdint>
#include <string>
#include <vector>

namespace dertest {

using Der = std::vector<unsigned char>;

Der Tlv(unsigned char identifier, const Der& content);
Der Seq(const std::vector<Der>& children);
Der Set(const std::vector<Der>& children);
// [number] EXPLICIT (constructed context tag around the children).
Der Ctx(int number, const std::vector<Der>& children);
Der Int(std::int64_t value);
// An INTEGER with exactly these content bytes (negative r or s, say).
Der IntBytes(const Der& content);
Der Bool(bool value);
Der Ia5(const std::string& text);
Der Utf8(const std::string& text);
Der Octets(const Der& content);
Der Octets(const std::string& content);
Der Bits(const Der& content);
Der Bits(const std::string& content);
Der Oid(const std::string& dotted);
Der Utc(const std::string& text);
Der Gen(const std::string& text);
Der Cat(const std::vector<Der>& parts);
Der Text(const std::string& bytes);

}  // namespace dertest

#endif  // VARNEL_TESTS_PLATFORM_SES_DER_BUILD_H_
