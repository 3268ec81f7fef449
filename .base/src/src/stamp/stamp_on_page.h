#ifndef VARNEL_STAMP_STAMP_ON_PAGE_H_
#define VARNEL_STAMP_STAMP_ON_PAGE_H_

#include "platform/cca_geometry.h"
#include "platform/cca_matrix.h"
#include "varnel/varnel.h"

class ICA_Device;

namespace varnel {

// Draws the stamp text of `param` over a seal annotation whose boundary is
// `box` (page millimetres, y down); `pageMatrix` maps the page to `device`.
// The em size is `fontSize` points in millimetres. Layout 0 draws one
// straight line rotated by `angle` about its baseline origin; any other
// layout draws the text round the ellipse inscribed in the box.
//
// Reports nothing: a null device, a font size of 0, a box of zero width or
// height, an empty text, no platform context (or no context font engine), a
// font that cannot be created or loaded each draw nothing. Nothing that is not
// finite reaches the device: a round layout whose semi-axis is zero draws
// nothing, and any run whose device matrix would not be finite (from a box,
// page matrix or angle that is not finite) is skipped.
void AddStampOnPage(ICA_Device* device, CCA_GRect box, const CCA_Matrix& pageMatrix,
                    const RenderSealParam::TextParam& param);

}  // namespace varnel

#endif  // VARNEL_STAMP_STAMP_ON_PAGE_H_
