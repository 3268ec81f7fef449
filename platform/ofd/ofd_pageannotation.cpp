/*
 * Turns each drawable Annot into an outer block holding one block unit, which takes its placement
 * from the Appearance element and keeps the objects parsed below it in an inner block.
 */
#include "ofd/ofd_pageannotation.h"

#include <strings.h>

#include "base/ca_implaccess.h"
#include "ofd/cofd_pageblock_impl.h"
#include "ofd/ofd_numbers.h"
#include "ofd/ofd_unitcommon.h"

void OFD_ReadPageAnnotations(const OFD_ParseContext& context, const pugi::xml_node& pageAnnot,
                             std::vector<OFD_PageAnnotation>& annotations) {
  for (pugi::xml_node annot = pageAnnot.first_child(); annot; annot = annot.next_sibling()) {
    if (!OFD_IsTag(annot, "Annot") || strcasecmp(OFD_Attr(annot, "Type"), "Stamp") == 0) continue;
    if (!OFD_ParseBool(OFD_Attr(annot, "Visible"), true)) continue;
    pugi::xml_node appearance = OFD_Child(annot, "Appearance");
    if (!appearance) continue;
    std::unique_ptr<OFD_BlockUnit> unit(new OFD_BlockUnit);
    OFD_ReadUnitCommon(appearance, *unit);
    unit->block.reset(new COFD_PageBlock);
    unit->block->SetPage(context.page);
    // The default state means that an appearance inherits no draw parameters from the page.
    OFD_ParseObjects(context, appearance, OFD_DrawState(), *unit->block);
    // Also the case when there were objects but none could be read.
    if (CA_ImplAccess::Of(unit->block)->units.empty()) continue;
    OFD_PageAnnotation annotation;
    annotation.block.reset(new COFD_PageBlock);
    annotation.block->SetPage(context.page);
    CA_ImplAccess::Of(annotation.block)->units.push_back(std::move(unit));
    annotation.print = OFD_ParseBool(OFD_Attr(annot, "Print"), true);
    // NoView is a negative, so it is inverted; when absent it leaves view true.
    annotation.view = !OFD_ParseBool(OFD_Attr(annot, "NoView"), false);
    annotations.push_back(std::move(annotation));
  }
}
