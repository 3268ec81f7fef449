#ifndef VARNEL_PLATFORM_DEVICE_GLYPH_OUTLINE_H_
#define VARNEL_PLATFORM_DEVICE_GLYPH_OUTLINE_H_

#include <vector>

#include "device/ca_cairo.h"
#include "font/ca_font_internal.h"

// How a glyph's outline is filled.
enum class CA_GlyphFill { kNone, kNonZero, kEvenOdd };

// A glyph's unhinted outline, already in device space.
class CA_GlyphOutline {
 public:
  // The outline of `glyph` as the font draws it: font units times `scale`
  // (text units per font unit), y flipped so that the glyph stands above the
  // baseline at negative y, shifted to (originX, 0) of text space, then
  // mapped to the device by `toDevice`. Fill kNone (nothing to draw) when
  // the glyph has no outline (see CA_GetGlyphOutline). Safe to call on a
  // font that other threads use.
  static CA_GlyphOutline Load(CCA_Font* font, unsigned int glyph, double originX, double scale,
                              const cairo_matrix_t& toDevice);

  CA_GlyphFill fill() const { return fill_; }
  // Appends the outline to the context's current path (device space).
  void AppendTo(cairo_t* cr) const;

 private:
  CA_GlyphFill fill_ = CA_GlyphFill::kNone;
  std::vector<CA_FontOutline::Segment> segments_;  // device space
};

#endif  // VARNEL_PLATFORM_DEVICE_GLYPH_OUTLINE_H_
