/*
 * Supplies the libpng callbacks: errors jump back and warnings do nothing.
 */
#include "ca_png.h"

#include <csetjmp>

namespace ca_png {

void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

void OnWarning(png_structp, png_const_charp) {}

}  // namespace ca_png
