/*
 * Finds XML elements and attributes by their name without the prefix, and trims text. FindAttr
 * serves both attribute lookups: OFD_Attr gives "" for an absent attribute and an empty one alike,
 * and OFD_HasAttr tells them apart.
 */
#include "ofd/ofd_xml.h"

#include <cstring>

const char* OFD_LocalName(const char* name) {
  const char* colon = std::strrchr(name, ':');
  // Points into the given string, so it is valid only as long as that string.
  return colon ? colon + 1 : name;
}

bool OFD_IsTag(const pugi::xml_node& node, const char* local) {
  // The type test keeps text, comments and other non-element nodes from matching.
  return node.type() == pugi::node_element && std::strcmp(OFD_LocalName(node.name()), local) == 0;
}

pugi::xml_node OFD_Child(const pugi::xml_node& node, const char* local) {
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (OFD_IsTag(child, local)) return child;
  }
  return pugi::xml_node();
}

static pugi::xml_attribute FindAttr(const pugi::xml_node& node, const char* local) {
  for (pugi::xml_attribute attr = node.first_attribute(); attr; attr = attr.next_attribute()) {
    if (std::strcmp(OFD_LocalName(attr.name()), local) == 0) return attr;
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

std::string OFD_Trim(const std::string& text) {
  const char* space = " \t\r\n";
  size_t first = text.find_first_not_of(space);
  // Needed for blank text, since substr throws when its start is npos.
  if (first == std::string::npos) return std::string();
  size_t last = text.find_last_not_of(space);
  return text.substr(first, last - first + 1);
}

std::string OFD_Text(const pugi::xml_node& node) {
  return OFD_Trim(node.text().get());
}
