/*
 * Finds and loads a list part that the document's root element names, and words the message for a
 * part that cannot be found. OFD_LoadDocumentList tries the document's folder before the package
 * root, and uses OFD_MissingPart to tell an unusable location from a missing file.
 */
#include "ofd/ofd_partlist.h"

#include "base/ca_implaccess.h"
#include "ofd/cofd_document_impl.h"
#include "ofd/ofd_location.h"
#include "ofd/ofd_xml.h"

std::string OFD_MissingPart(const std::string& folder, const std::string& location) {
  std::string part;
  if (location.empty()) return "no location given";
  if (!OFD_ResolveLocation(folder, location, part)) return "location " + location + " is unusable";
  return part + " is missing";
}

bool OFD_LoadDocumentList(const COFD_Document* document, const char* element,
                          std::unique_ptr<OFD_XmlPart>& list, std::string& part,
                          std::string& error) {
  const COFD_Document::Impl* doc = CA_ImplAccess::Of(document);
  if (!doc || !doc->pkg || !doc->xml) {
    error = "no document";
    return false;
  }
  const std::string location = OFD_Text(OFD_Child(doc->xml->Root(), element));
  // Cleared before the early return, so that a reused `list` does not pass for this document's
  // when none is named.
  list.reset();
  if (location.empty()) return true;
  if (!doc->pkg->ResolveExisting({doc->folder, ""}, location, part)) {
    error = std::string(element) + ": " + OFD_MissingPart(doc->folder, location);
    return false;
  }
  list = doc->pkg->LoadXml(part, &error);
  return list != nullptr;
}
