/*
 * Builds DER test data from the inside out: the leaf builders turn a value into content bytes, and
 * Seq, Set and Ctx join finished children under a new header. They all end in Tlv, so lengths are
 * computed in one place, from content that is already complete.
 */
#include "der_build.h"

#include <sstream>

namespace dertest {

// Lengths below 128 take one byte. Longer ones get a count byte and big-endian digits without
// leading zeros: 300 is 0x012C, so it becomes 82 01 2C.
Der Tlv(unsigned char identifier, const Der& content) {
  Der out{identifier};
  std::size_t n = content.size();
  if (n < 128) {
    out.push_back(static_cast<unsigned char>(n));
  } else {
    Der digits;
    for (; n; n >>= 8) digits.insert(digits.begin(), static_cast<unsigned char>(n & 0xFF));
    out.push_back(static_cast<unsigned char>(0x80 + digits.size()));
    out.insert(out.end(), digits.begin(), digits.end());
  }
  out.insert(out.end(), content.begin(), content.end());
  return out;
}

Der Cat(const std::vector<Der>& parts) {
  Der out;
  for (const Der& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

Der Text(const std::string& bytes) { return Der(bytes.begin(), bytes.end()); }

Der Seq(const std::vector<Der>& children) { return Tlv(0x30, Cat(children)); }
Der Set(const std::vector<Der>& children) { return Tlv(0x31, Cat(children)); }
Der Ctx(int number, const std::vector<Der>& children) {
  return Tlv(static_cast<unsigned char>(0xA0 + number), Cat(children));
}

Der Int(std::int64_t value) {
  Der bytes;
  for (int i = 7; i >= 0; --i) bytes.push_back(static_cast<unsigned char>(value >> (i * 8)));
  // Drops leading bytes that only repeat the sign, but keeps one where the next byte would flip
  // it: 128 stays 00 80 and -129 stays FF 7F. Zero keeps its single byte.
  while (bytes.size() > 1 &&
         ((bytes[0] == 0 && !(bytes[1] & 0x80)) || (bytes[0] == 0xFF && (bytes[1] & 0x80)))) {
    bytes.erase(bytes.begin());
  }
  return Tlv(0x02, bytes);
}

Der IntBytes(const Der& content) { return Tlv(0x02, content); }
Der Bool(bool value) { return Tlv(0x01, {static_cast<unsigned char>(value ? 0xFF : 0)}); }
Der Ia5(const std::string& text) { return Tlv(0x16, Text(text)); }
Der Utf8(const std::string& text) { return Tlv(0x0C, Text(text)); }
Der Octets(const Der& content) { return Tlv(0x04, content); }
Der Octets(const std::string& content) { return Tlv(0x04, Text(content)); }
Der Bits(const Der& content) {
  // The leading zero says that no bits of the last byte are unused.
  Der body{0};
  body.insert(body.end(), content.begin(), content.end());
  return Tlv(0x03, body);
}
Der Bits(const std::string& content) { return Bits(Text(content)); }
Der Utc(const std::string& text) { return Tlv(0x17, Text(text)); }
Der Gen(const std::string& text) { return Tlv(0x18, Text(text)); }

// Needs at least two numeric arcs, since the first two share one value: 1.2 becomes 42, or 0x2A.
Der Oid(const std::string& dotted) {
  std::vector<unsigned long long> arcs;
  std::stringstream in(dotted);
  std::string part;
  while (std::getline(in, part, '.')) arcs.push_back(std::stoull(part));
  Der body;
  auto put = [&body](unsigned long long arc) {
    // Base 128, high group first, with the top bit set on all bytes but the last: 156 becomes 81
    // 1C.
    Der chunk{static_cast<unsigned char>(arc & 0x7F)};
    for (arc >>= 7; arc; arc >>= 7) {
      chunk.insert(chunk.begin(), static_cast<unsigned char>(0x80 | (arc & 0x7F)));
    }
    body.insert(body.end(), chunk.begin(), chunk.end());
  };
  put(arcs[0] * 40 + arcs[1]);
  for (std::size_t i = 2; i < arcs.size(); ++i) put(arcs[i]);
  return Tlv(0x06, body);
}

}  // namespace dertest
