/*
 * Maps a font's outline to device space once, on a copy so that the outline shared with other
 * users stays unchanged, and later replays the points into a cairo path, which needs the context's
 * matrix to be the identity.
 */
#include "device/glyph_outline.h"

#include "device/cairo_matrix.h"

namespace {

int PointsOf(CA_FontOutline::Kind kind) { return kind == CA_FontOutline::kCubic ? 3 : 1; }

}  // namespace

CA_GlyphOutline CA_GlyphOutline::Load(CCA_Font* font, unsigned int glyph, double originX,
                                      double scale, const cairo_matrix_t& toDevice) {
  CA_GlyphOutline outline;
  std::shared_ptr<const CA_FontOutline> source = CA_FindGlyphOutline(font, glyph);
  if (!source) return outline;
  cairo_matrix_t fontToText;
  // With scale 0.01 and originX 5, the font point (100, 700) becomes (6, -7) in text space.
  cairo_matrix_init(&fontToText, scale, 0, 0, -scale, originX, 0);
  cairo_matrix_t fontToDevice;
  // cairo applies the first operand first: font units to text space, then text space to the
  // device.
  cairo_matrix_multiply(&fontToDevice, &fontToText, &toDevice);
  outline.segments_ = source->segments;
  for (CA_FontOutline::Segment& s : outline.segments_) {
    for (int i = 0; i < PointsOf(s.kind); ++i) {
      CA_DevicePoint p = CA_Apply(fontToDevice, s.x[i], s.y[i]);
      s.x[i] = p.x;
      s.y[i] = p.y;
    }
  }
  outline.fill_ = source->evenOdd ? CA_GlyphFill::kEvenOdd : CA_GlyphFill::kNonZero;
  return outline;
}

void CA_GlyphOutline::AppendTo(cairo_t* cr) const {
  bool open = false;
  for (const CA_FontOutline::Segment& s : segments_) {
    switch (s.kind) {
      case CA_FontOutline::kMove:
        // The segments have no closing kind, so a contour is closed when the next one starts, and
        // the last one after the loop.
        if (open) cairo_close_path(cr);
        cairo_move_to(cr, s.x[0], s.y[0]);
        open = true;
        break;
      case CA_FontOutline::kLine:
        cairo_line_to(cr, s.x[0], s.y[0]);
        break;
      case CA_FontOutline::kCubic:
        cairo_curve_to(cr, s.x[0], s.y[0], s.x[1], s.y[1], s.x[2], s.y[2]);
        break;
    }
  }
  if (open) cairo_close_path(cr);
}
