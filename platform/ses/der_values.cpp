/*
 * Decodes the content of single elements into C++ values. Each decoder checks the tag and form
 * first, then the content, and writes its output only once the value has passed, so callers may
 * keep defaults in place. Byte strings and magnitudes come back as views into the caller's buffer,
 * while OIDs and texts are built as new strings.
 */
#include "ses/der.h"

namespace ses {

bool DerToInt64(const DerElement& element, std::int64_t& value) {
  if (!element.Is(der_tag::kInteger) || element.content.empty() || element.content.size > 8) {
    return false;
  }
  const Bytes& c = element.content;
  // Starting from all ones extends the sign of a negative number: FF gives -1, while 00 80 gives
  // 128.
  std::uint64_t bits = (c.data[0] & 0x80) ? ~std::uint64_t(0) : 0;
  for (std::size_t i = 0; i < c.size; ++i) bits = bits << 8 | c.data[i];
  value = static_cast<std::int64_t>(bits);
  return true;
}

bool DerToUnsignedMagnitude(const DerElement& element, Bytes& magnitude) {
  if (!element.Is(der_tag::kInteger) || element.content.empty()) return false;
  Bytes m = element.content;
  // One byte is kept, so zero stays a single 00 and does not become an empty run.
  while (m.size > 1 && m.data[0] == 0) {
    ++m.data;
    --m.size;
  }
  magnitude = m;
  return true;
}

bool DerToBool(const DerElement& element, bool& value) {
  if (!element.Is(der_tag::kBoolean) || element.content.size != 1) return false;
  value = element.content.data[0] != 0;
  return true;
}

bool DerToOid(const DerElement& element, std::string& dotted) {
  if (!element.Is(der_tag::kOid) || element.content.empty()) return false;
  const Bytes& c = element.content;
  if (c.data[c.size - 1] & 0x80) return false;  // the last arc is unfinished
  std::string text;
  std::uint64_t arc = 0;
  bool first = true;
  bool arcStart = true;
  for (std::size_t i = 0; i < c.size; ++i) {
    unsigned char byte = c.data[i];
    if (arcStart && byte == 0x80) return false;  // non-minimal arc
    // The shift by seven below would lose data if one of the top seven bits were set.
    if (arc >> 57) return false;
    arc = arc << 7 | (byte & 0x7F);
    arcStart = !(byte & 0x80);
    if (!arcStart) continue;
    if (first) {
      // The first two arcs share one number, 40 * top + second, and only under top 2 may the
      // second exceed 39: 42 gives 1.2 and 1079 gives 2.999.
      std::uint64_t top = arc < 40 ? 0 : arc < 80 ? 1 : 2;
      text = std::to_string(top) + "." + std::to_string(arc - top * 40);
      first = false;
    } else {
      text += "." + std::to_string(arc);
    }
    arc = 0;
  }
  dotted = text;
  return true;
}

bool DerToBitString(const DerElement& element, Bytes& bits, int* unusedBits) {
  if (!element.Is(der_tag::kBitString) || element.content.empty()) return false;
  int unused = element.content.data[0];
  if (unused > 7 || (element.content.size == 1 && unused != 0)) return false;
  // The unused low bits of the last byte are not masked off; their count goes to callers that pass
  // a pointer for it.
  bits = Bytes{element.content.data + 1, element.content.size - 1};
  if (unusedBits) *unusedBits = unused;
  return true;
}

bool DerToOctets(const DerElement& element, Bytes& octets) {
  if (!element.Is(der_tag::kOctetString)) return false;
  octets = element.content;
  return true;
}

namespace {

void AppendUtf8(std::uint32_t code, std::string& out) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | code >> 6);
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    // Three bytes carry 4, 6 and 6 bits: U+4E2D becomes E4 B8 AD.
    out += static_cast<char>(0xE0 | code >> 12);
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | code >> 18);
    out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

bool BmpToUtf8(const Bytes& c, std::string& out) {
  if (c.size % 2) return false;
  std::string text;
  for (std::size_t i = 0; i < c.size; i += 2) {
    std::uint32_t unit = std::uint32_t(c.data[i]) << 8 | c.data[i + 1];
    // A high surrogate needs a complete low one after it: D83D DE00 gives 0x10000 + 0xF400 + 0x200
    // = U+1F600. Without one, only this unit is consumed and the next is judged by itself.
    if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < c.size) {
      std::uint32_t low = std::uint32_t(c.data[i + 2]) << 8 | c.data[i + 3];
      if (low >= 0xDC00 && low < 0xE000) {
        AppendUtf8(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00), text);
        i += 2;
        continue;
      }
    }
    // A lone surrogate becomes U+FFFD rather than invalid UTF-8.
    AppendUtf8(unit >= 0xD800 && unit < 0xE000 ? 0xFFFD : unit, text);
  }
  out = text;
  return true;
}

}  // namespace

bool DerToText(const DerElement& element, std::string& text) {
  if (!element.present() || element.tagClass != DerClass::kUniversal || element.constructed) {
    return false;
  }
  switch (element.tagNumber) {
    case der_tag::kUtf8String:
    case der_tag::kPrintableString:
    case der_tag::kIa5String:
    case 18:  // NumericString
    case 20:  // TeletexString
    case 26:  // VisibleString
      text = element.content.ToString();
      return true;
    case der_tag::kBmpString: return BmpToUtf8(element.content, text);
    default: return false;
  }
}

bool DerToTimeText(const DerElement& element, std::string& text) {
  // DerToTime relies on this check: once it has passed, an element that is not UTCTime must be
  // GeneralizedTime.
  if (!element.Is(der_tag::kUtcTime) && !element.Is(der_tag::kGeneralizedTime)) return false;
  text = element.content.ToString();
  return true;
}

}  // namespace ses
