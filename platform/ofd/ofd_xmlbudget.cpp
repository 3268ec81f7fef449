#include "ofd/ofd_xmlbudget.h"

#include "ofd/ofd_sizes.h"

bool OFD_XmlBudget::Charge(long long bytes) {
  long long used = used_.load();
  do {
    if (bytes > limit_ - used) return false;
  } while (!used_.compare_exchange_weak(used, used + bytes));
  return true;
}

void OFD_XmlScan::Feed(const unsigned char* data, std::size_t size) {
  bytes_ += static_cast<long long>(size);
  for (std::size_t i = 0; i < size; ++i) {
    unsigned char ch = data[i];
    if (afterOpen_) {
      // "</" ends an element and "<?" is a declaration or instruction, which
      // the parser drops; everything else ("<a", "<![CDATA[") makes a node.
      if (ch != '/' && ch != '?') ++elements_;
      afterOpen_ = false;
    }
    if (afterClose_) {
      if (ch == '<') {
        afterClose_ = false;
      } else if (ch != ' ' && ch != '\t' && ch != '\r' && ch != '\n') {
        ++texts_;
        afterClose_ = false;
      }
    }
    if (ch == '<') {
      afterOpen_ = true;
    } else if (ch == '>') {
      afterClose_ = true;
    } else if (ch == '=') {
      ++attributes_;
    }
  }
}

long long OFD_XmlScan::EstimatedBytes() const {
  return bytes_ + (elements_ + texts_ + 1) * kNodeBytes + attributes_ * kAttributeBytes;
}

bool OFD_XmlScanFits(const OFD_XmlScan& scan, const OFD_XmlLimits& limits, std::string& error) {
  if (scan.elements() > limits.maxElements) {
    error = "has more than " + std::to_string(limits.maxElements) +
            " XML elements, the limit of a part";
    return false;
  }
  if (limits.budget && scan.EstimatedBytes() > limits.budget->limit() - limits.budget->used()) {
    error = "needs more than " + OFD_FormatBytes(scan.EstimatedBytes()) +
            " for its XML, past the " + OFD_FormatBytes(limits.budget->limit()) +
            " budget of a document (" + OFD_FormatBytes(limits.budget->used()) +
            " already in use)";
    return false;
  }
  return true;
}
