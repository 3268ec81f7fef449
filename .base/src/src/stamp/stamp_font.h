#ifndef VARNEL_STAMP_STAMP_FONT_H_
#define VARNEL_STAMP_STAMP_FONT_H_

#include <memory>

#include "platform/cca_font.h"
#include "platform/cca_string.h"

namespace varnel {

// Deleted through its virtual destructor and CCA_Object's operator delete.
using StampFontPtr = std::unique_ptr<CCA_Font>;

// A new platform font with no font manager, or null when the platform cannot
// allocate one.
StampFontPtr CreateStampFont();

// Loads `family` the way every stamp drawing does: the family as name and
// style, charset 3, weight 700 for bold else 400, italic unchanged. False for
// a null font or when the platform cannot load the family.
bool LoadStampFont(CCA_Font* font, const CCA_WString& family, int bold, int italic);

}  // namespace varnel

#endif  // VARNEL_STAMP_STAMP_FONT_H_
