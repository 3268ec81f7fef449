#include "ofd/ofd_xmlpart.h"

#include <iconv.h>

#include <cerrno>
#include <cctype>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "ofd/cofd_xmlnode.h"
#include "ofd/ofd_sizes.h"

OFD_XmlPart::OFD_XmlPart() = default;

OFD_XmlPart::~OFD_XmlPart() {
  // The budget is held by plain pointer, so it must outlive every part charged to it.
  if (budget_) budget_->Release(charged_);
}

int OFD_XmlDepth(const pugi::xml_node& root) {
  // Walked through the parent links: the depth is what is being checked, so
  // no recursion, and no stack to grow either.
  if (!root) return 0;
  int depth = 1;
  int deepest = 1;
  pugi::xml_node node = root;
  for (;;) {
    if (pugi::xml_node child = node.first_child()) {
      node = child;
      ++depth;
    } else {
      while (node != root && !node.next_sibling()) {
        node = node.parent();
        --depth;
      }
      if (node == root) break;
      node = node.next_sibling();
    }
    if (depth > deepest && node.type() == pugi::node_element) deepest = depth;
  }
  return deepest;
}

namespace {

// The encoding named by the XML declaration, lower-cased; "" when none.
std::string DeclaredEncoding(const unsigned char* data, std::size_t size) {
  std::string head(reinterpret_cast<const char*>(data), size < 256 ? size : 256);
  // A byte order mark in front also fails this test; the encoding is then left for the parser to
  // detect.
  if (head.compare(0, 5, "<?xml") != 0) return std::string();
  std::size_t end = head.find("?>");
  std::size_t at = head.find("encoding");
  // A match past the "?>" is content that happens to hold the word, not the declaration.
  if (at == std::string::npos || (end != std::string::npos && at > end)) return std::string();
  std::size_t quote = head.find_first_of("\"'", at);
  if (quote == std::string::npos) return std::string();
  std::size_t close = head.find(head[quote], quote + 1);
  if (close == std::string::npos) return std::string();
  std::string name = head.substr(quote + 1, close - quote - 1);
  for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return name;
}

// Parts from older producers are GB2312/GBK/GB18030, which the XML parser
// does not read; they are turned into UTF-8 first (GB18030 covers the other
// two). False when the bytes are not valid in it.
bool Gb18030ToUtf8(const unsigned char* data, std::size_t size, std::vector<unsigned char>& out) {
  iconv_t cd = iconv_open("UTF-8", "GB18030");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::vector<unsigned char> result(size * 2 + 16);
  char* in = const_cast<char*>(reinterpret_cast<const char*>(data));
  std::size_t inLeft = size;
  std::size_t done = 0;
  bool ok = true;
  while (inLeft > 0) {
    // Worked out anew on each round, because growing `result` may move it. `in` and `inLeft` are
    // advanced by iconv, so the next call goes on where the last one stopped.
    char* outPtr = reinterpret_cast<char*>(result.data() + done);
    std::size_t outLeft = result.size() - done;
    std::size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    done = result.size() - outLeft;
    if (rc != static_cast<std::size_t>(-1)) break;
    // E2BIG only means that the output is full. Anything else is an invalid sequence or a
    // character cut off at the end, and refuses the whole part.
    if (errno != E2BIG) {
      ok = false;
      break;
    }
    result.resize(result.size() * 2);
  }
  iconv_close(cd);
  if (!ok) return false;
  result.resize(done);
  out.swap(result);
  return true;
}

// "&#0;" (or "&#x00;"): NUL is no XML character, and the parser would hand
// the text out cut short at it, "a.xml&#0;b" read as "a.xml".
bool ReferencesNul(const std::vector<unsigned char>& bytes) {
  const unsigned char* at = bytes.data();
  const unsigned char* end = at + bytes.size();
  while ((at = static_cast<const unsigned char*>(std::memchr(at, '&', std::size_t(end - at))))) {
    const unsigned char* next = at + 1;
    if (next < end && *next == '#') {
      ++next;
      if (next < end && (*next == 'x' || *next == 'X')) ++next;
      const unsigned char* digits = next;
      while (next < end && *next == '0') ++next;
      if (next > digits && next < end && *next == ';') return true;
    }
    at = next;
  }
  return false;
}

}  // namespace

std::unique_ptr<OFD_XmlPart> OFD_XmlPart::Parse(std::vector<unsigned char> bytes,
                                                 const OFD_XmlLimits& limits, std::string& error,
                                                 const OFD_XmlScan* scanned) {
  if (bytes.empty()) {
    error = "is empty";
    return nullptr;
  }
  bool converted = false;
  std::string encoding = DeclaredEncoding(bytes.data(), bytes.size());
  if (encoding == "gb2312" || encoding == "gbk" || encoding == "gb18030") {
    std::vector<unsigned char> utf8;
    if (!Gb18030ToUtf8(bytes.data(), bytes.size(), utf8) || utf8.empty()) {
      error = "is not valid " + encoding;
      return nullptr;
    }
    // The declaration still names the old encoding; the parser is told.
    bytes.swap(utf8);
    converted = true;
    scanned = nullptr;
  }
  if (ReferencesNul(bytes)) {
    error = "is not well-formed XML (a character reference to NUL)";
    return nullptr;
  }
  OFD_XmlScan scan;
  if (!scanned) {
    scan.Feed(bytes.data(), bytes.size());
    scanned = &scan;
  }
  if (!OFD_XmlScanFits(*scanned, limits, error)) return nullptr;
  long long charge = scanned->EstimatedBytes();
  // UTF-16 and UTF-32 parts are turned into UTF-8 by the parser, in a copy.
  if (bytes.size() >= 2 && (bytes[0] == 0 || bytes[1] == 0 || bytes[0] >= 0xFE)) {
    charge += static_cast<long long>(bytes.size()) * 3 / 2;
  }
  if (limits.budget && !limits.budget->Charge(charge)) {
    error = "needs more than " + OFD_FormatBytes(charge) + " for its XML, past the " +
            OFD_FormatBytes(limits.budget->limit()) + " budget of a " + limits.budget->holder() + " (" +
            OFD_FormatBytes(limits.budget->used()) + " already in use)";
    return nullptr;
  }
  std::unique_ptr<OFD_XmlPart> part(new OFD_XmlPart);
  part->budget_ = limits.budget;
  part->charged_ = limits.budget ? charge : 0;
  part->bytes_.swap(bytes);
  // Whitespace-only text is kept where it is an element's only content: a
  // TextCode of one space is a glyph position.
  pugi::xml_parse_result result = part->doc_.load_buffer_inplace(
      part->bytes_.data(), part->bytes_.size(), pugi::parse_default | pugi::parse_ws_pcdata_single,
      converted ? pugi::encoding_utf8 : pugi::encoding_auto);
  if (result.status == pugi::status_out_of_memory) throw std::bad_alloc();
  if (!result) {
    error = std::string("is not well-formed XML (") + result.description() + " at byte " +
            std::to_string(result.offset) + ")";
    return nullptr;
  }
  pugi::xml_node root = part->Root();
  if (!root) {
    error = "has no root element";
    return nullptr;
  }
  if (OFD_XmlDepth(root) > limits.maxDepth) {
    error = "nests XML elements deeper than " + std::to_string(limits.maxDepth) +
            ", the limit of a part";
    return nullptr;
  }
  return part;
}

ICA_XMLNode* OFD_XmlPart::Wrap(const pugi::xml_node& node) const {
  if (!node) return nullptr;
  std::lock_guard<std::mutex> lock(mutex_);
  // The first request for a node inserts an empty slot, filled under the same lock, so concurrent
  // callers get the same view. Callers must not delete it.
  std::unique_ptr<COFD_XmlNode>& view = views_[node.internal_object()];
  if (!view) view.reset(new COFD_XmlNode(this, node));
  return view.get();
}
