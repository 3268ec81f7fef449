#include "varnel/varnel.h"

#include "platform/cofd_annotationseal.h"
#include "stamp/stamp_text_rect.h"

namespace varnel {

bool GetSealImageTextRect(COFD_AnnotationSeal* seal, const RenderSealParam::TextParam& param,
                          std::vector<TextObject>& objects) {
  // Hosts pass a valid annotation; a null one is refused rather than read.
  if (!seal) return false;
  return LayoutSealTextRects(seal->GetBoundary(), param, objects);
}

}  // namespace varnel
