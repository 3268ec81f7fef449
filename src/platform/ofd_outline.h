#ifndef VARNEL_PLATFORM_OFD_OUTLINE_H_
#define VARNEL_PLATFORM_OFD_OUTLINE_H_

// A document's outline (its bookmarks) and the facts of its DocInfo.

#include <string>
#include <vector>

#include "ca_export.h"

class COFD_Document;
class COFD_Package;

// One OutlineElem, listed depth first: its parent comes before it.
struct OFD_OutlineItem {
  std::string title;  // UTF-8
  int parent = -1;    // index among the items before it; -1 at the top
  int depth = 0;
  // Where its first Goto action leads: the page (from 0; -1 when the item
  // leads nowhere or to no page of the document) and the point on it (mm).
  int pageIndex = -1;
  float left = 0;
  float top = 0;
};

// The document's outline; empty when it has none. At most
// OFD_MAX_OUTLINE_ITEMS items (a hostile outline cannot make a file of
// millions of bookmarks), nested no deeper than the XML may be.
constexpr int OFD_MAX_OUTLINE_ITEMS = 100000;
CA_EXPORT std::vector<OFD_OutlineItem> OFD_GetOutline(const COFD_Document* document);

// DocInfo of document `index` of the package, as written (UTF-8); empty
// fields where it has none.
struct OFD_DocumentFacts {
  std::string title;
  std::string author;
  std::string subject;
  std::string keywords;  // the Keywords, joined by ", "
  std::string creator;
  std::string creationDate;
  std::string modDate;
};
CA_EXPORT OFD_DocumentFacts OFD_GetDocumentFacts(COFD_Package* package, int index);

#endif  // VARNEL_PLATFORM_OFD_OUTLINE_H_
