#ifndef VARNEL_FRONTEND_SEAL_CACHE_KEY_H_
#define VARNEL_FRONTEND_SEAL_CACHE_KEY_H_

#include "platform/cca_string.h"

class COFD_MultiMedia;

namespace varnel {

// The cache key of a seal medium: its first location when that has text,
// else its second, both as they are (case kept, nothing normalised).
CCA_String SealCacheKey(const COFD_MultiMedia* media);

}  // namespace varnel

#endif  // VARNEL_FRONTEND_SEAL_CACHE_KEY_H_
