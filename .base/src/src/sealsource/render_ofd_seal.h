#ifndef VARNEL_SEALSOURCE_RENDER_OFD_SEAL_H_
#define VARNEL_SEALSOURCE_RENDER_OFD_SEAL_H_

#include "platform/cca_dib.h"

namespace varnel {

// Renders the first page of the first document of an OFD seal package into a
// new bitmap: at `dpi` from the page size when `dpi` is positive, else at
// width x height pixels (null when either is negative). Null as well without
// a device creator, for a package that does not load, has no document or
// page, or whose page cannot be parsed. The data is read in place.
CCA_Dib* RenderOfdSeal(unsigned char* data, unsigned int length, int width, int height, int dpi);

// The pixel count that `dpi` gives a page side of `millimetres`: the product
// in single precision, the division in double, truncated. False when the
// result is no pixel count (negative, not finite or past int).
bool SealPixelsAtDpi(int dpi, float millimetres, int& pixels);

}  // namespace varnel

#endif  // VARNEL_SEALSOURCE_RENDER_OFD_SEAL_H_
