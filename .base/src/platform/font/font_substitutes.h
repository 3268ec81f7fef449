#ifndef VARNEL_PLATFORM_FONT_FONT_SUBSTITUTES_H_
#define VARNEL_PLATFORM_FONT_FONT_SUBSTITUTES_H_

#include "platform/cca_string.h"

// The free family that stands in for a family OFD documents name but free
// systems rarely have (the table is listed in cca_font.h); null when there
// is none. `family` is UTF-8, compared ASCII-case-blind.
const char* FindFontSubstitute(const CCA_String& family);

#endif  // VARNEL_PLATFORM_FONT_FONT_SUBSTITUTES_H_
