#ifndef VARNEL_PLATFORM_OFD_COFD_DOCUMENT_IMPL_H_
#define VARNEL_PLATFORM_OFD_COFD_DOCUMENT_IMPL_H_

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "font/ca_font_cache.h"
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
  std::string problem;         // why the seal cannot be drawn; "" when it can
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

  // What a text in `font` (null: undeclared) asks of the document's font
  // cache; `weight` and `italic` are the text's own, the resource's Bold and
  // Italic added.
  CA_FontRequest FontRequest(const OFD_FontRes* font, int weight, bool italic) const;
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
  // Every face the document's text is drawn in; safe from any thread.
  mutable CA_FontCache fonts;
  std::string lastError;
  std::vector<std::string> warnings;
};

#endif  // VARNEL_PLATFORM_OFD_COFD_DOCUMENT_IMPL_H_
