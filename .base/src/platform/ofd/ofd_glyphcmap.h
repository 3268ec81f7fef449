#ifndef VARNEL_PLATFORM_OFD_OFD_GLYPHCMAP_H_
#define VARNEL_PLATFORM_OFD_OFD_GLYPHCMAP_H_

#include <vector>

#include "platform/ca_export.h"

// Embedded OFD fonts are often subsets without a character map, drawn
// through CGTransform glyph indices. The device draws characters, so such a
// font is given a map of its own: code unit OFD_GLYPH_CODE_BASE + g is glyph
// g. Only the first OFD_GLYPH_CODE_COUNT glyphs get a code (the private use
// area's size).
constexpr unsigned OFD_GLYPH_CODE_BASE = 0xE000;
constexpr unsigned OFD_GLYPH_CODE_COUNT = 0x1900;

// A copy of the TrueType/OpenType font file `font` whose character map is
// replaced by the glyph map above. False (out unchanged) for data that is no
// single sfnt font or whose table directory is inconsistent.
CA_EXPORT bool OFD_MakeGlyphIndexedFont(const std::vector<unsigned char>& font,
                                        std::vector<unsigned char>& out);

#endif  // VARNEL_PLATFORM_OFD_OFD_GLYPHCMAP_H_
