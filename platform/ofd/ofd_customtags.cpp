/*
 * Reads a document's custom tag files into trees of OFD_TagNode and looks up the page object
 * behind each ObjectRef to copy its text. OFD_GetCustomTags walks the tag list, loads each listed
 * file and gives its root to ReadNode, which recurses and passes references to an ObjectFinder.
 * One finder and one FieldCount serve all files of a call, so loaded pages are reused and the
 * limits on text and fields hold for the sum. OFD_ReadFieldTree runs the same ReadNode over XML
 * bytes from the caller, with a finder that has no document.
 */
#include "platform/ofd_customtags.h"

#include <cstring>
#include <map>
#include <set>
#include <unordered_map>

#include "base/ca_implaccess.h"
#include "ofd/cofd_document_impl.h"
#include "ofd/ofd_location.h"
#include "ofd/ofd_numbers.h"
#include "ofd/ofd_partlist.h"
#include "ofd/ofd_xml.h"
#include "ofd/ofd_xmlencoding.h"

namespace {

// A PageBlock counts too, so a reference may name a whole block and get the text of everything in
// it. Layers do not count.
bool IsObject(const pugi::xml_node& node) {
  return OFD_IsTag(node, "TextObject") || OFD_IsTag(node, "PathObject") ||
         OFD_IsTag(node, "ImageObject") || OFD_IsTag(node, "CompositeObject") ||
         OFD_IsTag(node, "PageBlock");
}

// The TextCodes below `node` (itself included), in document order, which is
// the order they are drawn in.
void AppendText(const pugi::xml_node& node, std::string& text) {
  if (OFD_IsTag(node, "TextCode")) {
    // Nothing is put between the pieces: TextCodes "AB" and "CD" give "ABCD".
    text += node.text().get();
    return;
  }
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_element) AppendText(child, text);
  }
}

// The objects of one page (its content, then its templates) by ID; the
// first of an ID wins.
struct PageObjects {
  // Keeps the XML trees alive. A pugi::xml_node in `byId` is only a handle into one of them, so
  // the parts must live as long as that map.
  std::vector<std::unique_ptr<OFD_XmlPart>> parts;
  std::unordered_map<unsigned, pugi::xml_node> byId;
  // The stored name of the part an object was found in; it has the same keys as `byId`.
  std::unordered_map<unsigned, std::string> partOf;
  std::unordered_map<unsigned, std::string> texts;  // made when first asked for
};

void CollectObjects(const pugi::xml_node& node, const std::string& part, PageObjects& objects) {
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    if (IsObject(child)) {
      const unsigned id = OFD_ParseId(OFD_Attr(child, "ID"));
      // emplace leaves an ID that is already there alone, so the first object met wins, and its
      // part is noted only when the object itself went in. ID 0 means none or unreadable and is
      // not indexed.
      if (id != 0 && objects.byId.emplace(id, child).second) objects.partOf.emplace(id, part);
    }
    // Goes on below objects too, so those nested in a PageBlock can be referred to by their own
    // IDs.
    CollectObjects(child, part, objects);
  }
}

constexpr std::size_t kMostTagTextBytes = OFD_MAX_TAG_TEXT_BYTES;

// Resolves references against one document. A page's objects are loaded at the first reference to
// that page and kept as long as the finder, which holds the document by bare pointer and must not
// outlive it.
class ObjectFinder {
 public:
  explicit ObjectFinder(const COFD_Document::Impl* doc) : doc_(doc) {
    if (!doc_) return;
    // Looked up once: a tag file may hold millions of references.
    for (std::size_t i = doc_->pages.size(); i-- > 0;) {
      // Running from the last page to the first lets the earliest page win a repeated ID: if pages
      // 2 and 5 share one, 5 is stored first and then overwritten by 2.
      if (doc_->pages[i].id != 0) pageIndex_[doc_->pages[i].id] = static_cast<int>(i);
    }
  }

  // Fills in as much as can be found and leaves the rest as it was. An unknown page changes
  // nothing, an unknown object still gets `pageIndex`, and a text over the limit still gets
  // `found` and `part`.
  void Resolve(OFD_TagObjectRef& ref) {
    auto page = pageIndex_.find(ref.pageId);
    if (page == pageIndex_.end()) return;
    ref.pageIndex = page->second;
    if (ref.objectId == 0) return;
    PageObjects& objects = ObjectsOf(static_cast<std::size_t>(ref.pageIndex));
    auto hit = objects.byId.find(ref.objectId);
    if (hit == objects.byId.end()) return;
    ref.found = true;
    ref.part = COFD_Document::Impl::AbsoluteLocation(objects.partOf[ref.objectId]);
    auto text = objects.texts.find(ref.objectId);
    if (text == objects.texts.end()) {
      std::string drawn;
      AppendText(hit->second, drawn);
      text = objects.texts.emplace(ref.objectId, std::move(drawn)).first;
    }
    // Every reference holds its own copy: millions of references to one
    // long text must not multiply it without end.
    if (text->second.size() > kMostTagTextBytes - textBytes_) {
      ref.textLeftOut = true;
      return;
    }
    // Only texts that fit are added, so `textBytes_` never passes the limit and the subtraction
    // above cannot wrap. With 10 bytes left, a text of 12 is left out and a later one of 8 still
    // fits.
    textBytes_ += text->second.size();
    ref.text = text->second;
  }

 private:
  PageObjects& ObjectsOf(std::size_t index) {
    auto cached = pages_.find(index);
    if (cached != pages_.end()) return cached->second;
    // The entry is made before loading, so a page whose part is missing or unreadable stays cached
    // as empty and is not tried again. The reference stays valid because a std::map does not move
    // its elements when others are added.
    PageObjects& objects = pages_[index];
    const std::string part = doc_->pkg->StoredName(doc_->pages[index].part);
    std::unique_ptr<OFD_XmlPart> xml = part.empty() ? nullptr : doc_->pkg->LoadXml(part);
    if (!xml) return objects;
    // The page's own content goes in before its templates, so it wins when both use the same ID.
    CollectObjects(xml->Root(), part, objects);
    std::vector<std::string> templates;
    for (pugi::xml_node t = xml->Root().first_child(); t; t = t.next_sibling()) {
      if (!OFD_IsTag(t, "Template")) continue;
      auto entry = doc_->templates.find(OFD_ParseId(OFD_Attr(t, "TemplateID")));
      if (entry != doc_->templates.end()) templates.push_back(entry->second.part);
    }
    // Moving the pointer leaves the tree where it is, so nodes already in `byId` stay valid. `xml`
    // is null from here on, which is why the template names were gathered before.
    objects.parts.push_back(std::move(xml));
    for (const std::string& templatePart : templates) {
      std::unique_ptr<OFD_XmlPart> tpl = doc_->pkg->LoadXml(templatePart);
      if (!tpl) continue;
      CollectObjects(tpl->Root(), doc_->pkg->StoredName(templatePart), objects);
      objects.parts.push_back(std::move(tpl));
    }
    return objects;
  }

  const COFD_Document::Impl* doc_;  // null: references are not looked up
  std::unordered_map<unsigned, int> pageIndex_;  // the first page of each ID
  std::map<std::size_t, PageObjects> pages_;
  std::size_t textBytes_ = 0;
};

// The namespace URI that `node`'s prefix is bound to, from the nearest
// declaration above it.
std::string NamespaceOf(const pugi::xml_node& node) {
  const char* name = node.name();
  const char* colon = std::strchr(name, ':');
  // The name "a:Item" is looked up as "xmlns:a", a plain "Item" as "xmlns".
  const std::string attribute =
      colon ? "xmlns:" + std::string(name, static_cast<std::size_t>(colon - name)) : "xmlns";
  // Starts at the node itself, which may declare its own prefix.
  for (pugi::xml_node at = node; at; at = at.parent()) {
    pugi::xml_attribute declared = at.attribute(attribute.c_str());
    // A declaration with an empty value ends the search as well, since it takes back an outer
    // default namespace.
    if (declared) return declared.value();
  }
  return std::string();
}

// Every piece of text directly in `node` (text broken by comments or
// processing instructions included), white space trimmed.
std::string OwnText(const pugi::xml_node& node) {
  std::string text;
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
  }
  // Trimmed once after joining, so white space between two pieces is kept.
  return OFD_Trim(text);
}

bool HasChildElement(const pugi::xml_node& node) {
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_element) return true;
  }
  return false;
}

// Fields and references a call may still read; each becomes a copy that
// front ends copy again, so they are counted apart from the XML's own limits.
struct FieldCount {
  std::size_t left = OFD_MAX_TAG_FIELDS;
  // The first test keeps an unsigned zero from being decremented, which would wrap to a huge
  // allowance.
  bool Take() { return left > 0 && left-- > 0; }
};

// False when the tree holds more than `count` allows; `out` is then cut.
bool ReadNode(const pugi::xml_node& node, ObjectFinder& finder, FieldCount& count,
              OFD_TagNode& out) {
  if (!count.Take()) return false;
  out.name = OFD_LocalName(node.name());
  out.nameSpace = NamespaceOf(node);
  // Only a node without child elements keeps its own text. Otherwise text between the children is
  // dropped and `data` comes from ObjectData alone.
  if (!HasChildElement(node)) out.data = OwnText(node);
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    if (OFD_IsTag(child, "ObjectRef")) {
      // A reference costs as much as a field; an ObjectData is not counted.
      if (!count.Take()) return false;
      OFD_TagObjectRef ref;
      ref.pageId = OFD_ParseId(OFD_Attr(child, "PageRef"));
      ref.objectId = OFD_ParseId(OFD_Text(child).c_str());
      // A reference that leads nowhere is no error: it is kept with the IDs as read.
      finder.Resolve(ref);
      out.objects.push_back(ref);
    } else if (OFD_IsTag(child, "ObjectData")) {
      out.data += OwnText(child);
    } else {
      // Filled in place. The reference from back() stays valid because the recursion grows the
      // child's own vector, not this one.
      out.children.emplace_back();
      if (!ReadNode(child, finder, count, out.children.back())) return false;
    }
  }
  return true;
}

std::string TooManyFields() {
  return "has more than " + std::to_string(OFD_MAX_TAG_FIELDS) + " fields and references";
}

}  // namespace

// Fails only when the tag list itself cannot be loaded. Trouble with a single file goes into that
// tag's `problem`, and the other files are still read.
bool OFD_GetCustomTags(const COFD_Document* document, std::vector<OFD_CustomTag>& tags,
                       std::string& error) {
  std::unique_ptr<OFD_XmlPart> list;
  std::string listPart;
  if (!OFD_LoadDocumentList(document, "CustomTags", list, listPart, error)) return false;
  std::vector<OFD_CustomTag> found;
  // Without a list the call succeeds and adds nothing.
  if (list) {
    const COFD_Document::Impl& doc = *CA_ImplAccess::Of(document);
    // Where a FileLoc may start from; the first, the list's own folder, is also the one named when
    // the file is missing.
    const std::vector<std::string> folders{OFD_FolderOf(listPart), doc.folder, ""};
    ObjectFinder finder(&doc);
    FieldCount count;
    std::set<std::string> read;
    for (pugi::xml_node node = list->Root().first_child(); node; node = node.next_sibling()) {
      if (!OFD_IsTag(node, "CustomTag")) continue;
      OFD_CustomTag tag;
      tag.typeId = OFD_Attr(node, "TypeID");
      tag.nameSpace = OFD_Attr(node, "NameSpace");
      const std::string location = OFD_Text(OFD_Child(node, "FileLoc"));
      std::string part;
      if (!doc.pkg->ResolveExisting(folders, location, part)) {
        tag.problem = OFD_MissingPart(folders[0], location);
      } else {
        part = doc.pkg->StoredName(part);
        tag.part = COFD_Document::Impl::AbsoluteLocation(part);
        // Listed again, a file would be read again for nothing but its cost.
        if (!read.insert(part).second) {
          tag.problem = "lists " + tag.part + " again";
          found.push_back(std::move(tag));
          continue;
        }
        std::unique_ptr<OFD_XmlPart> file = doc.pkg->LoadXml(part, &tag.problem);
        if (file && !ReadNode(file->Root(), finder, count, tag.root)) {
          tag.problem = tag.part + " " + TooManyFields();
          // No half-read tree is handed out. The count is shared, so once it is used up each later
          // file stops at its root with the same problem.
          tag.root = OFD_TagNode();
        }
      }
      found.push_back(std::move(tag));
    }
  }
  // Appends, leaving what the caller already had in `tags`.
  tags.insert(tags.end(), std::make_move_iterator(found.begin()),
              std::make_move_iterator(found.end()));
  return true;
}

bool OFD_ReadFieldTree(const std::vector<unsigned char>& xml, OFD_TagNode& root,
                       std::string& error) {
  // The conversion works in place, so it needs a copy of the caller's bytes.
  std::vector<unsigned char> utf8 = xml;
  if (!OFD_XmlToUtf8(utf8, error)) return false;
  OFD_XmlBudget budget(OFD_XML_BUDGET_BYTES);
  std::unique_ptr<OFD_XmlPart> part = OFD_XmlPart::Parse(
      std::move(utf8), OFD_XmlLimits{OFD_MAX_XML_DEPTH, OFD_MAX_XML_ELEMENTS, &budget}, error);
  if (!part) return false;
  // With no document the page index stays empty, so Resolve returns at its first lookup.
  ObjectFinder none(nullptr);
  FieldCount count;
  OFD_TagNode read;
  if (!ReadNode(part->Root(), none, count, read)) {
    error = "the XML " + TooManyFields();
    return false;
  }
  // Set only on success; after a failure the caller's `root` is untouched.
  root = std::move(read);
  return true;
}
