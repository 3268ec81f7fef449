#ifndef VARNEL_PLATFORM_OFD_OFD_PARTLIST_H_
#define VARNEL_PLATFORM_OFD_OFD_PARTLIST_H_

#include <memory>
#include <string>

#include "ofd/ofd_xmlpart.h"
#include "platform/cofd_document.h"

// Loads the list part that Document.xml names under `element` (Attachments,
// CustomTags), from the document's folder or the root. True with `list`
// null when the document names none; false, with `error` set, when the
// document is not loaded or the part is missing or not well-formed.
bool OFD_LoadDocumentList(const COFD_Document* document, const char* element,
                          std::unique_ptr<OFD_XmlPart>& list, std::string& part,
                          std::string& error);

// "X is missing" for a location that resolves nowhere in the package.
std::string OFD_MissingPart(const std::string& folder, const std::string& location);

#endif  // VARNEL_PLATFORM_OFD_OFD_PARTLIST_H_
