#ifndef VARNEL_PLATFORM_OFD_OFD_XMLBUDGET_H_
#define VARNEL_PLATFORM_OFD_OFD_XMLBUDGET_H_

#include <atomic>
#include <cstddef>
#include <string>

#include "platform/ca_export.h"

// Memory that the parsed XML parts of one package may hold at once. A part
// is charged an estimate made before it is parsed (OFD_XmlScan) and gives
// it back when it goes. Safe to share between threads.
class CA_EXPORT OFD_XmlBudget {
 public:
  // `holder` names what the budget is for in messages ("document", "page").
  explicit OFD_XmlBudget(long long limit, const char* holder = "document")
      : limit_(limit), holder_(holder) {}
  OFD_XmlBudget(const OFD_XmlBudget&) = delete;
  OFD_XmlBudget& operator=(const OFD_XmlBudget&) = delete;

  long long limit() const { return limit_; }
  const char* holder() const { return holder_; }
  long long used() const { return used_.load(); }
  // False, charging nothing, when `bytes` do not fit beside what is in use.
  bool Charge(long long bytes);
  void Release(long long bytes) { used_.fetch_sub(bytes); }

 private:
  const long long limit_;
  const char* const holder_;
  std::atomic<long long> used_{0};
};

// Counts, over the bytes of an XML part fed in pieces, what its parsed tree
// can hold at most: elements (and CDATA sections), attributes and text
// nodes. Overcounts where markup is hidden in comments or values, never
// undercounts what the parser makes.
class CA_EXPORT OFD_XmlScan {
 public:
  // Bytes one node or attribute of the parsed tree takes, allocator
  // overhead included (64-bit build).
  static constexpr long long kNodeBytes = 80;
  static constexpr long long kAttributeBytes = 48;

  void Feed(const unsigned char* data, std::size_t size);
  long long elements() const { return elements_; }
  // The tree's estimated size, the part's own bytes included (they are
  // parsed in place).
  long long EstimatedBytes() const;

 private:
  long long bytes_ = 0;
  long long elements_ = 0;
  long long attributes_ = 0;
  long long texts_ = 0;
  bool afterOpen_ = false;   // the last byte was '<'
  bool afterClose_ = false;  // only whitespace since the last '>'
};

// The limits a part is loaded under; `budget` may be null (no budget).
struct OFD_XmlLimits {
  int maxDepth;
  long long maxElements;
  OFD_XmlBudget* budget;
};

// Checks the scan so far against the limits: false with `error` set ("has
// more than 2000000 XML elements ...") once the part can no longer fit.
CA_EXPORT bool OFD_XmlScanFits(const OFD_XmlScan& scan, const OFD_XmlLimits& limits, std::string& error);

#endif  // VARNEL_PLATFORM_OFD_OFD_XMLBUDGET_H_
