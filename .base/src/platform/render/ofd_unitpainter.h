#ifndef VARNEL_PLATFORM_RENDER_OFD_UNITPAINTER_H_
#define VARNEL_PLATFORM_RENDER_OFD_UNITPAINTER_H_

#include "ofd/ofd_graphicunit.h"
#include "platform/cca_matrix.h"
#include "platform/cofd_render.h"
#include "platform/ica_device.h"

struct OFD_SealParser {
  COFD_SealImageParser parser = nullptr;
  void* context = nullptr;
};

// Intersects the device's clip with the unit's clips; `parent` maps the
// parent's space to the device.
void OFD_ApplyClips(ICA_Device* device, const OFD_GraphicUnit& unit, const CCA_Matrix& parent);

// Draws one path, text or image unit (not blocks).
void OFD_PaintUnit(ICA_Device* device, const OFD_GraphicUnit& unit, const CCA_Matrix& parent,
                   const OFD_SealParser& seal);

// Device pixels a seal picture should have to fill the unit square mapped
// by `matrix`: the mapped box, rounded up, at least 1 and at most the
// largest bitmap side.
CA_EXPORT CCA_Size OFD_SealPictureSize(const CCA_Matrix& matrix);

#endif  // VARNEL_PLATFORM_RENDER_OFD_UNITPAINTER_H_
