/*
 * Estimates from the raw bytes of an XML part how much memory its parsed tree will take, and holds
 * that against an element limit and a shared budget. OFD_XmlScan adds up counts over successive
 * Feed calls, with two flags carrying markup cut at the end of a piece into the next.
 * OFD_XmlScanFits only compares and reserves nothing; memory is taken by OFD_XmlBudget::Charge.
 */
#include "ofd/ofd_xmlbudget.h"

#include <cstring>

#include "ofd/ofd_sizes.h"

bool OFD_XmlBudget::Charge(long long bytes) {
  long long used = used_.load();
  do {
    // Subtracting from the limit avoids the overflow that used + bytes could run into. With limit
    // 100 and 70 in use, 30 fits and 31 does not.
    if (bytes > limit_ - used) return false;
  } while (!used_.compare_exchange_weak(used, used + bytes));
  return true;
}

namespace {

bool IsSpace(unsigned char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; }

// "</" ends an element and "<?" is a declaration or instruction, which the
// parser drops; everything else ("<a", "<![CDATA[") makes a node.
bool OpensNode(unsigned char next) { return next != '/' && next != '?'; }

// Each kind of byte is found with memchr: the scan runs at memory speed and
// costs little where every comparison is instrumented.
template <typename Visit>
void ForEach(const unsigned char* data, std::size_t size, unsigned char wanted, Visit visit) {
  const unsigned char* end = data + size;
  for (const unsigned char* at = data; at < end; ++at) {
    at = static_cast<const unsigned char*>(std::memchr(at, wanted, static_cast<std::size_t>(end - at)));
    if (!at) return;
    visit(at);
  }
}

}  // namespace

void OFD_XmlScan::Feed(const unsigned char* data, std::size_t size) {
  // data[0] is read below, and an empty piece must leave both flags as they are.
  if (size == 0) return;
  bytes_ += static_cast<long long>(size);
  const unsigned char* end = data + size;
  // What the last piece left open.
  if (afterOpen_) {
    if (OpensNode(data[0])) ++elements_;
    afterOpen_ = false;
  }
  if (afterClose_) {
    const unsigned char* at = data;
    while (at < end && IsSpace(*at)) ++at;
    // A piece of nothing but white space leaves the question open for the next one.
    if (at < end) {
      if (*at != '<') ++texts_;
      afterClose_ = false;
    }
  }
  // Fed "<a>x<" and then "/a>", the first piece counts one element and one text and sets
  // afterOpen_; the second sees '/' and adds no element.
  ForEach(data, size, '<', [&](const unsigned char* at) {
    if (at + 1 < end) {
      if (OpensNode(at[1])) ++elements_;
    } else {
      afterOpen_ = true;
    }
  });
  // An attribute cannot be written without '=', so this count is never too low.
  ForEach(data, size, '=', [&](const unsigned char*) { ++attributes_; });
  ForEach(data, size, '>', [&](const unsigned char* at) {
    const unsigned char* next = at + 1;
    while (next < end && IsSpace(*next)) ++next;
    if (next == end) {
      afterClose_ = true;
    } else if (*next != '<') {
      ++texts_;
    }
  });
}

long long OFD_XmlScan::EstimatedBytes() const {
  // For <a b="1">x</a> that is 14 bytes, three nodes (one element, one text and the extra one) and
  // one attribute: 14 + 240 + 48 = 302.
  return bytes_ + (elements_ + texts_ + 1) * kNodeBytes + attributes_ * kAttributeBytes;
}

bool OFD_XmlScanFits(const OFD_XmlScan& scan, const OFD_XmlLimits& limits, std::string& error) {
  if (scan.elements() > limits.maxElements) {
    error = "has more than " + std::to_string(limits.maxElements) +
            " XML elements, the limit of a part";
    return false;
  }
  // used() may change right after this test when threads share the budget, so passing here does
  // not promise that a later Charge succeeds.
  if (limits.budget && scan.EstimatedBytes() > limits.budget->limit() - limits.budget->used()) {
    error = "needs more than " + OFD_FormatBytes(scan.EstimatedBytes()) +
            " for its XML, past the " + OFD_FormatBytes(limits.budget->limit()) +
            " budget of a " + limits.budget->holder() + " (" + OFD_FormatBytes(limits.budget->used()) +
            " already in use)";
    return false;
  }
  return true;
}
