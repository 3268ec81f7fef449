/*
 * Encodes DER elements as identifier, shortest length form and content, and joins encoded parts
 * into a SEQUENCE.
 */
#include "ses/der.h"

namespace ses {

std::vector<unsigned char> DerEncode(unsigned char identifier, Bytes content) {
  std::vector<unsigned char> out;
  out.reserve(content.size + 10);
  out.push_back(identifier);
  if (content.size < 0x80) {
    out.push_back(static_cast<unsigned char>(content.size));
  } else {
    unsigned char digits[sizeof(std::size_t)];
    int count = 0;
    // Digits are collected lowest byte first and written in reverse: a size of 300 is 0x012C, so
    // the length becomes 82 01 2C. Sizes below 128 took the single byte above.
    for (std::size_t n = content.size; n; n >>= 8) digits[count++] = static_cast<unsigned char>(n);
    out.push_back(static_cast<unsigned char>(0x80 | count));
    while (count) out.push_back(digits[--count]);
  }
  out.insert(out.end(), content.begin(), content.end());
  return out;
}

std::vector<unsigned char> DerWrapSequence(const std::vector<Bytes>& parts) {
  std::vector<unsigned char> content;
  for (const Bytes& part : parts) content.insert(content.end(), part.begin(), part.end());
  return DerEncode(0x30, Bytes{content.data(), content.size()});
}

}  // namespace ses
