/*
 * Allocates stamp fonts with a non-throwing new and reduces the platform's load result to true or
 * false.
 */
#include "stamp/stamp_font.h"

#include <new>

namespace varnel {

StampFontPtr CreateStampFont() { return StampFontPtr(new (std::nothrow) CCA_Font(nullptr)); }

bool LoadStampFont(CCA_Font* font, const CCA_WString& family, int bold, int italic) {
  if (!font) return false;
  return font->LoadFont(family, family, CA_FONT_CHARSET_GB, bold ? 700 : 400, italic) != 0;
}

}  // namespace varnel
