#ifndef VARNEL_PYTHON_BITMAP_H_
#define VARNEL_PYTHON_BITMAP_H_

#include <pybind11/numpy.h>

#include "platform/cca_dib.h"
#include "varnel/owners.h"

namespace vpy {

using varnel::DibPtr;

// Straight-alpha 32-bit pixels of any bitmap, as the bitmap itself when it
// already is one (null when memory runs out).
DibPtr ToArgb32(DibPtr bitmap);

// An H x W x 4 uint8 RGBA array over the bitmap's own pixels: the bitmap is
// swizzled in place and owned by the array from then on.
pybind11::array ToRgbaArray(DibPtr bitmap);

// The bitmap as PNG bytes, the CLI's encoding.
pybind11::bytes ToPng(const CCA_Dib& bitmap);

}  // namespace vpy

#endif  // VARNEL_PYTHON_BITMAP_H_
