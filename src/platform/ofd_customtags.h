#ifndef VARNEL_PLATFORM_OFD_CUSTOMTAGS_H_
#define VARNEL_PLATFORM_OFD_CUSTOMTAGS_H_

// A document's custom tags (CustomTags.xml and the tag files it lists):
// named fields, nested as the producer wrote them, each pointing at the
// page objects that show it.

#include <cstddef>
#include <string>
#include <vector>

#include "ca_export.h"

class COFD_Document;

// One `<ObjectRef PageRef="10">70</ObjectRef>`.
struct OFD_TagObjectRef {
  unsigned pageId = 0;    // 0 when PageRef is not a number
  unsigned objectId = 0;  // 0 when the text is not a number
  int pageIndex = -1;     // of the document's pages; -1 when no page has that ID
  // The part holding the object, from the root: the page's Content.xml or a
  // template's; "" when not found.
  std::string part;
  // The page's Content.xml holds an object with that ID.
  bool found = false;
  // The Unicode text the object draws, in drawing order; "" for an object
  // that draws none or is not found.
  std::string text;
  // The text is left out: the references' texts passed
  // OFD_MAX_TAG_TEXT_BYTES in all.
  bool textLeftOut = false;
};

// What the texts of all references of one document's tags may hold.
constexpr std::size_t OFD_MAX_TAG_TEXT_BYTES = 64u << 20;
// Fields (elements) and references that one document's tag files, or one
// field tree, may hold; a tag file past it is a problem ("... has more than
// 200000 fields and references").
constexpr std::size_t OFD_MAX_TAG_FIELDS = 200000;

struct OFD_TagNode {
  std::string name;       // local name ("InvoiceNo")
  std::string nameSpace;  // namespace URI of its prefix; "" when none
  // Text of the element's own ObjectData children, or of the element itself
  // when it has no child elements; white space trimmed.
  std::string data;
  std::vector<OFD_TagObjectRef> objects;
  std::vector<OFD_TagNode> children;  // elements other than ObjectRef and ObjectData
};

struct OFD_CustomTag {
  std::string typeId;     // TypeID as written
  std::string nameSpace;  // NameSpace as written; "" when absent
  // The tag file from the package root; "" when FileLoc names none.
  std::string part;
  OFD_TagNode root;       // the tag file's root element
  // Why the tag file cannot be read ("lists X again" for a file listed
  // before, which is read once); "" when it can.
  std::string problem;
};

// Every tag file the document's CustomTags.xml lists, in order, with the
// page objects of each reference looked up (and their text). A document
// without custom tags gives none. False, with `error` set and `tags`
// unchanged, when the document is null or not loaded, or its list is named
// but missing or not well-formed.
CA_EXPORT bool OFD_GetCustomTags(const COFD_Document* document, std::vector<OFD_CustomTag>& tags,
                                 std::string& error);

// An XML file (an attachment, say) as the same tree of named fields, within
// the package's limits on an XML part; its ObjectRefs are not looked up. A
// file that declares another encoding (GBK, GB18030, ...) is read in it.
// False, with `error` set and `root` unchanged, for bytes that are not
// well-formed XML or not in the encoding they declare.
CA_EXPORT bool OFD_ReadFieldTree(const std::vector<unsigned char>& xml, OFD_TagNode& root,
                                 std::string& error);

#endif  // VARNEL_PLATFORM_OFD_CUSTOMTAGS_H_
