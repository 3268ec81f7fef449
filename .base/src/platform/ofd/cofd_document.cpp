/*
 * Loads one document of an OFD package and serves its pages and fonts. LoadDocument gathers the
 * common data, page list, annotation index and signature seals in a new Impl, and swaps it in only
 * at the end, so a failed load leaves the document empty and free to try again. LoadPage then
 * builds pages on demand from the stored entries. The font functions share caches guarded by one
 * mutex; the caches own the fonts, and callers get plain pointers.
 */
#include "platform/cofd_document.h"

#include "font/ca_font_internal.h"
#include "ofd/cofd_document_impl.h"
#include "ofd/cofd_page_impl.h"
#include "ofd/cofd_xmlnode.h"
#include "ofd/ofd_annotations.h"
#include "ofd/ofd_glyphcmap.h"
#include "ofd/ofd_location.h"
#include "ofd/ofd_numbers.h"
#include "ofd/ofd_signatures.h"
#include "platform/cofd_page.h"
#include "platform/cofd_package.h"
#include "platform/ica_streamreader.h"

namespace {

// Families tried, in order, when a text's own font cannot be had: the
// platform's substitute table maps these onto installed fonts.
const char* const kFallbackFamilies[] = {"宋体", "SimSun", "WenQuanYi Zen Hei", "DejaVu Sans"};

// Fills the page area, resources and templates. A physical box that doesn't parse or is empty
// leaves the page area as it was.
void ReadCommonData(COFD_Document::Impl& doc, const pugi::xml_node& common) {
  CCA_GRect box;
  if (OFD_ParseBox(OFD_Text(OFD_Child(OFD_Child(common, "PageArea"), "PhysicalBox")).c_str(),
                   box) &&
      !box.IsRectEmpty()) {
    doc.pageArea = box;
  }
  doc.resources.reset(new OFD_ResourceSet(nullptr));
  doc.resources->SetDefaultColorSpace(OFD_ParseId(OFD_Text(OFD_Child(common, "DefaultCS")).c_str()));
  const std::vector<std::string> folders{doc.folder, ""};
  for (pugi::xml_node child = common.first_child(); child; child = child.next_sibling()) {
    if (OFD_IsTag(child, "PublicRes") || OFD_IsTag(child, "DocumentRes")) {
      std::string part;
      // A missing resource part costs what needs it, not the document.
      if (doc.pkg->ResolveExisting(folders, OFD_Text(child), part)) {
        doc.resources->Load(*doc.pkg, part, doc.folder);
      }
    } else if (OFD_IsTag(child, "TemplatePage")) {
      unsigned id = OFD_ParseId(OFD_Attr(child, "ID"));
      COFD_Document::Impl::TemplateEntry entry;
      entry.zOrder = OFD_Attr(child, "ZOrder");
      // A template with id 0 or a location that can't be resolved is left out, and loading goes
      // on.
      if (id && doc.pkg->ResolveExisting(folders, OFD_Attr(child, "BaseLoc"), entry.part)) {
        doc.templates.emplace(id, entry);
      }
    }
  }
}

}  // namespace

// Takes no lock itself: GetFont calls it with cache_mutex_ held, and locking that mutex again
// would deadlock. The key carries the style, as in "family:SimSun/b", so each style is a separate
// font. The result stays owned by fonts_, and is null when the family can't be loaded.
CCA_Font* COFD_Document::Impl::LoadFamily(const std::string& family, bool bold, bool italic) {
  if (family.empty()) return nullptr;
  std::string key = "family:" + family + (bold ? "/b" : "") + (italic ? "/i" : "");
  auto known = fonts_.find(key);
  if (known != fonts_.end()) return known->second.get();
  std::unique_ptr<CCA_Font> font(new CCA_Font(nullptr));
  CCA_WString name = CCA_WString::FromUTF8(family.c_str());
  if (!font->LoadFont(name, name, CA_FONT_CHARSET_GB, bold ? 700 : 400, italic ? 1 : 0)) {
    font.reset();
  }
  CCA_Font* raw = font.get();
  fonts_[key] = std::move(font);  // a failure is remembered too
  return raw;
}

// Tries the embedded file, then the family name, then the font name, then the fallback families,
// and returns the first that loads, or null. Without a resource only the fallbacks are tried.
// resolved_ remembers the answer for each request, while fonts_ owns the fonts, so several
// requests can share one.
CCA_Font* COFD_Document::Impl::GetFont(const OFD_FontRes* res, bool bold, bool italic) {
  std::lock_guard<std::mutex> lock(cache_mutex_);
  if (res) {
    // Styles are merged before the key is built, so asking for bold on a resource that is already
    // bold finds the same entry, such as "res:12/b".
    bold = bold || res->bold;
    italic = italic || res->italic;
  }
  std::string key = res ? "res:" + std::to_string(res->id) : std::string("substitute");
  key += bold ? "/b" : "";
  key += italic ? "/i" : "";
  auto hit = resolved_.find(key);
  // A remembered null also returns here, so a search that found nothing is not repeated.
  if (hit != resolved_.end()) return hit->second;

  CCA_Font* chosen = nullptr;
  if (res && !res->fontFile.empty()) {
    // This key has no style: all styles of a resource, and all resources naming the same file,
    // share one font.
    std::string fileKey = "file:" + res->fontFile;
    auto known = fonts_.find(fileKey);
    if (known != fonts_.end()) {
      chosen = known->second.get();
    } else {
      std::vector<unsigned char> bytes;
      std::unique_ptr<CCA_Font> font;
      if (pkg->ReadPart(res->fontFile, bytes) && !bytes.empty()) {
        font.reset(CA_CreateFontFromMemory(bytes.data(), bytes.size(), 0));
      }
      chosen = font.get();
      // A file that can't be read or loaded is stored as null, and the search moves on to the
      // names.
      fonts_[fileKey] = std::move(font);
    }
  }
  if (!chosen && res) chosen = LoadFamily(res->familyName, bold, italic);
  if (!chosen && res) chosen = LoadFamily(res->fontName, bold, italic);
  for (const char* family : kFallbackFamilies) {
    if (chosen) break;
    chosen = LoadFamily(family, bold, italic);
  }
  resolved_[key] = chosen;
  return chosen;
}

// Gives the embedded font as rebuilt by OFD_MakeGlyphIndexedFont. It has no substitute, so null
// means there is no embedded file or it couldn't be converted. The "glyphs:" prefix keeps it apart
// from the plain font that GetFont caches for the same file.
CCA_Font* COFD_Document::Impl::GetGlyphFont(const OFD_FontRes* res) {
  if (!res || res->fontFile.empty()) return nullptr;
  std::lock_guard<std::mutex> lock(cache_mutex_);
  std::string key = "glyphs:" + res->fontFile;
  auto known = fonts_.find(key);
  if (known != fonts_.end()) return known->second.get();
  std::unique_ptr<CCA_Font> font;
  std::vector<unsigned char> bytes;
  std::vector<unsigned char> indexed;
  if (pkg->ReadPart(res->fontFile, bytes) && OFD_MakeGlyphIndexedFont(bytes, indexed)) {
    font.reset(CA_CreateFontFromMemory(indexed.data(), indexed.size(), 0));
  }
  CCA_Font* raw = font.get();
  fonts_[key] = std::move(font);
  return raw;
}

COFD_Document::COFD_Document() : impl_(new Impl(this)) {}

COFD_Document::~COFD_Document() {
  // The pointer is saved before the Impl that holds it goes. The Impl is deleted first because its
  // pkg points into the package, which the release may free.
  COFD_Package* package = impl_->package;
  delete impl_;
  // Only a reference its loader added is given back: a document dropped
  // before that (no pages) must not take one the package never had.
  if (package && package->GetRefCount() > 0) package->ReleaseRef();
}

// Returns 0 on success, -1 for a null argument or a document already loaded, 1 when docBody
// matches no entry with a document root, and 2 when that root part can't be loaded or is not a
// Document. It takes no reference on the package itself.
int COFD_Document::LoadDocument(COFD_Package* package, ICA_XMLNode* docBody, int /*index*/) {
  if (!package || !docBody || impl_->package) return -1;
  const COFD_Package::Impl* pkg = package->GetImpl();
  COFD_XmlNode* node = dynamic_cast<COFD_XmlNode*>(docBody);
  const COFD_Package::Impl::DocEntry* entry = node ? pkg->FindDoc(node->node()) : nullptr;
  if (!entry || entry->docRoot.empty()) return 1;
  std::unique_ptr<OFD_XmlPart> xml = pkg->LoadXml(entry->docRoot);
  if (!xml || !OFD_IsTag(xml->Root(), "Document")) return 2;

  std::unique_ptr<Impl> doc(new Impl(this));
  doc->pkg = pkg;
  doc->docRoot = entry->docRoot;
  doc->folder = OFD_FolderOf(entry->docRoot);
  pugi::xml_node root = xml->Root();
  ReadCommonData(*doc, OFD_Child(root, "CommonData"));
  const std::vector<std::string> folders{doc->folder, ""};
  for (pugi::xml_node page = OFD_Child(OFD_Child(root, "Pages"), "Page"); page;
       page = page.next_sibling()) {
    // next_sibling walks over elements of any name, so others are skipped here.
    if (!OFD_IsTag(page, "Page")) continue;
    Impl::PageEntry pageEntry;
    pageEntry.id = OFD_ParseId(OFD_Attr(page, "ID"));
    // The result is not checked: a page whose part is not found still gets its entry, so a missing
    // second page of three leaves the count at 3 and the third page at index 2.
    doc->pkg->ResolveExisting(folders, OFD_Attr(page, "BaseLoc"), pageEntry.part);
    doc->pages.push_back(pageEntry);
  }
  std::string annotations;
  if (doc->pkg->ResolveExisting(folders, OFD_Text(OFD_Child(root, "Annotations")), annotations)) {
    OFD_ReadAnnotationIndex(*pkg, annotations, doc->annotationParts);
  }
  // Signatures.xml is named in OFD.xml (from the root), though some
  // producers name it relative to the document.
  std::string signatures;
  if (doc->pkg->ResolveExisting({"", doc->folder}, OFD_Text(OFD_Child(entry->docBody, "Signatures")),
                                signatures)) {
    OFD_ReadSignatures(*pkg, signatures, doc->folder, doc->signatureSeals);
  }
  doc->xml = std::move(xml);
  // A set package marks the document as loaded, which makes a second LoadDocument return -1.
  doc->package = package;
  delete impl_;
  impl_ = doc.release();
  return 0;
}

COFD_Package* COFD_Document::GetPackage() const { return impl_->package; }

int COFD_Document::GetPageCount() const { return static_cast<int>(impl_->pages.size()); }

CCA_String COFD_Document::GetDocumentFolder() const { return CCA_String(impl_->folder.c_str()); }

// Each call builds a new page that the caller owns; an index out of range gives null. The page
// points back to this document, so the document has to outlive it.
COFD_Page* COFD_Document::LoadPage(int index, int /*parse*/) {
  if (index < 0 || index >= GetPageCount()) return nullptr;
  const Impl::PageEntry& entry = impl_->pages[static_cast<std::size_t>(index)];
  std::unique_ptr<COFD_Page> page(new COFD_Page);
  COFD_Page::Impl* p = page->GetImpl();
  p->document = this;
  p->index = index;
  p->id = entry.id;
  p->part = entry.part;
  // The fields above are set first, so that the header and seals are read with the page's
  // document, index and part in place.
  p->ReadHeader();
  p->LoadSeals();
  return page.release();
}
