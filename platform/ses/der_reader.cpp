/*
 * Splits a DER buffer into elements, with one reader for each nesting level. ReadElement parses a
 * single header and checks its length against the enclosing range; Next commits the result and
 * moves on, while Peek keeps neither the position nor the error. Children and Wrapped open a
 * reader one level further down, so the depth passes from reader to element to reader and the
 * nesting limit holds throughout. The first error stays in the reader, so callers loop on Next and
 * then ask failed() to tell the end from a fault.
 */
#include "ses/der.h"

#include <cstring>

namespace ses {

bool operator==(const Bytes& a, const Bytes& b) {
  // Empty runs are equal whatever their pointers, and memcmp is not reached with a null pointer
  // from an empty run.
  return a.size == b.size && (a.size == 0 || std::memcmp(a.data, b.data, a.size) == 0);
}

const char* DerErrorText(DerError error) {
  switch (error) {
    case DerError::kNone: return "no error";
    case DerError::kTruncated: return "an element runs past its end";
    case DerError::kIndefiniteLength: return "indefinite length";
    case DerError::kBadLength: return "malformed length";
    case DerError::kBadTag: return "malformed tag";
    case DerError::kTooDeep: return "nested too deeply";
    case DerError::kTrailingData: return "bytes after the element";
  }
  return "unknown error";
}

bool DerElement::Is(std::uint32_t universalTag) const {
  if (!present() || tagClass != DerClass::kUniversal || tagNumber != universalTag) return false;
  // The form must match as well: SEQUENCE and SET need the constructed bit, other universal types
  // need it clear, so an OCTET STRING in constructed form (0x24) does not match.
  bool wantsConstructed = universalTag == der_tag::kSequence || universalTag == der_tag::kSet;
  return constructed == wantsConstructed;
}

bool DerElement::IsContext(std::uint32_t number) const {
  return present() && tagClass == DerClass::kContext && tagNumber == number;
}

unsigned char DerElement::Identifier() const {
  if (!present() || tagNumber >= 31) return 0;
  // Class in the top two bits, then the constructed flag, then the number: a constructed context
  // [0] gives 2 << 6 | 0x20 | 0 = 0xA0.
  return static_cast<unsigned char>(static_cast<unsigned>(tagClass) << 6 |
                                    (constructed ? 0x20 : 0) | tagNumber);
}

namespace {

// One element header and its content at `at` within [at, end).
DerError ReadElement(const unsigned char* at, const unsigned char* end, int depth,
                     DerElement& element) {
  const unsigned char* p = at;
  if (p == end) return DerError::kTruncated;
  unsigned char identifier = *p++;
  std::uint32_t number = identifier & 0x1F;
  if (number == 0x1F) {
    number = 0;
    int count = 0;
    for (;;) {
      if (p == end) return DerError::kTruncated;
      unsigned char byte = *p++;
      // Four bytes of seven bits make at most 28 bits, and a first byte of 0x80 would only add
      // leading zeros. The bytes 0x81 0x00 give 1 << 7 | 0 = 128.
      if (++count > 4 || (count == 1 && byte == 0x80)) return DerError::kBadTag;
      number = number << 7 | (byte & 0x7F);
      if (!(byte & 0x80)) break;
    }
    if (number >> 28) return DerError::kBadTag;
  }
  if (p == end) return DerError::kTruncated;
  unsigned char first = *p++;
  std::size_t length = first;
  if (first == 0x80) return DerError::kIndefiniteLength;
  if (first & 0x80) {
    int count = first & 0x7F;
    if (count == 0x7F || count > 8) return DerError::kBadLength;
    if (static_cast<std::size_t>(end - p) < static_cast<std::size_t>(count)) {
      return DerError::kTruncated;
    }
    length = 0;
    for (int i = 0; i < count; ++i) {
      // A set top byte would be shifted out by the next step, so stop before the length wraps. The
      // length bytes 0x82 0x01 0x00 go through 1 and end at 256.
      if (length >> (sizeof(std::size_t) * 8 - 8)) return DerError::kBadLength;
      length = length << 8 | *p++;
    }
  }
  // Compare with the bytes left instead of forming p + length, which could overflow the pointer
  // for a huge length.
  if (length > static_cast<std::size_t>(end - p)) return DerError::kTruncated;
  element.tagClass = static_cast<DerClass>(identifier >> 6);
  element.constructed = (identifier & 0x20) != 0;
  element.tagNumber = number;
  element.whole = Bytes{at, static_cast<std::size_t>(p - at) + length};
  element.content = Bytes{p, length};
  element.depth = depth;
  return DerError::kNone;
}

}  // namespace

DerReader::DerReader(Bytes buffer)
    : at_(buffer.data),
      end_(buffer.data + buffer.size),
      depth_(0),
      error_(buffer.data || buffer.size == 0 ? DerError::kNone : DerError::kTruncated) {}

DerReader::DerReader(const unsigned char* at, const unsigned char* end, int depth, DerError error)
    : at_(at), end_(end), depth_(depth), error_(error) {}

DerReader DerReader::Children(const DerElement& parent) {
  if (!parent.present() || !parent.constructed) {
    return DerReader(nullptr, nullptr, 0, DerError::kTruncated);
  }
  // A parent at depth 31 still gets children at 32; a parent at 32 gets a reader that has already
  // failed.
  if (parent.depth >= kDerMaxDepth) return DerReader(nullptr, nullptr, 0, DerError::kTooDeep);
  return DerReader(parent.content.begin(), parent.content.end(), parent.depth + 1, DerError::kNone);
}

DerReader DerReader::Wrapped(Bytes content, int parentDepth) {
  if (parentDepth >= kDerMaxDepth) return DerReader(nullptr, nullptr, 0, DerError::kTooDeep);
  if (!content.data && content.size) return DerReader(nullptr, nullptr, 0, DerError::kTruncated);
  return DerReader(content.begin(), content.end(), parentDepth + 1, DerError::kNone);
}

bool DerReader::Peek(DerElement& element) const {
  if (error_ != DerError::kNone || at_ == end_) return false;
  DerElement read;
  if (ReadElement(at_, end_, depth_, read) != DerError::kNone) return false;
  element = read;
  return true;
}

bool DerReader::Next(DerElement& element) {
  if (error_ != DerError::kNone || at_ == end_) return false;
  DerElement read;
  error_ = ReadElement(at_, end_, depth_, read);
  if (error_ != DerError::kNone) return false;
  at_ = read.whole.end();
  element = read;
  return true;
}

bool DerReader::NextIs(std::uint32_t universalTag, DerElement& element) {
  DerElement read;
  if (!Peek(read)) {
    Next(read);  // records the error, if any
    return false;
  }
  if (!read.Is(universalTag)) return false;
  return Next(element);
}

bool DerReader::NextIfContext(std::uint32_t number, DerElement& element) {
  DerElement read;
  if (!Peek(read)) {
    Next(read);
    return false;
  }
  if (!read.IsContext(number)) return false;
  return Next(element);
}

bool DerReadSingle(Bytes buffer, DerElement& element, DerError& error) {
  DerReader reader(buffer);
  DerElement read;
  if (!reader.Next(read)) {
    // An empty buffer makes Next return false without an error, so it is reported as truncated
    // here.
    error = reader.failed() ? reader.error() : DerError::kTruncated;
    return false;
  }
  if (!reader.AtEnd()) {
    error = reader.failed() ? reader.error() : DerError::kTrailingData;
    return false;
  }
  element = read;
  error = DerError::kNone;
  return true;
}

bool DerCheckTree(Bytes buffer, DerError& error) {
  DerElement top;
  if (!DerReadSingle(buffer, top, error)) return false;
  // One reader per open constructed element; the depth limit bounds it.
  std::vector<DerReader> open;
  if (top.constructed) open.push_back(DerReader::Children(top));
  // Depth first: the innermost reader advances until it is exhausted, then it is popped and its
  // parent resumes after that child.
  while (!open.empty()) {
    DerReader& reader = open.back();
    DerElement child;
    if (reader.Next(child)) {
      if (child.constructed) {
        DerReader below = DerReader::Children(child);
        if (below.failed()) {
          error = below.error();
          return false;
        }
        // push_back may move the vector's storage and leave `reader` dangling, so nothing may use
        // it until the loop head takes back() afresh.
        open.push_back(below);
      }
      continue;
    }
    if (reader.failed()) {
      error = reader.error();
      return false;
    }
    open.pop_back();
  }
  error = DerError::kNone;
  return true;
}

}  // namespace ses
