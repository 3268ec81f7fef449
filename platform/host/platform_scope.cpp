/*
 * Ties the platform context and its raster device creator to the lifetime of one scope object.
 */
#include "varnel/host_document.h"

#include "platform/cca_font.h"
#include "platform/ica_device.h"

namespace varnel {
namespace host {

PlatformScope::PlatformScope() {
  CCA_Context::Create();
  varnel::SetDeviceCreator(CA_CreateRasterDevice, nullptr);
}

PlatformScope::~PlatformScope() { CCA_Context::Destroy(); }

}  // namespace host
}  // namespace varnel
