/*
 * Finds elements and attributes whatever prefix they carry and tidies the strings read from them;
 * a miss gives a null node or an empty string, so lookups can be chained without a check after
 * each.
 */
#include "sign/sign_xml.h"

#include <cstring>

namespace {

// The part after the last colon, so "ofd:Seal" and "Seal" both give "Seal".
const char* LocalName(const char* name) {
  const char* colon = std::strrchr(name, ':');
  return colon ? colon + 1 : name;
}

}  // namespace

bool SIGN_IsTag(const pugi::xml_node& node, const char* local) {
  return node.type() == pugi::node_element && std::strcmp(LocalName(node.name()), local) == 0;
}

pugi::xml_node SIGN_Child(const pugi::xml_node& node, const char* local) {
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (SIGN_IsTag(child, local)) return child;
  }
  return pugi::xml_node();
}

std::string SIGN_Attr(const pugi::xml_node& node, const char* local) {
  for (pugi::xml_attribute attr = node.first_attribute(); attr; attr = attr.next_attribute()) {
    if (std::strcmp(LocalName(attr.name()), local) == 0) return attr.value();
  }
  return std::string();
}

std::string SIGN_Trim(const std::string& text) {
  const char* space = " \t\r\n";
  std::size_t first = text.find_first_not_of(space);
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(space) - first + 1);
}

std::string SIGN_Bounded(const std::string& text) {
  const std::size_t kMost = 100;
  if (text.size() <= kMost) return text;
  // Steps back over UTF-8 continuation bytes: with a three-byte character at bytes 98 to 100, cut
  // goes 100, 99, 98 and the character is dropped whole.
  std::size_t cut = kMost;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut) + "...";
}

std::string SIGN_Text(const pugi::xml_node& node) { return SIGN_Trim(node.text().get()); }
