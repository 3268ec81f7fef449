#ifndef VARNEL_PLATFORM_OFD_OFD_PAGEANNOTATION_H_
#define VARNEL_PLATFORM_OFD_OFD_PAGEANNOTATION_H_

#include <memory>
#include <vector>

#include "ofd/ofd_contentparser.h"
#include "ofd/ofd_xml.h"
#include "platform/cofd_pageobject.h"

// A page annotation other than a seal (Watermark, Link, Highlight, Path,
// ...): its Appearance as one block unit placed by the Appearance's own
// Boundary and CTM, drawn over the page's content.
struct OFD_PageAnnotation {
  std::unique_ptr<COFD_PageBlock> block;
  bool print = true;  // Print: drawn when rendering for print
  bool view = true;   // not NoView: drawn when rendering for display
};

// The annotations of one PageAnnot part, in order. Invisible ones, those
// without anything to draw and Stamp annotations (seal annotations, drawn by
// their host) are left out.
void OFD_ReadPageAnnotations(const OFD_ParseContext& context, const pugi::xml_node& pageAnnot,
                             std::vector<OFD_PageAnnotation>& annotations);

#endif  // VARNEL_PLATFORM_OFD_OFD_PAGEANNOTATION_H_
