/*
 * Manages the appearance block a seal annotation owns, and finds the seal's media among that
 * block's units.
 */
#include "platform/cofd_annotationseal.h"

#include "base/ca_implaccess.h"
#include "ofd/cofd_pageblock_impl.h"
#include "ofd/ofd_graphicunit.h"
#include "platform/cofd_pageobject.h"

COFD_AnnotationSeal::COFD_AnnotationSeal() = default;

COFD_AnnotationSeal::~COFD_AnnotationSeal() { delete appearance_; }

void COFD_AnnotationSeal::SetAppearance(COFD_PageBlock* appearance) {
  // Setting the same block again must not delete it, or the seal would keep a dangling pointer.
  if (appearance == appearance_) return;
  delete appearance_;
  appearance_ = appearance;
}

const COFD_MultiMedia* OFD_GetSealMedia(const COFD_AnnotationSeal* seal) {
  const COFD_PageBlock* block = seal ? seal->GetAppearance() : nullptr;
  if (!block || !CA_ImplAccess::Of(block)) return nullptr;
  for (const std::unique_ptr<OFD_GraphicUnit>& unit : CA_ImplAccess::Of(block)->units) {
    if (unit->kind != OFD_UnitKind::kImage) continue;
    // The kind check above is what makes this cast valid. Image units without seal media are
    // passed over, and the pointer returned still belongs to its unit.
    const COFD_MultiMedia* media = static_cast<const OFD_ImageUnit&>(*unit).sealMedia.get();
    if (media) return media;
  }
  return nullptr;
}
