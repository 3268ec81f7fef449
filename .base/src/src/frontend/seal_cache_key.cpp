/*
 * Chooses which of a medium's two locations serves as its cache key; null gives an empty key.
 */
#include "frontend/seal_cache_key.h"

#include "platform/cofd_multimedia.h"

namespace varnel {

CCA_String SealCacheKey(const COFD_MultiMedia* media) {
  if (!media) return CCA_String();
  const CCA_String& first = media->GetLocation();
  return first.IsEmpty() ? media->GetSecondLocation() : first;
}

}  // namespace varnel
