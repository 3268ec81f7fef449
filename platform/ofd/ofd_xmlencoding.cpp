/*
 * Converts an XML part from the encoding it declares to UTF-8 with iconv and rewrites the
 * declaration to match. A part that declares no encoding, or UTF-8, UTF-16 or ASCII, is accepted
 * unchanged. The conversion fills a buffer of its own that is swapped in at the very end, so a
 * failure sets the error and leaves the caller's bytes as they were.
 */
#include "ofd/ofd_xmlencoding.h"

#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>

namespace {

// Where the declaration's encoding value lies; false when none is declared.
bool FindEncoding(const std::vector<unsigned char>& bytes, std::size_t& begin, std::size_t& end) {
  // The declaration must start at the first byte and end within 256 bytes, otherwise it counts as
  // absent.
  const std::string head(bytes.begin(), bytes.begin() + std::min<std::size_t>(bytes.size(), 256));
  if (head.rfind("<?xml", 0) != 0) return false;
  const std::size_t close = head.find("?>");
  std::size_t at = head.find("encoding");
  // The bound at `close` keeps the word "encoding" in later content from being taken for the
  // declaration's.
  if (close == std::string::npos || at == std::string::npos || at > close) return false;
  at = head.find_first_of("\"'", at);
  if (at == std::string::npos || at > close) return false;
  // The value ends at the same kind of quote that opened it. In <?xml version="1.0"
  // encoding="GBK"?> begin is 30 and end is 33, one past the K.
  const std::size_t stop = head.find(head[at], at + 1);
  if (stop == std::string::npos || stop > close) return false;
  begin = at + 1;
  end = stop;
  return true;
}

std::string Lower(std::string text) {
  // tolower is undefined for negative values, which a plain char can hold.
  for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return text;
}

struct IconvCloser {
  void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};

}  // namespace

bool OFD_XmlToUtf8(std::vector<unsigned char>& bytes, std::string& error) {
  std::size_t begin = 0, end = 0;
  if (!FindEncoding(bytes, begin, end)) return true;
  const std::string name(bytes.begin() + static_cast<long>(begin),
                         bytes.begin() + static_cast<long>(end));
  const std::string lower = Lower(name);
  // rfind with position 0 tests for a prefix, so "utf-16le" and "utf-16be" match too.
  if (lower == "utf-8" || lower == "utf8" || lower.rfind("utf-16", 0) == 0 ||
      lower == "us-ascii" || lower == "ascii") {
    return true;
  }
  iconv_t opened = iconv_open("UTF-8", name.c_str());
  if (opened == reinterpret_cast<iconv_t>(-1)) {
    error = "declares an encoding that cannot be read (" + name + ")";
    return false;
  }
  // Takes ownership only after the failure test, so an invalid descriptor is never closed and
  // every later return closes the valid one.
  std::unique_ptr<void, IconvCloser> cd(opened);
  std::vector<unsigned char> out;
  // UTF-8 takes at most three bytes for a character any of these encode in two.
  out.resize(bytes.size() / 2 * 3 + 16);
  char* in = reinterpret_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  char* to = reinterpret_cast<char*>(out.data());
  std::size_t toLeft = out.size();
  while (inLeft > 0) {
    // iconv moves the pointers and remaining counts itself, even when it stops early, so the next
    // round resumes where it left off.
    if (iconv(opened, &in, &inLeft, &to, &toLeft) != static_cast<std::size_t>(-1)) continue;
    // Only a full output buffer can be mended; an invalid or cut-off sequence ends the conversion.
    if (errno != E2BIG) {
      error = "is not " + name + " throughout";
      return false;
    }
    // resize may move the storage, so the offset is saved and `to` rebuilt from it. A full buffer
    // of 1516 bytes grows to 2290.
    const std::size_t used = out.size() - toLeft;
    out.resize(out.size() + out.size() / 2 + 16);
    to = reinterpret_cast<char*>(out.data()) + used;
    toLeft = out.size() - used;
  }
  // A stateful encoding ends in its initial state.
  if (iconv(opened, nullptr, nullptr, &to, &toLeft) == static_cast<std::size_t>(-1)) {
    error = "is not " + name + " throughout";
    return false;
  }
  // Drops the unwritten tail, which would otherwise follow the document as zero bytes.
  out.resize(out.size() - toLeft);
  std::size_t newBegin = 0, newEnd = 0;
  // The value is located afresh in the converted text, whose declaration would otherwise still
  // name the old encoding.
  if (FindEncoding(out, newBegin, newEnd)) {
    out.erase(out.begin() + static_cast<long>(newBegin), out.begin() + static_cast<long>(newEnd));
    static const char kUtf8[] = "UTF-8";
    out.insert(out.begin() + static_cast<long>(newBegin), kUtf8, kUtf8 + 5);
  }
  bytes.swap(out);
  return true;
}
