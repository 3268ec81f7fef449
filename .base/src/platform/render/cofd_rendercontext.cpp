/*
 * Collects pages and page blocks in the order they are appended, each with a copy of its matrix.
 * Pages and blocks are kept as plain pointers and are not deleted here. A call with a null object
 * or matrix adds nothing.
 */
#include "platform/cofd_render.h"

#include "render/cofd_rendercontext_impl.h"

COFD_RenderContext::COFD_RenderContext(int flag) : impl_(new Impl) { impl_->flag = flag; }

COFD_RenderContext::~COFD_RenderContext() { delete impl_; }

void COFD_RenderContext::AppendPage(COFD_Page* page, const CCA_Matrix* matrix, int /*flag*/) {
  if (!page || !matrix) return;
  Impl::Entry entry;
  entry.page = page;
  entry.matrix = *matrix;
  impl_->entries.push_back(entry);
}

void COFD_RenderContext::AppendPageBlock(COFD_PageBlock* block, const CCA_Matrix* matrix,
                                         const CCA_GRect* area) {
  if (!block || !matrix) return;
  Impl::Entry entry;
  entry.block = block;
  entry.matrix = *matrix;
  // hasArea keeps "no area given" distinct from an empty area.
  if (area) {
    entry.area = *area;
    entry.hasArea = true;
  }
  impl_->entries.push_back(entry);
}

int COFD_RenderContext::GetFlag() const { return impl_->flag; }
