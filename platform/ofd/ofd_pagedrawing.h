#ifndef VARNEL_PLATFORM_OFD_OFD_PAGEDRAWING_H_
#define VARNEL_PLATFORM_OFD_OFD_PAGEDRAWING_H_

// What the renderer reads of the OFD model, and all that it reads: the
// blocks that draw a parsed page and the graphic units of a block. The
// units themselves are declared in ofd_graphicunit.h.

#include <memory>
#include <vector>

#include "ofd/ofd_graphicunit.h"
#include "platform/ca_export.h"
#include "platform/cofd_page.h"
#include "platform/cofd_pageobject.h"

// Appends the blocks that draw `page`, in drawing order: its background,
// body and foreground layers, then its annotations that show when printing
// (`print`) or on screen. Nothing for a null page or one not parsed.
CA_EXPORT void OFD_GetPageDrawing(const COFD_Page* page, bool print,
                                  std::vector<const COFD_PageBlock*>& blocks);

// The graphic units of a block, in drawing order; empty for null.
CA_EXPORT const std::vector<std::unique_ptr<OFD_GraphicUnit>>& OFD_GetBlockUnits(
    const COFD_PageBlock* block);

#endif  // VARNEL_PLATFORM_OFD_OFD_PAGEDRAWING_H_
