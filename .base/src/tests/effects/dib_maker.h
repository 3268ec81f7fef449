#ifndef VARNEL_TESTS_EFFECTS_DIB_MAKER_H_
#define VARNEL_TESTS_EFFECTS_DIB_MAKER_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/cca_dib.h"

namespace effectstest {

using DibPtr = std::unique_ptr<CCA_Dib>;

// A bitmap of `format` with every pixel set to `argb` (through SetPixel).
DibPtr MakeFilled(int width, int height, CA_DibFormat format, uint32_t argb);
// A format-7 bitmap holding `pixels` row by row (width * height values).
DibPtr MakeArgb(int width, int height, const std::vector<uint32_t>& pixels);
// Every pixel through GetPixel, row by row.
std::vector<uint32_t> Pixels(const CCA_Dib& bitmap);
// The raw pixel bytes, row by row, without row padding.
std::vector<unsigned char> RowBytes(const CCA_Dib& bitmap);

}  // namespace effectstest

#endif  // VARNEL_TESTS_EFFECTS_DIB_MAKER_H_
