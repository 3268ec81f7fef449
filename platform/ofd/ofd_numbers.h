#ifndef VARNEL_PLATFORM_OFD_OFD_NUMBERS_H_
#define VARNEL_PLATFORM_OFD_OFD_NUMBERS_H_

#include <string>
#include <vector>

#include "platform/ca_export.h"
#include "platform/cca_geometry.h"
#include "platform/cca_matrix.h"

// Numbers of OFD attributes: separated by white space (commas tolerated),
// read independently of the process locale. Non-finite values are refused.

// Reads one number at `*text`, skipping leading separators; advances past it.
CA_EXPORT bool OFD_NextFloat(const char*& text, float& value);
// All numbers of the text; stops at the first token that is not one and
// reports false then (the numbers before it are kept).
CA_EXPORT bool OFD_ParseFloats(const char* text, std::vector<float>& values);
// "x y w h" into left, top, right, bottom. False (rect unchanged) unless four
// numbers with non-negative width and height.
CA_EXPORT bool OFD_ParseBox(const char* text, CCA_GRect& rect);
// A graphic unit's Boundary "x y w h": as OFD_ParseBox, but a negative width
// or height is taken as the area it spans (x + w to x), as producers who
// write such boxes mean it: `rect` is that area normalised. The written
// (x, y), the unit's origin, goes to `origin` when given.
CA_EXPORT bool OFD_ParseBoundary(const char* text, CCA_GRect& rect, float* originX = nullptr,
                                 float* originY = nullptr);
// "a b c d e f". False (matrix unchanged) unless six numbers.
CA_EXPORT bool OFD_ParseMatrix(const char* text, CCA_Matrix& matrix);
// Unsigned integer ID; 0 for none or malformed.
CA_EXPORT unsigned OFD_ParseId(const char* text);
// "true"/"false" (also "1"/"0"); `fallback` otherwise.
CA_EXPORT bool OFD_ParseBool(const char* text, bool fallback);

#endif  // VARNEL_PLATFORM_OFD_OFD_NUMBERS_H_
