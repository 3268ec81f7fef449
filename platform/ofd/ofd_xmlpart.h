#ifndef VARNEL_PLATFORM_OFD_OFD_XMLPART_H_
#define VARNEL_PLATFORM_OFD_OFD_XMLPART_H_

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "ofd/ofd_xml.h"
#include "ofd/ofd_xmlbudget.h"
#include "platform/ca_export.h"
#include "platform/ca_object.h"

class COFD_XmlNode;
class ICA_XMLNode;

// One parsed XML part of a package. The contract's ICA_XMLNode views of its
// elements are made on demand and live as long as the part.
class CA_EXPORT OFD_XmlPart : public CCA_Object {
 public:
  OFD_XmlPart();
  ~OFD_XmlPart();
  OFD_XmlPart(const OFD_XmlPart&) = delete;
  OFD_XmlPart& operator=(const OFD_XmlPart&) = delete;

  // Parses the bytes in place (the part keeps them). Null, with `error`
  // set to what is wrong ("is not well-formed XML ...", "has more than ...
  // XML elements ..."), for malformed XML, no root element, or a part past
  // the limits; the estimate of its tree is charged to the budget until the
  // part goes. `scanned` is a scan of these bytes already made, if any.
  // Running out of memory throws std::bad_alloc.
  static std::unique_ptr<OFD_XmlPart> Parse(std::vector<unsigned char> bytes,
                                            const OFD_XmlLimits& limits, std::string& error,
                                            const OFD_XmlScan* scanned = nullptr);

  pugi::xml_node Root() const { return doc_.document_element(); }
  // Null for an empty node.
  ICA_XMLNode* Wrap(const pugi::xml_node& node) const;

 private:
  std::vector<unsigned char> bytes_;  // what the tree points into
  pugi::xml_document doc_;
  OFD_XmlBudget* budget_ = nullptr;
  long long charged_ = 0;
  mutable std::mutex mutex_;
  mutable std::unordered_map<const void*, std::unique_ptr<COFD_XmlNode>> views_;
};

// Longest chain of nested elements below `root` (1 for a lone element).
int OFD_XmlDepth(const pugi::xml_node& root);

#endif  // VARNEL_PLATFORM_OFD_OFD_XMLPART_H_
