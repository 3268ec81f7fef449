#ifndef VARNEL_PLATFORM_OFD_COFD_DOCUMENT_IMPL_H_
#define VARNEL_PLATFORM_OFD_COFD_DOCUMENT_IMPL_H_

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "ofd/cofd_package_impl.h"
#include "ofd/ofd_resources.h"
#include "ofd/ofd_xmlpart.h"
#include "platform/ca_object.h"
#include "platform/cca_font.h"
#include "platform/cca_geometry.h"
#include "platform/cofd_document.h"
#include "platform/cofd_multimedia.h"

// A seal placed by a signature: where, and which files hold its picture.
struct OFD_SignatureSeal {
  unsigned pageId = 0;
  CCA_GRect boundary;
  CCA_GRect clip;              // relative to the boundary's corner; null when absent
  std::string signedValue;     // "/part" location of the signed value
  std::string sealFile;        // "/part" location of the seal file, or ""
};

struct COFD_Document::Impl : public CCA_Object, public COFD_ResourceContainer {
  struct PageEntry {
    unsigned id = 0;
    std::string part;  // Content.xml; "" when its location is unusable
  };
  struct TemplateEntry {
    std::string part;
    std::string zOrder;
  };

  explicit Impl(COFD_Document* owner) : self(owner) {}
  COFD_Document* GetDocument() const override { return self; }

  // A font for a resource (embedded file first, then its family through the
  // platform's resolution), or the substitute when it cannot be had. Null
  // only when no font at all can be loaded. Owned by the document.
  CCA_Font* GetFont(const OFD_FontRes* font, bool bold, bool italic);
  // The embedded font of `font` with the glyph map of ofd_glyphcmap.h, for
  // text drawn by glyph index; null when it has no usable embedded file.
  CCA_Font* GetGlyphFont(const OFD_FontRes* font);
  // "/part" form of a part name: what COFD_MultiMedia locations hold.
  static std::string AbsoluteLocation(const std::string& part) { return "/" + part; }

  COFD_Document* self;
  COFD_Package* package = nullptr;  // not owned; the document holds a reference
  const COFD_Package::Impl* pkg = nullptr;
  std::string docRoot;
  std::string folder;
  std::unique_ptr<OFD_XmlPart> xml;
  CCA_GRect pageArea{0, 0, 210, 297};
  std::unique_ptr<OFD_ResourceSet> resources;
  std::vector<PageEntry> pages;
  std::unordered_map<unsigned, TemplateEntry> templates;
  std::unordered_map<unsigned, std::vector<std::string>> annotationParts;  // by page ID
  std::vector<OFD_SignatureSeal> signatureSeals;

 private:
  CCA_Font* LoadFamily(const std::string& family, bool bold, bool italic);
  std::mutex cache_mutex_;
  std::map<std::string, std::unique_ptr<CCA_Font>> fonts_;  // by source; null: failed
  std::map<std::string, CCA_Font*> resolved_;              // by request
};

#endif  // VARNEL_PLATFORM_OFD_COFD_DOCUMENT_IMPL_H_
