/*
 * Draws one stamp text with a renderer made for this call, turning status 0 into true.
 */
#include "varnel/varnel.h"

#include "stamp/stamp_renderer.h"

namespace varnel {

bool AddStampOnDevice(ICA_Device* device, const RenderSealParam::TextParam& param) {
  StampRenderer renderer;
  return renderer.Render(device, param) == 0;
}

}  // namespace varnel
