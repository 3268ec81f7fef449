/*
 * Presents a pugixml element through the ICA_XMLNode interface; navigation returns views made by
 * the owning part's Wrap, so callers do not delete them.
 */
#include "ofd/cofd_xmlnode.h"

#include "ofd/ofd_xmlpart.h"

// Skips text, comments and other non-element siblings; at the end of the list it returns the null
// node, which goes to Wrap as it is.
static pugi::xml_node NextElement(pugi::xml_node node) {
  while (node && node.type() != pugi::node_element) node = node.next_sibling();
  return node;
}

CCA_String COFD_XmlNode::GetTagName() const { return CCA_String(OFD_LocalName(node_.name())); }

CCA_String COFD_XmlNode::GetAttribute(const char* name) const {
  return name ? CCA_String(OFD_Attr(node_, name)) : CCA_String();
}

bool COFD_XmlNode::HasAttribute(const char* name) const {
  return name && OFD_HasAttr(node_, name);
}

CCA_String COFD_XmlNode::GetContent() const { return CCA_String(node_.text().get()); }

ICA_XMLNode* COFD_XmlNode::GetFirstChild() const {
  return part_->Wrap(NextElement(node_.first_child()));
}

ICA_XMLNode* COFD_XmlNode::GetNextSibling() const {
  return part_->Wrap(NextElement(node_.next_sibling()));
}

ICA_XMLNode* COFD_XmlNode::GetChild(const char* name) const {
  return name ? part_->Wrap(OFD_Child(node_, name)) : nullptr;
}
