#include "stamp/image_engine.h"

#include "stamp/stamp_font.h"

namespace varnel {

namespace {

// 黑体, the family a stamp uses when the caller names none.
const CA_WCHAR kDefaultFontName[] = {0x9ED1, 0x4F53, 0};

}  // namespace

ImageEngine::ImageEngine() : fontName(kDefaultFontName), font(CreateStampFont()) {}

ImageEngine::~ImageEngine() = default;

}  // namespace varnel
