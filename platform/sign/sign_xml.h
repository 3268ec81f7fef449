#ifndef VARNEL_PLATFORM_SIGN_SIGN_XML_H_
#define VARNEL_PLATFORM_SIGN_SIGN_XML_H_

// Lookups in Signatures.xml and Signature.xml by local name: producers
// spell the "ofd:" prefix differently or leave it out.

#include <pugixml.hpp>

#include <string>

pugi::xml_node SIGN_Child(const pugi::xml_node& node, const char* local);
bool SIGN_IsTag(const pugi::xml_node& node, const char* local);
std::string SIGN_Attr(const pugi::xml_node& node, const char* local);
// Text content with surrounding white space removed.
std::string SIGN_Text(const pugi::xml_node& node);
std::string SIGN_Trim(const std::string& text);
// At most 100 bytes of `text` (cut at a character, "..." added), for
// messages and reports: a name or OID may be a hundred kilobytes long.
std::string SIGN_Bounded(const std::string& text);

#endif  // VARNEL_PLATFORM_SIGN_SIGN_XML_H_
