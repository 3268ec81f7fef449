#ifndef VARNEL_PLATFORM_OFD_COFD_XMLNODE_H_
#define VARNEL_PLATFORM_OFD_COFD_XMLNODE_H_

#include "ofd/ofd_xml.h"
#include "platform/ca_object.h"
#include "platform/ica_xmlnode.h"

class OFD_XmlPart;

// The contract's view of one element; made and owned by its OFD_XmlPart.
// Only elements are children: text is read through GetContent.
class COFD_XmlNode : public ICA_XMLNode, public CCA_Object {
 public:
  COFD_XmlNode(const OFD_XmlPart* part, const pugi::xml_node& node) : part_(part), node_(node) {}
  ~COFD_XmlNode() override = default;

  CCA_String GetTagName() const override;
  CCA_String GetAttribute(const char* name) const override;
  bool HasAttribute(const char* name) const override;
  CCA_String GetContent() const override;
  ICA_XMLNode* GetFirstChild() const override;
  ICA_XMLNode* GetNextSibling() const override;
  ICA_XMLNode* GetChild(const char* name) const override;

  const pugi::xml_node& node() const { return node_; }

 private:
  const OFD_XmlPart* part_;  // owns this view
  pugi::xml_node node_;
};

#endif  // VARNEL_PLATFORM_OFD_COFD_XMLNODE_H_
