/*
 * Turns one DocBody of an opened package into a document: shared data, the page list, the
 * annotation index and signature seals are read at load, while page objects are made one at a time
 * by LoadPage. LoadDocument gathers everything in a fresh Impl and swaps it in at the end, so a
 * refused load changes nothing here but the error text. Missing resources, templates, annotations
 * or signatures only add warnings; an unusable Document part fails the load. Reads go through the
 * package's Impl, which is held by pointer.
 */
#include "platform/cofd_document.h"

#include "base/ca_implaccess.h"
#include "ofd/cofd_document_impl.h"
#include "ofd/cofd_page_impl.h"
#include "ofd/cofd_xmlnode.h"
#include "ofd/ofd_annotations.h"
#include "ofd/ofd_contentparser.h"
#include "ofd/ofd_location.h"
#include "ofd/ofd_numbers.h"
#include "ofd/ofd_partlist.h"
#include "ofd/ofd_signatures.h"
#include "platform/cofd_page.h"
#include "platform/cofd_package.h"
#include "platform/ica_streamreader.h"

namespace {

// Needs doc.pkg and doc.folder set beforehand, since the locations of resources and templates are
// looked up through them.
void ReadCommonData(COFD_Document::Impl& doc, const pugi::xml_node& common) {
  CCA_GRect box;
  // A box that is absent, unreadable or empty leaves the default area of 210 by 297 in place.
  if (OFD_ParseBox(OFD_Text(OFD_Child(OFD_Child(common, "PageArea"), "PhysicalBox")).c_str(),
                   box) &&
      !box.IsRectEmpty()) {
    doc.pageArea = box;
  }
  // Made before the loop and whatever CommonData lists, so the document has a resource set even
  // when no resource part loads.
  doc.resources.reset(new OFD_ResourceSet(nullptr));
  doc.resources->SetDefaultColorSpace(OFD_ParseId(OFD_Text(OFD_Child(common, "DefaultCS")).c_str()));
  // The document's own folder is tried before the package root, so a part found in both is taken
  // from the folder.
  const std::vector<std::string> folders{doc.folder, ""};
  for (pugi::xml_node child = common.first_child(); child; child = child.next_sibling()) {
    if (OFD_IsTag(child, "PublicRes") || OFD_IsTag(child, "DocumentRes")) {
      std::string part;
      std::string error;
      // A missing resource part costs what needs it, not the document.
      if (!doc.pkg->ResolveExisting(folders, OFD_Text(child), part)) {
        OFD_WarnOnce(doc.warnings, "resources left out: " + OFD_MissingPart(doc.folder, OFD_Text(child)));
      } else if (!doc.resources->Load(*doc.pkg, part, doc.folder, &error)) {
        OFD_WarnOnce(doc.warnings, "resources left out: " + error);
      }
    } else if (OFD_IsTag(child, "TemplatePage")) {
      unsigned id = OFD_ParseId(OFD_Attr(child, "ID"));
      COFD_Document::Impl::TemplateEntry entry;
      entry.zOrder = OFD_Attr(child, "ZOrder");
      // An ID that reads as 0 drops the template without a warning. Of two templates with the same
      // ID, emplace keeps the first.
      if (id && doc.pkg->ResolveExisting(folders, OFD_Attr(child, "BaseLoc"), entry.part)) {
        doc.templates.emplace(id, entry);
      } else if (id) {
        OFD_WarnOnce(doc.warnings, "template " + std::to_string(id) + " left out: " +
                               OFD_MissingPart(doc.folder, OFD_Attr(child, "BaseLoc")));
      }
    }
  }
}

}  // namespace

// Without a resource the request carries only the text's own weight and italic. A bold resource
// raises the weight to at least 700: 400 becomes 700, while 900 stays 900. Italic from either side
// is enough.
CA_FontRequest COFD_Document::Impl::FontRequest(const OFD_FontRes* res, int weight,
                                                bool italic) const {
  CA_FontRequest request;
  request.weight = weight;
  request.italic = italic;
  if (!res) return request;
  if (res->bold && request.weight < 700) request.weight = 700;
  request.italic = italic || res->italic;
  request.family = res->familyName;
  request.fontName = res->fontName;
  if (!res->fontFile.empty()) {
    request.embeddedKey = res->fontFile;
    const COFD_Package::Impl* package = pkg;
    const std::string part = res->fontFile;
    // The callback owns a copy of the part name but only a plain pointer to the package, so it
    // must not run after the package is gone. The bytes are read when it is called, not when the
    // request is built.
    request.readEmbedded = [package, part](std::vector<unsigned char>& bytes) {
      return package && package->ReadPart(part, bytes);
    };
  }
  return request;
}

COFD_Document::COFD_Document() : impl_(new Impl(this)) {}

COFD_Document::~COFD_Document() {
  COFD_Package* package = impl_->package;
  delete impl_;
  // Only a reference its loader added is given back: a document dropped
  // before that (no pages) must not take one the package never had.
  if (package && package->GetRefCount() > 0) package->ReleaseRef();
}

// Returns 0 when loaded, -1 for a null argument or a document already loaded, 1 when docBody is
// not of this package or has no usable DocRoot, and 2 when the Document part cannot be read or has
// another root element. The -1 case leaves the error text alone.
int COFD_Document::LoadDocument(COFD_Package* package, ICA_XMLNode* docBody, int /*index*/) {
  if (!package || !docBody || impl_->package) return -1;
  const COFD_Package::Impl* pkg = CA_ImplAccess::Of(package);
  COFD_XmlNode* node = dynamic_cast<COFD_XmlNode*>(docBody);
  const COFD_Package::Impl::DocEntry* entry = node ? pkg->FindDoc(node->node()) : nullptr;
  if (!entry || entry->docRoot.empty()) {
    impl_->lastError = entry ? "the document names no usable DocRoot" : "no document of this package";
    return 1;
  }
  std::string error;
  std::unique_ptr<OFD_XmlPart> xml = pkg->LoadXml(entry->docRoot, &error);
  if (!xml || !OFD_IsTag(xml->Root(), "Document")) {
    impl_->lastError = xml ? entry->docRoot + " is no Document part" : error;
    return 2;
  }

  std::unique_ptr<Impl> doc(new Impl(this));
  doc->pkg = pkg;
  doc->docRoot = entry->docRoot;
  doc->folder = OFD_FolderOf(entry->docRoot);
  pugi::xml_node root = xml->Root();
  ReadCommonData(*doc, OFD_Child(root, "CommonData"));
  const std::vector<std::string> folders{doc->folder, ""};
  for (pugi::xml_node page = OFD_Child(OFD_Child(root, "Pages"), "Page"); page;
       page = page.next_sibling()) {
    if (!OFD_IsTag(page, "Page")) continue;
    Impl::PageEntry pageEntry;
    pageEntry.id = OFD_ParseId(OFD_Attr(page, "ID"));
    // The result is not checked: an unresolved location leaves the part name empty, yet the entry
    // is still added. If the second of three pages has no part, the third keeps index 2 and the
    // page count stays 3.
    doc->pkg->ResolveExisting(folders, OFD_Attr(page, "BaseLoc"), pageEntry.part);
    doc->pages.push_back(pageEntry);
  }
  std::string annotations;
  std::string annotationsLoc = OFD_Text(OFD_Child(root, "Annotations"));
  if (doc->pkg->ResolveExisting(folders, annotationsLoc, annotations)) {
    if (!OFD_ReadAnnotationIndex(*pkg, annotations, doc->annotationParts, &error)) {
      OFD_WarnOnce(doc->warnings, "annotations left out: " + error);
    }
  } else if (!annotationsLoc.empty()) {
    OFD_WarnOnce(doc->warnings, "annotations left out: " + OFD_MissingPart(doc->folder, annotationsLoc));
  }
  // Signatures.xml is named in OFD.xml (from the root), though some
  // producers name it relative to the document.
  std::string signatures;
  std::string signaturesLoc = OFD_Text(OFD_Child(entry->docBody, "Signatures"));
  if (doc->pkg->ResolveExisting({"", doc->folder}, signaturesLoc, signatures)) {
    OFD_ReadSignatures(*pkg, signatures, doc->folder, doc->signatureSeals, doc->warnings);
  } else if (!signaturesLoc.empty()) {
    OFD_WarnOnce(doc->warnings, "signatures left out: " + OFD_MissingPart("", signaturesLoc));
  }
  doc->xml = std::move(xml);
  // A non-null package marks the document as loaded, which the check at the top of this method
  // relies on. No reference is added here, although the destructor gives one back.
  doc->package = package;
  delete impl_;
  impl_ = doc.release();
  return 0;
}

CCA_String COFD_Document::GetLastError() const { return CCA_String(impl_->lastError.c_str()); }

int COFD_Document::GetWarningCount() const { return static_cast<int>(impl_->warnings.size()); }

CCA_String COFD_Document::GetWarning(int index) const {
  if (index < 0 || index >= GetWarningCount()) return CCA_String();
  return CCA_String(impl_->warnings[static_cast<std::size_t>(index)].c_str());
}

COFD_Package* COFD_Document::GetPackage() const { return impl_->package; }

int COFD_Document::GetPageCount() const { return static_cast<int>(impl_->pages.size()); }

CCA_String COFD_Document::GetDocumentFolder() const { return CCA_String(impl_->folder.c_str()); }

// Null when the index is out of range; otherwise the caller owns the page, which points back to
// this document. The identity and part name are filled in before the header and seals are read.
COFD_Page* COFD_Document::LoadPage(int index, int /*parse*/) {
  if (index < 0 || index >= GetPageCount()) return nullptr;
  const Impl::PageEntry& entry = impl_->pages[static_cast<std::size_t>(index)];
  std::unique_ptr<COFD_Page> page(new COFD_Page);
  COFD_Page::Impl* p = CA_ImplAccess::Of(page);
  p->document = this;
  p->index = index;
  p->id = entry.id;
  p->part = entry.part;
  p->ReadHeader();
  p->LoadSeals();
  return page.release();
}
