#ifndef VARNEL_FRONTEND_SEAL_IMAGE_CONTEXT_H_
#define VARNEL_FRONTEND_SEAL_IMAGE_CONTEXT_H_

#include "varnel/varnel.h"

namespace varnel {

// What the renderer hands back to Varnel::GetSealImage during one
// RenderSignature; lives on that call's stack. Nothing here is owned.
struct SealImageContext {
  CRF_OESPlugin* plugin;
  void* pluginData;
  RenderSealParam::ImageParam* imageParam;
  RenderSealParam::TextParam* textParam;
  Varnel* owner;
  SealImageReport* report;  // may be null
};

}  // namespace varnel

#endif  // VARNEL_FRONTEND_SEAL_IMAGE_CONTEXT_H_
