#ifndef VARNEL_PLATFORM_ICA_XMLNODE_H_
#define VARNEL_PLATFORM_ICA_XMLNODE_H_

#include "ca_export.h"
#include "cca_string.h"

// A read-only element of a parsed XML part. Nodes belong to the document
// (or package) that parsed them and live as long as it does.
class CA_EXPORT ICA_XMLNode {
 public:
  // Local name, without namespace prefix ("DocBody" for "ofd:DocBody").
  virtual CCA_String GetTagName() const = 0;
  // Attribute by local name; empty when absent.
  virtual CCA_String GetAttribute(const char* name) const = 0;
  virtual bool HasAttribute(const char* name) const = 0;
  // Concatenated text content of the element.
  virtual CCA_String GetContent() const = 0;
  // Children in document order; null at the end.
  virtual ICA_XMLNode* GetFirstChild() const = 0;
  virtual ICA_XMLNode* GetNextSibling() const = 0;
  // First child element with this local name; null when none.
  virtual ICA_XMLNode* GetChild(const char* name) const = 0;

 protected:
  virtual ~ICA_XMLNode() = default;
};

#endif  // VARNEL_PLATFORM_ICA_XMLNODE_H_
