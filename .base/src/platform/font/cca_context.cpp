/*
 * Keeps a process-wide context in an atomic pointer and passes font registrations on to its
 * implementation. Create returns the existing context or makes one; Get returns null until then.
 */
#include "platform/cca_font.h"

#include <atomic>

#include "font/cca_context_impl.h"
#include "font/font_bytes.h"

namespace {

// The process context: the one piece of process-wide state the platform has.
std::atomic<CCA_Context*> g_context{nullptr};

}  // namespace

// fontEngine points into impl_, so it must not be used after the context is gone.
CCA_Context::CCA_Context() : impl_(new Impl()) { fontEngine = &impl_->engine; }

CCA_Context::~CCA_Context() { delete impl_; }

CCA_Context* CCA_Context::Get() { return g_context.load(std::memory_order_acquire); }

CCA_Context* CCA_Context::Create() {
  CCA_Context* context = g_context.load(std::memory_order_acquire);
  if (!context) {
    context = new CCA_Context();
    g_context.store(context, std::memory_order_release);
  }
  return context;
}

// The pointer is cleared before the object is deleted, so a later Get sees null; without a context
// this deletes null, which does nothing.
void CCA_Context::Destroy() { delete g_context.exchange(nullptr, std::memory_order_acq_rel); }

bool CCA_Context::RegisterFontFile(const CCA_WString& family, const char* path) {
  return impl_->RegisterFile(family.ToUTF8(), path);
}

bool CCA_Context::RegisterFontMemory(const CCA_WString& family, const unsigned char* data,
                                     std::size_t size) {
  return impl_->RegisterMemory(family.ToUTF8(), FontBytes::Copy(data, size));
}
