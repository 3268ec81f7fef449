#ifndef VARNEL_PLATFORM_OFD_OFD_XMLPART_H_
#define VARNEL_PLATFORM_OFD_OFD_XMLPART_H_

#include <cstddef>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "ofd/ofd_xml.h"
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

  // Null for malformed XML, no root element, or nesting past `maxDepth`.
  static std::unique_ptr<OFD_XmlPart> Parse(const unsigned char* data, std::size_t size,
                                            int maxDepth);

  pugi::xml_node Root() const { return doc_.document_element(); }
  // Null for an empty node.
  ICA_XMLNode* Wrap(const pugi::xml_node& node) const;

 private:
  pugi::xml_document doc_;
  mutable std::mutex mutex_;
  mutable std::unordered_map<const void*, std::unique_ptr<COFD_XmlNode>> views_;
};

// Longest chain of nested elements below `root` (1 for a lone element).
int OFD_XmlDepth(const pugi::xml_node& root);

#endif  // VARNEL_PLATFORM_OFD_OFD_XMLPART_H_
