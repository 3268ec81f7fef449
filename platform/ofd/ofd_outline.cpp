/*
 * Flattens a document's outline tree into a list and gathers the descriptive fields of a package's
 * document entry. OFD_GetOutline hands the Outlines element to Collect, which walks it depth
 * first, so an item precedes its children and `parent` is an index into the same list.
 * ReadDestination fills in an item's target before the item is stored. OFD_GetDocumentFacts takes
 * no part in that walk and reads DocInfo through the package.
 */
#include "platform/ofd_outline.h"

#include "base/ca_implaccess.h"
#include "ofd/cofd_document_impl.h"
#include "ofd/ofd_numbers.h"
#include "ofd/ofd_xml.h"
#include "platform/cofd_package.h"
#include "platform/ica_xmlnode.h"

namespace {

// The destination of an element's first Goto action.
void ReadDestination(const pugi::xml_node& element, const COFD_Document::Impl& document,
                     OFD_OutlineItem& item) {
  // The first action with a Goto destination settles the item; actions before it without one are
  // passed over.
  for (pugi::xml_node action = OFD_Child(OFD_Child(element, "Actions"), "Action"); action;
       action = action.next_sibling()) {
    if (!OFD_IsTag(action, "Action")) continue;
    pugi::xml_node dest = OFD_Child(OFD_Child(action, "Goto"), "Dest");
    if (!dest) continue;
    const unsigned pageId = OFD_ParseId(OFD_Attr(dest, "PageID"));
    // The page ID becomes a zero-based index into `pages`; when no page has it, pageIndex keeps
    // its default.
    for (std::size_t i = 0; i < document.pages.size(); ++i) {
      if (document.pages[i].id == pageId) {
        item.pageIndex = static_cast<int>(i);
        break;
      }
    }
    const char* left = OFD_Attr(dest, "Left");
    const char* top = OFD_Attr(dest, "Top");
    OFD_NextFloat(left, item.left);
    OFD_NextFloat(top, item.top);
    return;
  }
}

void Collect(const pugi::xml_node& parent, int parentIndex, int depth,
             const COFD_Document::Impl& document, std::vector<OFD_OutlineItem>& items) {
  for (pugi::xml_node element = parent.first_child(); element; element = element.next_sibling()) {
    if (!OFD_IsTag(element, "OutlineElem")) continue;
    // The limit counts the whole list, so the enclosing calls stop at this test too. Each nested
    // call follows a push, which bounds the recursion depth as well.
    if (items.size() >= std::size_t(OFD_MAX_OUTLINE_ITEMS)) return;
    OFD_OutlineItem item;
    item.title = OFD_Attr(element, "Title");
    item.parent = parentIndex;
    item.depth = depth;
    ReadDestination(element, document, item);
    items.push_back(item);
    // The parent index is taken before the call adds more: with 5 items stored, the children get
    // parent 4.
    Collect(element, static_cast<int>(items.size()) - 1, depth + 1, document, items);
  }
}

}  // namespace

std::vector<OFD_OutlineItem> OFD_GetOutline(const COFD_Document* document) {
  std::vector<OFD_OutlineItem> items;
  const COFD_Document::Impl* impl = document ? CA_ImplAccess::Of(document) : nullptr;
  if (!impl || !impl->xml) return items;
  Collect(OFD_Child(impl->xml->Root(), "Outlines"), -1, 0, *impl, items);
  return items;
}

OFD_DocumentFacts OFD_GetDocumentFacts(COFD_Package* package, int index) {
  OFD_DocumentFacts facts;
  ICA_XMLNode* body = package ? package->GetDocument(index) : nullptr;
  ICA_XMLNode* info = body ? body->GetChild("DocInfo") : nullptr;
  if (!info) return facts;
  auto field = [info](const char* name) {
    ICA_XMLNode* node = info->GetChild(name);
    return node ? std::string(node->GetContent().c_str()) : std::string();
  };
  facts.title = field("Title");
  facts.author = field("Author");
  facts.subject = field("Subject");
  facts.creator = field("Creator");
  facts.creationDate = field("CreationDate");
  facts.modDate = field("ModDate");
  if (ICA_XMLNode* keywords = info->GetChild("Keywords")) {
    for (ICA_XMLNode* word = keywords->GetFirstChild(); word; word = word->GetNextSibling()) {
      if (word->GetTagName().Compare("Keyword") != 0) continue;
      // The separator depends on the text so far, so "a" and "b" give "a, b" with nothing before
      // the first word.
      if (!facts.keywords.empty()) facts.keywords += ", ";
      facts.keywords += word->GetContent().c_str();
    }
  }
  return facts;
}
