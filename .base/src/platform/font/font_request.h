#ifndef VARNEL_PLATFORM_FONT_FONT_REQUEST_H_
#define VARNEL_PLATFORM_FONT_FONT_REQUEST_H_

#include "platform/cca_string.h"

// What LoadFont asks for, in the form every lookup uses. Family names are
// UTF-8 and compared ASCII-case-blind.
struct FontRequest {
  CCA_String family;
  // Empty unless the caller named a face other than the family itself.
  CCA_String style;
  bool bold = false;
  bool italic = false;
  bool prefer_gb = false;
};

#endif  // VARNEL_PLATFORM_FONT_FONT_REQUEST_H_
