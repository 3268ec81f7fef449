#ifndef VARNEL_PLATFORM_RENDER_OFD_SHADINGPAINTER_H_
#define VARNEL_PLATFORM_RENDER_OFD_SHADINGPAINTER_H_

#include "ofd/ofd_shading.h"
#include "platform/cca_matrix.h"
#include "platform/cca_path.h"
#include "platform/ica_device.h"

// Fills `path` (the unit's space, mapped by `matrix`) with the shading: the
// device has no gradients, so the shading is sampled into a small picture
// over the path's box and drawn through the path as a clip. False when
// nothing could be drawn (the caller then fills flat).
bool OFD_FillShading(ICA_Device* device, const CCA_Path& path, CA_FillRule rule,
                     const CCA_Matrix& matrix, const OFD_Shading& shading, float alpha);

#endif  // VARNEL_PLATFORM_RENDER_OFD_SHADINGPAINTER_H_
