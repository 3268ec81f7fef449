#ifndef VARNEL_PLATFORM_OFD_OFD_XML_H_
#define VARNEL_PLATFORM_OFD_OFD_XML_H_

// The one place pugixml is included, with the small lookups every part
// parser uses. OFD parts carry a namespace prefix ("ofd:") that producers
// spell differently or leave out, so names are always compared locally.

#include <pugixml.hpp>

#include <string>

// The name after the prefix ("Page" for "ofd:Page").
const char* OFD_LocalName(const char* name);
bool OFD_IsTag(const pugi::xml_node& node, const char* local);
// First child element with this local name; an empty node when none.
pugi::xml_node OFD_Child(const pugi::xml_node& node, const char* local);
// Attribute value by local name; "" when absent.
const char* OFD_Attr(const pugi::xml_node& node, const char* local);
bool OFD_HasAttr(const pugi::xml_node& node, const char* local);
// One element's attributes by local name, read in one pass: the content
// parser asks a dozen names of every object, most of them absent. The node
// must outlive it.
class OFD_Attrs {
 public:
  explicit OFD_Attrs(const pugi::xml_node& node);
  // OFD_Attr and OFD_HasAttr of the node: the first attribute of the name.
  const char* Get(const char* local) const;
  bool Has(const char* local) const;

 private:
  struct Entry {
    const char* local;
    const char* value;
  };
  const Entry* Find(const char* local) const;

  static constexpr int kHeld = 16;
  pugi::xml_node node_;  // asked directly when it has more than kHeld
  Entry entries_[kHeld];
  int count_ = 0;
  bool overflow_ = false;
};

// Text content of the element, surrounding white space removed.
std::string OFD_Text(const pugi::xml_node& node);
std::string OFD_Trim(const std::string& text);

#endif  // VARNEL_PLATFORM_OFD_OFD_XML_H_
