#ifndef VARNEL_PLATFORM_FONT_INSTALLED_FONTS_H_
#define VARNEL_PLATFORM_FONT_INSTALLED_FONTS_H_

#include "font/font_request.h"
#include "platform/cca_string.h"

// Where an installed face lives.
struct InstalledFace {
  CCA_String path;
  long index = 0;
  // The family name that matched the request, in the font's own spelling.
  CCA_String family;
};

// Asks fontconfig for the best face of exactly `request.family`. Fontconfig
// always answers with something; an answer whose families do not include the
// requested one is a fallback and counts as not found. False then, and `out`
// is left as it was.
bool FindInstalledFace(const FontRequest& request, InstalledFace* out);

#endif  // VARNEL_PLATFORM_FONT_INSTALLED_FONTS_H_
