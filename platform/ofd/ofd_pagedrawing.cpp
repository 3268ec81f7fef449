/*
 * Hands out plain pointers into a parsed page, whose blocks and units stay owned by it, so neither
 * the pointers nor the returned reference may outlive the page.
 */
#include "ofd/ofd_pagedrawing.h"

#include "base/ca_implaccess.h"
#include "ofd/cofd_page_impl.h"
#include "ofd/cofd_pageblock_impl.h"

void OFD_GetPageDrawing(const COFD_Page* page, bool print,
                        std::vector<const COFD_PageBlock*>& blocks) {
  const COFD_Page::Impl* p = page ? CA_ImplAccess::Of(page) : nullptr;
  if (!p) return;
  for (const auto* layers : {&p->background, &p->body, &p->foreground}) {
    for (const auto& block : *layers) blocks.push_back(block.get());
  }
  for (const OFD_PageAnnotation& annotation : p->annotations) {
    // The two flags are independent: an annotation may show in print, on screen, in both or in
    // neither.
    if (print ? annotation.print : annotation.view) blocks.push_back(annotation.block.get());
  }
}

const std::vector<std::unique_ptr<OFD_GraphicUnit>>& OFD_GetBlockUnits(
    const COFD_PageBlock* block) {
  // Static, because the function returns a reference that must outlive the call.
  static const std::vector<std::unique_ptr<OFD_GraphicUnit>> kNone;
  const COFD_PageBlock::Impl* b = block ? CA_ImplAccess::Of(block) : nullptr;
  return b ? b->units : kNone;
}
