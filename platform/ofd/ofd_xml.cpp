/*
 * Looks up elements, attributes and text in a pugixml tree by the name after the namespace prefix.
 * The free functions scan a node's attributes on each call, while OFD_Attrs copies pointers to
 * them into a fixed table once and goes back to those scans when the table is too small. A missing
 * child comes back as an empty node and a missing value as "", so lookups can be chained without
 * null tests.
 */
#include "ofd/ofd_xml.h"

#include <cstring>

const char* OFD_LocalName(const char* name) {
  const char* colon = std::strrchr(name, ':');
  return colon ? colon + 1 : name;
}

namespace {

// OFD_LocalName(name) == local without scanning for the prefix first: most
// names differ at once, and attributes are mostly written without one.
bool LocalNameIs(const char* name, const char* local) {
  const char* n = name;
  const char* l = local;
  while (*n && *n == *l) {
    ++n;
    ++l;
  }
  if (!*n && !*l) return true;
  // The search for a colon starts at the first mismatch, which is enough while `local` holds no
  // colon itself. For "ofd:Page" and "Page" the names differ at once, the colon is found, and
  // "Page" is compared with what follows it.
  const char* colon = nullptr;
  for (; *n; ++n) {
    if (*n == ':') colon = n;
  }
  return colon && std::strcmp(colon + 1, local) == 0;
}

}  // namespace

bool OFD_IsTag(const pugi::xml_node& node, const char* local) {
  // Processing instructions have names too, so the name alone would not prove an element.
  return node.type() == pugi::node_element && LocalNameIs(node.name(), local);
}

pugi::xml_node OFD_Child(const pugi::xml_node& node, const char* local) {
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (OFD_IsTag(child, local)) return child;
  }
  return pugi::xml_node();
}

static pugi::xml_attribute FindAttr(const pugi::xml_node& node, const char* local) {
  for (pugi::xml_attribute attr = node.first_attribute(); attr; attr = attr.next_attribute()) {
    if (LocalNameIs(attr.name(), local)) return attr;
  }
  return pugi::xml_attribute();
}

const char* OFD_Attr(const pugi::xml_node& node, const char* local) {
  pugi::xml_attribute attr = FindAttr(node, local);
  return attr ? attr.value() : "";
}

bool OFD_HasAttr(const pugi::xml_node& node, const char* local) {
  return static_cast<bool>(FindAttr(node, local));
}

OFD_Attrs::OFD_Attrs(const pugi::xml_node& node) : node_(node) {
  for (pugi::xml_attribute attr = node.first_attribute(); attr; attr = attr.next_attribute()) {
    // Tested before storing: sixteen attributes still fit, and only a seventeenth sets overflow_.
    if (count_ == kHeld) {
      overflow_ = true;
      break;
    }
    entries_[count_++] = Entry{OFD_LocalName(attr.name()), attr.value()};
  }
}

const OFD_Attrs::Entry* OFD_Attrs::Find(const char* local) const {
  for (int i = 0; i < count_; ++i) {
    const Entry& entry = entries_[i];
    // Comparing the first characters spares most strcmp calls.
    if (entry.local[0] == local[0] && std::strcmp(entry.local, local) == 0) return &entry;
  }
  return nullptr;
}

const char* OFD_Attrs::Get(const char* local) const {
  // After an overflow the table is incomplete, and a name missing from it proves nothing, so the
  // node is asked.
  if (overflow_) return OFD_Attr(node_, local);
  const Entry* entry = Find(local);
  return entry ? entry->value : "";
}

bool OFD_Attrs::Has(const char* local) const {
  return overflow_ ? OFD_HasAttr(node_, local) : Find(local) != nullptr;
}

std::string OFD_Trim(const std::string& text) {
  const char* space = " \t\r\n";
  size_t first = text.find_first_not_of(space);
  // Empty or all-blank text must leave here, since substr would throw on npos.
  if (first == std::string::npos) return std::string();
  size_t last = text.find_last_not_of(space);
  // `last` is inclusive, hence the + 1: " ab " has first 1 and last 2, which gives length 2.
  return text.substr(first, last - first + 1);
}

std::string OFD_Text(const pugi::xml_node& node) {
  return OFD_Trim(node.text().get());
}
