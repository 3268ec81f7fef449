/*
 * Reads the annotation index and adds each page's annotation parts to byPage in file order,
 * keeping what the map already holds.
 */
#include "ofd/ofd_annotations.h"

#include "ofd/ofd_location.h"
#include "ofd/ofd_numbers.h"

bool OFD_ReadAnnotationIndex(const COFD_Package::Impl& package, const std::string& part,
                             std::unordered_map<unsigned, std::vector<std::string>>& byPage,
                             std::string* error) {
  std::unique_ptr<OFD_XmlPart> xml = package.LoadXml(part, error);
  if (!xml) return false;
  const std::vector<std::string> folders{OFD_FolderOf(part), ""};
  for (pugi::xml_node page = xml->Root().first_child(); page; page = page.next_sibling()) {
    if (!OFD_IsTag(page, "Page")) continue;
    unsigned id = OFD_ParseId(OFD_Attr(page, "PageID"));
    std::string file;
    // An entry whose file is not in the package is skipped without an error, so true does not mean
    // that each page entry was found.
    if (package.ResolveExisting(folders, OFD_Text(OFD_Child(page, "FileLoc")), file)) {
      byPage[id].push_back(file);
    }
  }
  return true;
}
