#ifndef VARNEL_PLATFORM_RENDER_COFD_RENDERCONTEXT_IMPL_H_
#define VARNEL_PLATFORM_RENDER_COFD_RENDERCONTEXT_IMPL_H_

#include <vector>

#include "platform/ca_object.h"
#include "platform/cca_geometry.h"
#include "platform/cca_matrix.h"
#include "platform/cofd_render.h"

struct COFD_RenderContext::Impl : public CCA_Object {
  struct Entry {
    COFD_Page* page = nullptr;         // a whole page, or
    COFD_PageBlock* block = nullptr;   // one block placed at `area`
    CCA_Matrix matrix;                 // page millimetres to device
    CCA_GRect area;
    bool hasArea = false;
  };
  int flag = 0;
  std::vector<Entry> entries;  // borrowed pages and blocks: the caller's
};

#endif  // VARNEL_PLATFORM_RENDER_COFD_RENDERCONTEXT_IMPL_H_
