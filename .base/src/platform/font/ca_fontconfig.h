#ifndef VARNEL_PLATFORM_FONT_CA_FONTCONFIG_H_
#define VARNEL_PLATFORM_FONT_CA_FONTCONFIG_H_

// The one place that includes fontconfig: owning handles for its objects.

#include <fontconfig/fontconfig.h>

#include <memory>

struct CA_FcPatternDeleter {
  void operator()(FcPattern* pattern) const {
    if (pattern) FcPatternDestroy(pattern);
  }
};
using CA_FcPatternPtr = std::unique_ptr<FcPattern, CA_FcPatternDeleter>;

#endif  // VARNEL_PLATFORM_FONT_CA_FONTCONFIG_H_
