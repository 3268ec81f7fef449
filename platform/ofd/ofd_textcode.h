#ifndef VARNEL_PLATFORM_OFD_OFD_TEXTCODE_H_
#define VARNEL_PLATFORM_OFD_OFD_TEXTCODE_H_

#include <functional>
#include <vector>

#include "platform/ca_export.h"
#include "platform/cca_string.h"

class CCA_Font;

// One glyph of a text object: a UTF-16 unit at its baseline origin in the
// object's space, drawn in `font` when set (else the object's font).
struct OFD_Glyph {
  CA_WCHAR code = 0;
  float x = 0;
  float y = 0;
  CCA_Font* font = nullptr;  // owned by the document's font cache
  // `code` is a glyph index of `font` rather than a character.
  bool byIndex = false;
  // The TextCode's own unit, whatever `code` draws.
  CA_WCHAR unicode = 0;
  // Drawn by the glyph before it (the rest of a many-to-one mapping).
  bool tail = false;
};

// Expands DeltaX/DeltaY: plain numbers, and "g n v" for n copies of v.
// Parsing stops at the first malformed token (false); the deltas before it
// are kept. A repeat count is capped at `maxCount` so that a hostile
// "g 4000000000 1" cannot exhaust memory.
CA_EXPORT bool OFD_ParseDeltas(const char* text, std::vector<float>& deltas,
                               std::size_t maxCount);

// Places the units of one TextCode starting at (x, y): each next glyph moves
// by the next DeltaX and DeltaY; past the given deltas it moves by `advance`
// of the glyph before it along the reading direction (dirX, dirY), a unit
// vector (ReadDirection 0 is (1, 0), 90 is (0, 1)). When only one of the
// two delta lists is given, the other axis does not move at all. `x` and
// `y` come back as the point after the last glyph, where a following
// TextCode without X or Y continues.
CA_EXPORT void OFD_LayoutTextCode(const CCA_WString& text, const std::vector<float>& deltaX,
                                  const std::vector<float>& deltaY,
                                  const std::function<float(CA_WCHAR)>& advance, float& x,
                                  float& y, std::vector<OFD_Glyph>& glyphs, float dirX = 1,
                                  float dirY = 0);
// The same, with `advance` told the unit's position in `text` too, for units
// whose meaning depends on it (glyph indices among character codes).
CA_EXPORT void OFD_LayoutTextCode(const CCA_WString& text, const std::vector<float>& deltaX,
                                  const std::vector<float>& deltaY,
                                  const std::function<float(std::size_t, CA_WCHAR)>& advance,
                                  float& x, float& y, std::vector<OFD_Glyph>& glyphs,
                                  float dirX = 1, float dirY = 0);

#endif  // VARNEL_PLATFORM_OFD_OFD_TEXTCODE_H_
