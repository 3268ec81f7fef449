#ifndef VARNEL_PLATFORM_SES_DER_H_
#define VARNEL_PLATFORM_SES_DER_H_

// A bounded DER reader for seal files, signed values and the certificates
// inside them. It never copies: every element is a view into the caller's
// buffer, which must outlive the elements read from it. Lengths are checked
// against the enclosing element, indefinite lengths are refused, nesting is
// limited (kDerMaxDepth) and nothing recurses on the input, so hostile bytes
// cost at most one pass over the buffer.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ses_export.h"

namespace ses {

// A borrowed run of bytes.
struct Bytes {
  const unsigned char* data = nullptr;
  std::size_t size = 0;

  bool empty() const { return size == 0; }
  const unsigned char* begin() const { return data; }
  const unsigned char* end() const { return data + size; }
  std::string ToString() const { return std::string(reinterpret_cast<const char*>(data), size); }
  std::vector<unsigned char> ToVector() const { return std::vector<unsigned char>(begin(), end()); }
};

SES_EXPORT bool operator==(const Bytes& a, const Bytes& b);  // same content
inline bool operator!=(const Bytes& a, const Bytes& b) { return !(a == b); }

// Deeper nesting than this is refused: seals, signed values and X.509
// certificates stay well below it.
constexpr int kDerMaxDepth = 32;

enum class DerError {
  kNone,
  kTruncated,         // a header or content runs past its enclosing element
  kIndefiniteLength,  // 0x80: BER only
  kBadLength,         // reserved length form, or more than 8 length bytes
  kBadTag,            // high tag number that does not fit 28 bits
  kTooDeep,           // nesting beyond kDerMaxDepth
  kTrailingData,      // bytes after the single element a caller expected
};

SES_EXPORT const char* DerErrorText(DerError error);

// Tag classes, as the top two bits of the identifier octet.
enum class DerClass : unsigned char {
  kUniversal = 0,
  kApplication = 1,
  kContext = 2,
  kPrivate = 3,
};

// Universal tag numbers met in seal structures.
namespace der_tag {
constexpr std::uint32_t kBoolean = 1;
constexpr std::uint32_t kInteger = 2;
constexpr std::uint32_t kBitString = 3;
constexpr std::uint32_t kOctetString = 4;
constexpr std::uint32_t kNull = 5;
constexpr std::uint32_t kOid = 6;
constexpr std::uint32_t kUtf8String = 12;
constexpr std::uint32_t kSequence = 16;
constexpr std::uint32_t kSet = 17;
constexpr std::uint32_t kPrintableString = 19;
constexpr std::uint32_t kIa5String = 22;
constexpr std::uint32_t kUtcTime = 23;
constexpr std::uint32_t kGeneralizedTime = 24;
constexpr std::uint32_t kBmpString = 30;
}  // namespace der_tag

// One element: its identifier, its exact bytes as stored (header and
// content, `whole`) and its content. An element read by nobody is empty
// (`present()` false).
struct SES_EXPORT DerElement {
  DerClass tagClass = DerClass::kUniversal;
  bool constructed = false;
  std::uint32_t tagNumber = 0;
  Bytes whole;    // the exact DER span: what signatures are computed over
  Bytes content;  // after the identifier and length octets
  int depth = 0;  // 0 for a top-level element

  bool present() const { return whole.data != nullptr; }
  // A universal element with this tag number (constructed for SEQUENCE/SET).
  bool Is(std::uint32_t universalTag) const;
  // A context-specific [number] element.
  bool IsContext(std::uint32_t number) const;
  // The identifier octet when the tag number is below 31, else 0.
  unsigned char Identifier() const;
};

// Reads the elements of one level, one after the other: the whole buffer
// given to the constructor, or the content of a constructed element with
// Children(). A failed read stops the reader for good and keeps the reason.
class SES_EXPORT DerReader {
 public:
  // The top level of `buffer`.
  explicit DerReader(Bytes buffer);
  DerReader(const unsigned char* data, std::size_t size) : DerReader(Bytes{data, size}) {}
  // The children of `parent`. Reading fails with kTooDeep when the parent
  // sits at kDerMaxDepth already, and at once when the parent is primitive
  // or absent (kTruncated), so a caller never walks into the unknown.
  static DerReader Children(const DerElement& parent);
  // The content of a primitive OCTET STRING or BIT STRING read as DER
  // (signed blocks wrap structures that way); `depth` continues the parent's.
  static DerReader Wrapped(Bytes content, int parentDepth);

  bool AtEnd() const { return error_ == DerError::kNone && at_ == end_; }
  bool failed() const { return error_ != DerError::kNone; }
  DerError error() const { return error_; }

  // The next element; false at the end or on error (see error()).
  bool Next(DerElement& element);
  // Next() that also requires a universal tag; on a different tag the
  // reader stays where it was and returns false without an error.
  bool NextIs(std::uint32_t universalTag, DerElement& element);
  // The next element when it is the context-specific [number]; otherwise
  // the reader stays and false is returned (an absent OPTIONAL field).
  bool NextIfContext(std::uint32_t number, DerElement& element);
  // Peeks at the next element without moving; false at the end or on error.
  bool Peek(DerElement& element) const;

 private:
  DerReader(const unsigned char* at, const unsigned char* end, int depth, DerError error);

  const unsigned char* at_ = nullptr;
  const unsigned char* end_ = nullptr;
  int depth_ = 0;
  DerError error_ = DerError::kNone;
};

// Exactly one element spanning the whole buffer; false with `error` set
// otherwise (kTrailingData when bytes follow it).
SES_EXPORT bool DerReadSingle(Bytes buffer, DerElement& element, DerError& error);

// Walks every element below `buffer`'s single top-level element with an
// explicit stack (no recursion) and checks that every constructed element
// is well formed down to the leaves. Primitive contents are not looked into.
SES_EXPORT bool DerCheckTree(Bytes buffer, DerError& error);

// Value decoders: false when the element is not of that type or its content
// is malformed. Outputs are left as they were on failure.

// INTEGER that fits in 64 bits (signed, two's complement).
SES_EXPORT bool DerToInt64(const DerElement& element, std::int64_t& value);
// INTEGER read as an unsigned magnitude: leading zero bytes dropped, the
// sign bit ignored. Real signature values store r and s with the top bit
// set and no leading zero; they mean the unsigned number.
SES_EXPORT bool DerToUnsignedMagnitude(const DerElement& element, Bytes& magnitude);
SES_EXPORT bool DerToBool(const DerElement& element, bool& value);
// OBJECT IDENTIFIER as dotted text ("1.2.156.10197.1.501"); arcs above 64
// bits are refused.
SES_EXPORT bool DerToOid(const DerElement& element, std::string& dotted);
// BIT STRING: its bits after the unused-bits octet, which must be 0..7 (0
// when the string is empty).
SES_EXPORT bool DerToBitString(const DerElement& element, Bytes& bits, int* unusedBits = nullptr);
// Primitive OCTET STRING content.
SES_EXPORT bool DerToOctets(const DerElement& element, Bytes& octets);
// IA5String, PrintableString, UTF8String, VisibleString, NumericString or
// TeletexString as stored (UTF-8 for UTF8String, the others 8-bit);
// BMPString converted from UTF-16BE to UTF-8.
SES_EXPORT bool DerToText(const DerElement& element, std::string& text);
// UTCTime or GeneralizedTime text as stored ("200422021807Z").
SES_EXPORT bool DerToTimeText(const DerElement& element, std::string& text);

// A calendar time from UTCTime/GeneralizedTime text, in UTC. Fractions of a
// second are dropped; an offset (+hhmm/-hhmm) is applied; no zone means UTC.
struct SES_EXPORT DerTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  // Seconds since 1970-01-01T00:00:00Z.
  std::int64_t ToUnixSeconds() const;
  // "2020-04-22T02:18:07Z".
  std::string ToIso8601() const;
};
// `utc` chooses the two-digit-year form (UTCTime: 50..99 = 19xx).
SES_EXPORT bool DerParseTime(const std::string& text, bool utc, DerTime& time);
// Either time type of element.
SES_EXPORT bool DerToTime(const DerElement& element, DerTime& time);

// Writing, for the few structures verification rebuilds: identifier and
// length octets in front of `content`.
SES_EXPORT std::vector<unsigned char> DerEncode(unsigned char identifier, Bytes content);
// A SEQUENCE whose content is the given elements' exact bytes, in order.
SES_EXPORT std::vector<unsigned char> DerWrapSequence(const std::vector<Bytes>& parts);

}  // namespace ses

#endif  // VARNEL_PLATFORM_SES_DER_H_
