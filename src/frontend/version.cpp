/*
 * Returns the library's version string, fixed when the library is built.
 */
#include "varnel/varnel.h"

namespace varnel {

const char* Version() { return VARNEL_VERSION_STRING; }

}  // namespace varnel
