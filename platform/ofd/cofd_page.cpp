/*
 * Builds what the renderer draws of one page from the document's package. ReadHeader comes first:
 * it sets the area, opens the resource set and keeps the content XML. Parse then turns that XML,
 * the templates it names and the page's annotations into drawable blocks, and drops it. LoadSeals
 * fills a separate list and needs the resource set ReadHeader made. What costs the whole page goes
 * to lastError, while a piece left out only adds a warning.
 */
#include "platform/cofd_page.h"

#include <strings.h>

#include "base/ca_implaccess.h"
#include "ofd/cofd_document_impl.h"
#include "ofd/cofd_page_impl.h"
#include "ofd/cofd_pageblock_impl.h"
#include "ofd/ofd_contentparser.h"
#include "ofd/ofd_location.h"
#include "ofd/ofd_numbers.h"
#include "platform/cofd_document.h"
#include "platform/cofd_multimedia.h"
#include "platform/cofd_render.h"

namespace {

// The appearance of a signature's seal: one image unit filling the boundary,
// whose picture comes from the renderer's seal-image parser, cut to the
// StampAnnot's Clip when it has one.
COFD_PageBlock* SealAppearance(COFD_Document::Impl& doc, COFD_Page* page,
                               const OFD_SignatureSeal& seal) {
  // Held by a unique_ptr until the end, so an exception midway frees it. The raw pointer released
  // at the end goes to the caller, which hands it to SetAppearance.
  std::unique_ptr<COFD_PageBlock> block(new COFD_PageBlock);
  block->SetPage(page);
  std::unique_ptr<OFD_ImageUnit> image(new OFD_ImageUnit);
  float w = seal.boundary.Width();
  float h = seal.boundary.Height();
  // The box starts at 0, 0 rather than at the seal's place on the page, because the annotation's
  // own boundary already carries that place.
  image->boundary = CCA_GRect(0, 0, w, h);
  // Stretches the unit square over the box: with w = 40 and h = 30, the picture's middle (0.5,
  // 0.5) lands on (20, 15).
  image->ctm = CCA_Matrix(w, 0, 0, h, 0, 0);
  image->multiply = true;
  // A seal stamped across several pages shows on each only the slice its
  // Clip names.
  if (!seal.clip.IsRectNull()) {
    OFD_Clip clip;
    // The clip goes in without an offset, so its numbers count from the seal's top-left corner, as
    // the unit's box does.
    clip.path.AppendRect(seal.clip.left, seal.clip.top, seal.clip.Width(), seal.clip.Height());
    image->clips.push_back(std::move(clip));
  }
  image->sealMedia.reset(new COFD_MultiMedia(&doc, CCA_String(seal.signedValue.c_str()),
                                             CCA_String(seal.sealFile.c_str())));
  CA_ImplAccess::Of(block)->units.push_back(std::move(image));
  return block.release();
}

}  // namespace

// The document's area and a resource set over the document's are put in place before anything can
// fail, so an early return still leaves the page with a size and LoadSeals with resources. The
// document and part must be set before the call.
void COFD_Page::Impl::ReadHeader() {
  COFD_Document::Impl* doc = CA_ImplAccess::Of(document);
  area = doc->pageArea;
  resources.reset(new OFD_ResourceSet(doc->resources.get()));
  if (part.empty()) {
    lastError = "the page's content part is missing";
    return;
  }
  xml = doc->pkg->LoadXml(part, &lastError, &xmlBudget);
  // Well-formed XML with another root is dropped here, so that Parse finds no XML and fails with
  // the reason noted now.
  if (xml && !OFD_IsTag(xml->Root(), "Page")) {
    lastError = part + " is no Page part";
    xml.reset();
  }
  if (!xml) return;
  pugi::xml_node root = xml->Root();
  CCA_GRect box;
  // Reads into a local box, so an unreadable or empty PhysicalBox leaves the document's area
  // standing.
  if (OFD_ParseBox(OFD_Text(OFD_Child(OFD_Child(root, "Area"), "PhysicalBox")).c_str(), box) &&
      !box.IsRectEmpty()) {
    area = box;
  }
  LoadPageRes(root, part);
}

// Runs for the page and again for each template Parse uses, and adds to the same resource set each
// time. A part that is missing or fails to load costs a warning and the loop goes on.
void COFD_Page::Impl::LoadPageRes(const pugi::xml_node& root, const std::string& contentPart) {
  COFD_Document::Impl* doc = CA_ImplAccess::Of(document);
  // Order matters, as the first folder holding the part wins: the content part's own, the
  // document's, then the package root. For Doc_0/Pages/Page_0/Content.xml in document folder
  // Doc_0, "Res.xml" is sought beside the content, then in Doc_0, then at the root.
  const std::vector<std::string> folders{OFD_FolderOf(contentPart), doc->folder, ""};
  for (pugi::xml_node res = root.first_child(); res; res = res.next_sibling()) {
    if (!OFD_IsTag(res, "PageRes")) continue;
    std::string resPart;
    std::string error;
    if (!doc->pkg->ResolveExisting(folders, OFD_Text(res), resPart)) {
      OFD_WarnOnce(warnings, "page resources " + OFD_Text(res) + " left out: they are missing");
    } else if (!resources->Load(*doc->pkg, resPart, doc->folder, &error, &xmlBudget)) {
      OFD_WarnOnce(warnings, "page resources left out: " + error);
    }
  }
}

// Signature seals come before Stamp annotations in the list, which fixes the indexes
// GetSealAnnotation takes.
void COFD_Page::Impl::LoadSeals() {
  COFD_Document::Impl* doc = CA_ImplAccess::Of(document);
  int number = 0;
  for (const OFD_SignatureSeal& seal : doc->signatureSeals) {
    if (seal.pageId != id) continue;
    // Counts this page's seals, the faulty ones too, so the warning gives the seal's place among
    // them. If the second of three has a problem, the warning says seal 2 and the list gains two.
    ++number;
    if (!seal.problem.empty()) {
      OFD_WarnOnce(warnings, "seal " + std::to_string(number) + ": " + seal.problem);
      continue;
    }
    std::unique_ptr<COFD_AnnotationSeal> annotation(new COFD_AnnotationSeal);
    annotation->SetBoundary(seal.boundary);
    annotation->SetClip(seal.clip);
    annotation->SetAppearance(SealAppearance(*doc, self, seal));
    seals.push_back(std::move(annotation));
  }
  auto parts = doc->annotationParts.find(id);
  if (parts == doc->annotationParts.end()) return;
  for (const std::string& annotPart : parts->second) {
    std::string error;
    std::unique_ptr<OFD_XmlPart> annotXml = doc->pkg->LoadXml(annotPart, &error, &xmlBudget);
    // One unreadable part does not stop the others from giving their seals.
    if (!annotXml) {
      OFD_WarnOnce(warnings, "annotations left out: " + error);
      continue;
    }
    for (pugi::xml_node annot = annotXml->Root().first_child(); annot;
         annot = annot.next_sibling()) {
      if (!OFD_IsTag(annot, "Annot") || strcasecmp(OFD_Attr(annot, "Type"), "Stamp") != 0) continue;
      // A missing Visible counts as true. Visible="false" leaves the stamp out of the list
      // altogether, unlike NoView and Print below.
      if (!OFD_ParseBool(OFD_Attr(annot, "Visible"), true)) continue;
      pugi::xml_node appearance = OFD_Child(annot, "Appearance");
      CCA_GRect boundary;
      float originX = 0;
      float originY = 0;
      if (!appearance ||
          !OFD_ParseBoundary(OFD_Attr(appearance, "Boundary"), boundary, &originX, &originY) ||
          boundary.IsRectEmpty()) {
        continue;
      }
      // Lends the parser the page's resources, image cache and warnings. The cache has to be the
      // page's, not a local one, because the units' pictures go on pointing into it after parsing.
      OFD_ParseContext context;
      context.document = doc;
      context.resources = resources.get();
      context.page = self;
      context.annotation = true;
      context.images = &images;
      context.warnings = &warnings;
      std::unique_ptr<COFD_PageBlock> block(new COFD_PageBlock);
      block->SetPage(self);
      OFD_ParseObjects(context, appearance, OFD_DrawState(), *block);
      // An appearance with nothing to draw (a marker some producers leave)
      // shows no seal.
      if (CA_ImplAccess::Of(block)->units.empty()) continue;
      // The block is drawn from the boundary's top-left corner, but its
      // content lies in the space of the written x, y (a corner further
      // right or down when an extent is negative), as other units' does.
      const float dx = originX - boundary.left;
      // Both shifts are 0 for positive extents. With Boundary "50 20 -30 10" the box runs from 20
      // to 50, so dx = 50 - 20 = 30 and dy = 0.
      const float dy = originY - boundary.top;
      for (const std::unique_ptr<OFD_GraphicUnit>& unit : CA_ImplAccess::Of(block)->units) {
        unit->originX += dx;
        unit->originY += dy;
        unit->boundary.OffsetRect(dx, dy);  // a picture's crop moves with it
      }
      std::unique_ptr<COFD_AnnotationSeal> annotation(new COFD_AnnotationSeal);
      annotation->SetBoundary(boundary);
      // The stamp stays in the list whatever these say; they only set its two flags. NoView="true"
      // without a Print attribute gives false, true.
      annotation->SetShown(!OFD_ParseBool(OFD_Attr(annot, "NoView"), false),
                           OFD_ParseBool(OFD_Attr(annot, "Print"), true));
      annotation->SetAppearance(block.release());
      seals.push_back(std::move(annotation));
    }
    // The appearance keeps pugixml nodes only while parsing; units hold
    // their own data, so the part can go.
  }
}

// Called by Parse with its own context, so annotations draw on the same unit allowance as the
// layers.
void COFD_Page::Impl::LoadAnnotations(const OFD_ParseContext& context) {
  COFD_Document::Impl* doc = CA_ImplAccess::Of(document);
  auto parts = doc->annotationParts.find(id);
  if (parts == doc->annotationParts.end()) return;
  for (const std::string& annotPart : parts->second) {
    // No error text is taken, since LoadSeals reads the same parts and warns of one that fails.
    // Each part is freed before the next is loaded, which keeps down what the page's budget must
    // cover at once.
    std::unique_ptr<OFD_XmlPart> annotXml = doc->pkg->LoadXml(annotPart, nullptr, &xmlBudget);
    if (annotXml) OFD_ReadPageAnnotations(context, annotXml->Root(), annotations);
  }
}

// Turns the kept XML into blocks once; later calls return true at once. That test must precede the
// one for XML, because a successful parse drops the XML.
bool COFD_Page::Impl::Parse() {
  if (parsed) return true;
  if (!xml) {
    // Keeps the reason ReadHeader noted, when there is one.
    if (lastError.empty()) lastError = "the page's contents were already dropped";
    return false;
  }
  COFD_Document::Impl* doc = CA_ImplAccess::Of(document);
  OFD_ParseContext context;
  context.document = doc;
  context.resources = resources.get();
  context.page = self;
  context.images = &images;
  context.warnings = &warnings;
  // One allowance serves templates, body and annotations, so the limit holds for the page as a
  // whole. Templates are parsed first and use it up first. The context points to this local, so it
  // must not outlive the call.
  OFD_UnitAllowance allowance;
  allowance.left = OFD_MAX_RENDER_UNITS;
  context.allowance = &allowance;
  pugi::xml_node root = xml->Root();
  for (pugi::xml_node tpl = root.first_child(); tpl; tpl = tpl.next_sibling()) {
    if (!OFD_IsTag(tpl, "Template")) continue;
    auto entry = doc->templates.find(OFD_ParseId(OFD_Attr(tpl, "TemplateID")));
    if (entry == doc->templates.end()) {
      OFD_WarnOnce(warnings, "template " + std::string(OFD_Attr(tpl, "TemplateID")) +
                         " left out: the document has no such template");
      continue;
    }
    std::string error;
    std::unique_ptr<OFD_XmlPart> tplXml =
        doc->pkg->LoadXml(entry->second.part, &error, &xmlBudget);
    if (!tplXml) {
      OFD_WarnOnce(warnings, "template left out: " + error);
      continue;
    }
    // A template's own page resources serve its drawing (and, as IDs are
    // unique in a document, cannot clash with the page's).
    LoadPageRes(tplXml->Root(), entry->second.part);
    // The page's own ZOrder wins over the template's. Only the exact text "Foreground" puts the
    // block above the body; another value, or none, puts it below.
    std::string zOrder = OFD_HasAttr(tpl, "ZOrder") ? OFD_Attr(tpl, "ZOrder") : entry->second.zOrder;
    std::unique_ptr<COFD_PageBlock> block =
        OFD_ParseContent(context, OFD_Child(tplXml->Root(), "Content"));
    (zOrder == "Foreground" ? foreground : background).push_back(std::move(block));
  }
  body.push_back(OFD_ParseContent(context, OFD_Child(root, "Content")));
  LoadAnnotations(context);
  if (allowance.exhausted) {
    // Told whatever else was: it says the page is not whole.
    warnings.push_back("graphic units past the limit of " +
                       std::to_string(OFD_MAX_RENDER_UNITS) + " of a page are left out");
  }
  // The units hold all they draw with; the parsed XML is not needed again.
  xml.reset();
  parsed = true;
  return true;
}

// Impl needs the way back to its page because blocks and parse contexts are given the page, not
// the Impl.
COFD_Page::COFD_Page() : impl_(new Impl) { impl_->self = this; }

COFD_Page::~COFD_Page() { delete impl_; }

int COFD_Page::ParseContents() { return impl_->Parse() ? 1 : 0; }

COFD_Document* COFD_Page::GetDocument() const { return impl_->document; }

CCA_GRect COFD_Page::GetPageArea() const { return impl_->area; }

float COFD_Page::GetWidth() const { return impl_->area.Width(); }

float COFD_Page::GetHeight() const { return impl_->area.Height(); }

// Maps page coordinates to the device rectangle at x, y of size w by h, after turning the page
// clockwise by rotate quarter turns.
CCA_Matrix COFD_Page::GetDisplayMatrix(int x, int y, int w, int h, int rotate) const {
  const CCA_GRect& area = impl_->area;
  float pw = area.Width();
  float ph = area.Height();
  // Written as negations so that a NaN size is caught along with zero and negative ones. The
  // matrix returned sends each point to x, y and spares the divisions below.
  if (!(pw > 0) || !(ph > 0)) return CCA_Matrix(0, 0, 0, 0, float(x), float(y));
  float fx = static_cast<float>(x);
  float fy = static_cast<float>(y);
  float fw = static_cast<float>(w);
  float fh = static_cast<float>(h);
  CCA_Matrix m;
  // The remainder of a negative number is negative in C++, so 4 is added and the remainder taken
  // again: -1 becomes 3, and 5 becomes 1.
  switch (((rotate % 4) + 4) % 4) {
    case 1:
      // A quarter turn swaps the axes, so width is scaled by the page's height. For a 210 by 297
      // page in a 297 by 210 rectangle at 0, 0, the page corner (0, 0) goes to (297, 0) and (210,
      // 297) to (0, 210).
      m = CCA_Matrix(0, fh / pw, -fw / ph, 0, fx + fw, fy);
      break;
    case 2:
      m = CCA_Matrix(-fw / pw, 0, 0, -fh / ph, fx + fw, fy + fh);
      break;
    case 3:
      m = CCA_Matrix(0, -fh / pw, fw / ph, 0, fx, fy + fh);
      break;
    default:
      m = CCA_Matrix(fw / pw, 0, 0, fh / ph, fx, fy);
      break;
  }
  // The matrices above count from the area's corner, so that corner is first moved to 0, 0. With
  // area.left = 10 and no rotation, page x = 10 lands on fx.
  CCA_Matrix origin(1, 0, 0, 1, -area.left, -area.top);
  origin.Contact(m);
  return origin;
}

CCA_String COFD_Page::GetLastError() const { return CCA_String(impl_->lastError.c_str()); }

// Warnings gather while ReadHeader, LoadSeals and Parse run, so a count taken earlier may be too
// low.
int COFD_Page::GetWarningCount() const { return static_cast<int>(impl_->warnings.size()); }

CCA_String COFD_Page::GetWarning(int index) const {
  if (index < 0 || index >= GetWarningCount()) return CCA_String();
  return CCA_String(impl_->warnings[static_cast<std::size_t>(index)].c_str());
}

int COFD_Page::GetSealAnnotationCount() const { return static_cast<int>(impl_->seals.size()); }

// The page keeps ownership, so the pointer must not be deleted or used after the page is gone. An
// index out of range gives null.
COFD_AnnotationSeal* COFD_Page::GetSealAnnotation(int index) const {
  if (index < 0 || index >= GetSealAnnotationCount()) return nullptr;
  return impl_->seals[static_cast<std::size_t>(index)].get();
}
