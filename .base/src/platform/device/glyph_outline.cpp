/*
 * Turns a FreeType glyph into move, line and cubic segments in device space and replays them as a
 * cairo path. FreeType calls the callbacks in contour order with the sink as user pointer; each
 * callback hands its points to the sink, which maps and stores them. Conic curves become cubics on
 * the way, since segments have no conic kind. Segments and fill rule reach the result together and
 * only after a full walk, so a failed load leaves it empty with fill kNone.
 */
#include "device/glyph_outline.h"

#include "device/cairo_matrix.h"

namespace {

// Collects the outline while FreeType walks it, so that a glyph it cannot
// walk to the end adds nothing at all.
struct OutlineSink {
  cairo_matrix_t fontToDevice;
  // Last point in font units: conic segments need it to become cubics.
  double lastX = 0;
  double lastY = 0;
  std::vector<CA_GlyphOutline::Segment> segments;

  void Add(CA_GlyphOutline::Segment::Kind kind, const double* fx, const double* fy, int n) {
    CA_GlyphOutline::Segment s{kind, {0, 0, 0}, {0, 0, 0}};
    for (int i = 0; i < n; ++i) {
      CA_DevicePoint p = CA_Apply(fontToDevice, fx[i], fy[i]);
      s.x[i] = p.x;
      s.y[i] = p.y;
    }
    segments.push_back(s);
    // Kept unmapped, because ConicTo computes in font units before the mapping.
    lastX = fx[n - 1];
    lastY = fy[n - 1];
  }
};

OutlineSink* Sink(void* user) { return static_cast<OutlineSink*>(user); }

int MoveTo(const FT_Vector* to, void* user) {
  const double x[] = {double(to->x)};
  const double y[] = {double(to->y)};
  Sink(user)->Add(CA_GlyphOutline::Segment::kMove, x, y, 1);
  return 0;
}

int LineTo(const FT_Vector* to, void* user) {
  const double x[] = {double(to->x)};
  const double y[] = {double(to->y)};
  Sink(user)->Add(CA_GlyphOutline::Segment::kLine, x, y, 1);
  return 0;
}

int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
  OutlineSink* sink = Sink(user);
  const double x0 = sink->lastX;
  const double y0 = sink->lastY;
  const double cx = control->x;
  const double cy = control->y;
  const double x3 = to->x;
  const double y3 = to->y;
  // Each cubic control lies two thirds of the way from an end point to the conic control: with x0
  // = 0, cx = 30 and x3 = 60, the controls are at 20 and 40.
  const double x[] = {x0 + 2.0 / 3.0 * (cx - x0), x3 + 2.0 / 3.0 * (cx - x3), x3};
  const double y[] = {y0 + 2.0 / 3.0 * (cy - y0), y3 + 2.0 / 3.0 * (cy - y3), y3};
  sink->Add(CA_GlyphOutline::Segment::kCubic, x, y, 3);
  return 0;
}

int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  const double x[] = {double(c1->x), double(c2->x), double(to->x)};
  const double y[] = {double(c1->y), double(c2->y), double(to->y)};
  Sink(user)->Add(CA_GlyphOutline::Segment::kCubic, x, y, 3);
  return 0;
}

}  // namespace

CA_GlyphOutline CA_GlyphOutline::Load(FT_Face face, unsigned int glyph, double originX,
                                      double scale, const cairo_matrix_t& toDevice) {
  CA_GlyphOutline outline;
  // Unscaled and untransformed: the face is the font's, so whatever size or
  // transform it was last given must not reach the drawing.
  const FT_Int32 flags = FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_TRANSFORM;
  if (FT_Load_Glyph(face, glyph, flags) != 0) return outline;
  FT_GlyphSlot slot = face->glyph;
  // A glyph without contours, such as a blank, stays kNone.
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_contours <= 0) return outline;

  OutlineSink sink;
  cairo_matrix_t fontToText;
  // The negative yy flips font space, where y grows upwards: with scale 0.01 and originX 5, the
  // point (100, 700) lands at (6, -7).
  cairo_matrix_init(&fontToText, scale, 0, 0, -scale, originX, 0);
  // Applies fontToText first, then toDevice; the order of the operands matters.
  cairo_matrix_multiply(&sink.fontToDevice, &fontToText, &toDevice);

  FT_Outline_Funcs funcs = {};
  funcs.move_to = MoveTo;
  funcs.line_to = LineTo;
  funcs.conic_to = ConicTo;
  funcs.cubic_to = CubicTo;
  if (FT_Outline_Decompose(&slot->outline, &funcs, &sink) != 0) return outline;
  outline.segments_ = std::move(sink.segments);
  outline.fill_ = (slot->outline.flags & FT_OUTLINE_EVEN_ODD_FILL) ? CA_GlyphFill::kEvenOdd
                                                                   : CA_GlyphFill::kNonZero;
  return outline;
}

void CA_GlyphOutline::AppendTo(cairo_t* cr) const {
  bool open = false;
  for (const Segment& s : segments_) {
    switch (s.kind) {
      case Segment::kMove:
        // FreeType's contours are closed implicitly and send no close call, so the next move, or
        // the end, closes the open one.
        if (open) cairo_close_path(cr);
        cairo_move_to(cr, s.x[0], s.y[0]);
        open = true;
        break;
      case Segment::kLine:
        cairo_line_to(cr, s.x[0], s.y[0]);
        break;
      case Segment::kCubic:
        cairo_curve_to(cr, s.x[0], s.y[0], s.x[1], s.y[1], s.x[2], s.y[2]);
        break;
    }
  }
  if (open) cairo_close_path(cr);
}
