#ifndef VARNEL_PLATFORM_DEVICE_GLYPH_OUTLINE_H_
#define VARNEL_PLATFORM_DEVICE_GLYPH_OUTLINE_H_

#include <vector>

#include "device/ca_cairo.h"
#include "font/ca_freetype.h"

// How a glyph's outline is filled.
enum class CA_GlyphFill { kNone, kNonZero, kEvenOdd };

// A glyph's unhinted outline, already in device space.
class CA_GlyphOutline {
 public:
  // The outline of `glyph`: font units times `scale` (text units per font
  // unit), y flipped so that the glyph stands above the baseline at negative
  // y, shifted to (originX, 0) of text space, then mapped to the device by
  // `toDevice`. Fill kNone (nothing to draw) when the glyph has no outline:
  // an empty glyph, a bitmap-only face, an error of FreeType.
  static CA_GlyphOutline Load(FT_Face face, unsigned int glyph, double originX, double scale,
                              const cairo_matrix_t& toDevice);

  CA_GlyphFill fill() const { return fill_; }
  // Appends the outline to the context's current path (device space).
  void AppendTo(cairo_t* cr) const;

  struct Segment {
    enum Kind { kMove, kLine, kCubic } kind;
    double x[3];
    double y[3];
  };

 private:
  CA_GlyphFill fill_ = CA_GlyphFill::kNone;
  std::vector<Segment> segments_;
};

#endif  // VARNEL_PLATFORM_DEVICE_GLYPH_OUTLINE_H_
