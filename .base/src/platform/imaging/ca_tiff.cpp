/*
 * Supplies the libtiff message handler, which reports each message as handled.
 */
#include "ca_tiff.h"

namespace ca_tiff {

int Silent(TIFF*, void*, const char*, const char*, va_list) { return 1; }

}  // namespace ca_tiff
