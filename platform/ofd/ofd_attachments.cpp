/*
 * Lists a document's attachments and reads the bytes of one. OFD_GetAttachments gives each entry
 * either an absolute part name with its size or a problem text, and OFD_ReadAttachment takes such
 * a record back and reads its part. Both work on locals and hand over the result only on success,
 * so on failure the caller's vector is unchanged and error tells why.
 */
#include "platform/ofd_attachments.h"

#include "base/ca_implaccess.h"
#include "ofd/cofd_document_impl.h"
#include "ofd/ofd_location.h"
#include "ofd/ofd_partlist.h"
#include "ofd/ofd_xml.h"

namespace {

// Only these two exact spellings hide an attachment; an empty text, or "False", leaves it visible.
bool IsFalse(const std::string& text) { return text == "false" || text == "0"; }

}  // namespace

bool OFD_GetAttachments(const COFD_Document* document, std::vector<OFD_Attachment>& attachments,
                        std::string& error) {
  std::unique_ptr<OFD_XmlPart> list;
  std::string listPart;
  if (!OFD_LoadDocumentList(document, "Attachments", list, listPart, error)) return false;
  std::vector<OFD_Attachment> found;
  // Success without a list means there is nothing to list, which is no error.
  if (!list) {
    attachments.insert(attachments.end(), found.begin(), found.end());
    return true;
  }
  const COFD_Document::Impl& doc = *CA_ImplAccess::Of(document);
  const std::vector<std::string> folders{OFD_FolderOf(listPart), doc.folder, ""};
  for (pugi::xml_node node = list->Root().first_child(); node; node = node.next_sibling()) {
    if (!OFD_IsTag(node, "Attachment")) continue;
    OFD_Attachment a;
    a.id = OFD_Trim(OFD_Attr(node, "ID"));
    a.name = OFD_Attr(node, "Name");
    a.format = OFD_Trim(OFD_Attr(node, "Format"));
    a.creationDate = OFD_Trim(OFD_Attr(node, "CreationDate"));
    a.declaredSize = OFD_Trim(OFD_Attr(node, "Size"));
    a.visible = !IsFalse(OFD_Trim(OFD_Attr(node, "Visible")));
    a.usage = OFD_Trim(OFD_Attr(node, "Usage"));
    const std::string location = OFD_Text(OFD_Child(node, "FileLoc"));
    std::string part;
    if (doc.pkg->ResolveExisting(folders, location, part)) {
      // The part may have been matched without regard to case, so the record takes the entry's own
      // spelling. Find can be cast to an index below because the part was just resolved.
      part = doc.pkg->StoredName(part);
      a.part = COFD_Document::Impl::AbsoluteLocation(part);
      // Listing inflates nothing: the size is the one the package declares,
      // which a read of the bytes holds it to.
      a.size = static_cast<long long>(
          doc.pkg->zip.DeclaredSize(static_cast<std::size_t>(doc.pkg->Find(part))));
    } else {
      // The entry is still listed, with an empty part that OFD_ReadAttachment refuses. The text
      // names the list's own folder, though all three were tried.
      a.problem = OFD_MissingPart(folders[0], location);
    }
    found.push_back(a);
  }
  // Appends, so entries the caller already had stay in front.
  attachments.insert(attachments.end(), found.begin(), found.end());
  return true;
}

bool OFD_ReadAttachment(const COFD_Document* document, const OFD_Attachment& attachment,
                        std::vector<unsigned char>& bytes, std::string& error) {
  const COFD_Document::Impl* doc = CA_ImplAccess::Of(document);
  if (!doc || !doc->pkg) {
    error = "no document";
    return false;
  }
  if (attachment.part.empty()) {
    error = "attachment " + attachment.name + " has no part: " + attachment.problem;
    return false;
  }
  std::string part;
  // The record holds an absolute location, so it is resolved against the package root to get back
  // the part name ReadPart takes.
  if (!OFD_ResolveLocation("", attachment.part, part)) {
    error = "attachment " + attachment.name + " names an unusable part";
    return false;
  }
  std::vector<unsigned char> read;
  if (!doc->pkg->ReadPart(part, read, &error)) return false;
  bytes.swap(read);
  return true;
}
