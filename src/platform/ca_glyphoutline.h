#ifndef VARNEL_PLATFORM_CA_GLYPHOUTLINE_H_
#define VARNEL_PLATFORM_CA_GLYPHOUTLINE_H_

/// \file
/// Glyph outlines, for devices of a host's own: a device's DrawText gets
/// UTF-16 units, a font, an em size and a matrix; it draws each unit as the
/// outline of font->GlyphIndexFromCharCode(unit), scaled by size /
/// unitsPerEm, y flipped (outlines are y up, text space y down), placed at
/// the unit's advance (CCA_Font::GetGlyphWidth, thousandths of the em) and
/// mapped by the matrix.
///
/// Threads: safe from any thread, on fonts that other threads use.

#include <memory>
#include <vector>

#include "ca_export.h"
#include "cca_font.h"

// A glyph's unhinted outline in font units, y up, as the font draws it
// (synthesised bold or slant applied).
struct CA_FontOutline {
  enum Kind { kMove, kLine, kCubic };
  struct Segment {
    Kind kind;
    double x[3];  // the end point is the last one the kind uses
    double y[3];
  };
  std::vector<Segment> segments;
  bool evenOdd = false;  // fill rule: non-zero unless the glyph says even-odd
  int unitsPerEm = 0;
};

// The outline of `glyph` (a glyph index of the font, as
// GlyphIndexFromCharCode gives). False, `out` unchanged, when there is
// nothing to draw: no font, glyph 0 or beyond the face, an empty glyph, a
// bitmap-only face, an error of FreeType. Safe from any thread.
CA_EXPORT bool CA_GetGlyphOutline(CCA_Font* font, unsigned int glyph, CA_FontOutline* out);
// The same without a copy: the font's own remembered outline, shared and
// never changed; null when there is nothing to draw.
CA_EXPORT std::shared_ptr<const CA_FontOutline> CA_FindGlyphOutline(CCA_Font* font,
                                                                    unsigned int glyph);

// Font units per em of a scalable loaded font; 0 when nothing is loaded or
// the face is not scalable.
CA_EXPORT int CA_GetFontUnitsPerEm(CCA_Font* font);

#endif  // VARNEL_PLATFORM_CA_GLYPHOUTLINE_H_
