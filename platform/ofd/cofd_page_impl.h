#ifndef VARNEL_PLATFORM_OFD_COFD_PAGE_IMPL_H_
#define VARNEL_PLATFORM_OFD_COFD_PAGE_IMPL_H_

#include <memory>
#include <string>
#include <vector>

#include "ofd/ofd_imagecache.h"
#include "ofd/ofd_pageannotation.h"
#include "ofd/ofd_resources.h"
#include "ofd/ofd_xmlpart.h"
#include "platform/ca_object.h"
#include "platform/cca_geometry.h"
#include "platform/cofd_annotationseal.h"
#include "platform/cofd_page.h"
#include "platform/cofd_pageobject.h"

class COFD_Document;

struct COFD_Page::Impl : public CCA_Object {
  COFD_Document* document = nullptr;  // owns the page's resources and fonts
  COFD_Page* self = nullptr;
  int index = 0;
  unsigned id = 0;
  std::string part;  // Content.xml; "" when missing
  CCA_GRect area{0, 0, 210, 297};
  // What this page's own parts may hold of parsed XML at once: a page that
  // loads alone loads beside any number of others; the package's budget is
  // for what the document keeps.
  mutable OFD_XmlBudget xmlBudget{OFD_XML_BUDGET_BYTES, "page"};
  std::unique_ptr<OFD_XmlPart> xml;  // Content.xml until it is parsed
  std::unique_ptr<OFD_ResourceSet> resources;  // PageRes over the document's
  OFD_ImageCache images;                       // what the units' pictures point into
  // What the renderer draws, bottom to top.
  std::vector<std::unique_ptr<COFD_PageBlock>> background;
  std::vector<std::unique_ptr<COFD_PageBlock>> body;
  std::vector<std::unique_ptr<COFD_PageBlock>> foreground;
  // Drawn over the layers, in order (seal annotations are the host's).
  std::vector<OFD_PageAnnotation> annotations;
  std::vector<std::unique_ptr<COFD_AnnotationSeal>> seals;
  bool parsed = false;
  std::string lastError;
  std::vector<std::string> warnings;

  // Content.xml's area and page resources; the document's area when the
  // page names none.
  void ReadHeader();
  // Adds the PageRes parts named by a page or template Content.xml.
  void LoadPageRes(const pugi::xml_node& root, const std::string& contentPart);
  // Seal annotations from the document's signatures and Stamp annotations.
  void LoadSeals();
  // The page's annotations other than seals, from its annotation parts.
  void LoadAnnotations(const OFD_ParseContext& context);
  bool Parse();
};

#endif  // VARNEL_PLATFORM_OFD_COFD_PAGE_IMPL_H_
