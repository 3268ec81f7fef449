/*
 * Translates device calls into cairo drawing on a context given by the caller, and can also
 * collect the text as SVG text elements. The context rests at base_, which scales device pixels to
 * file units; methods that set another matrix do so between cairo_save and cairo_restore. Images
 * and font faces are borrowed from resources_. levels_ mirrors the saves and groups open in cairo,
 * so that they are undone in the right order. Close ends the work: it writes out the pending text
 * element and unwinds whatever is still open.
 */
#include "device/cca_vectordevice.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <string>

#include "device/cairo_matrix.h"
#include "device/cairo_path.h"
#include "font/ca_font_internal.h"
#include "platform/cca_font.h"

namespace {

// Splits 0xAARRGGBB into cairo's 0 to 1 range, with colour not premultiplied: 0x80FF0000 becomes
// red 1 with alpha 128/255, about 0.5.
void SetSourceColor(cairo_t* cr, uint32_t argb) {
  cairo_set_source_rgba(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0,
                        (argb & 0xFF) / 255.0, (argb >> 24) / 255.0);
}

cairo_fill_rule_t ToCairo(CA_FillRule rule) {
  return rule == CA_FILL_EVENODD ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING;
}

// An unknown cap falls back to butt, as an unknown join below falls back to miter.
cairo_line_cap_t ToCairo(CA_LineCap cap) {
  switch (cap) {
    case CA_CAP_ROUND:
      return CAIRO_LINE_CAP_ROUND;
    case CA_CAP_SQUARE:
      return CAIRO_LINE_CAP_SQUARE;
    default:
      return CAIRO_LINE_CAP_BUTT;
  }
}

cairo_line_join_t ToCairo(CA_LineJoin join) {
  switch (join) {
    case CA_JOIN_ROUND:
      return CAIRO_LINE_JOIN_ROUND;
    case CA_JOIN_BEVEL:
      return CAIRO_LINE_JOIN_BEVEL;
    default:
      return CAIRO_LINE_JOIN_MITER;
  }
}

// Checked before cairo sees the style, because a negative dash would put the context in an error
// state that cairo never leaves, ending all later drawing.
bool IsValidStyle(const CA_StrokeStyle& style) {
  if (!std::isfinite(style.width) || style.width < 0) return false;
  if (!std::isfinite(style.miterLimit) || !std::isfinite(style.dashOffset)) return false;
  // The count is later narrowed to the int that cairo_set_dash takes.
  if (style.dashes.size() > INT_MAX) return false;
  for (float dash : style.dashes) {
    if (!std::isfinite(dash) || dash < 0) return false;
  }
  return true;
}

cairo_matrix_t Identity() {
  cairo_matrix_t identity;
  cairo_matrix_init_identity(&identity);
  return identity;
}

// UTF-16 units to UTF-8, unpaired surrogates as U+FFFD.
std::string Utf8(const CA_WCHAR* text, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    uint32_t code = text[i];
    if (code >= 0xD800 && code <= 0xDBFF && i + 1 < count && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      // Each half carries ten bits: 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The
      // extra step of i skips the low half, which is already used.
      code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (code >= 0xD800 && code <= 0xDFFF) {
      code = 0xFFFD;
    }
    if (code < 0x80) {
      out += char(code);
    } else if (code < 0x800) {
      out += char(0xC0 | (code >> 6));
      out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      // Three bytes carry 4, 6 and 6 bits: U+20AC becomes E2 82 AC.
      out += char(0xE0 | (code >> 12));
      out += char(0x80 | ((code >> 6) & 0x3F));
      out += char(0x80 | (code & 0x3F));
    } else {
      out += char(0xF0 | (code >> 18));
      out += char(0x80 | ((code >> 12) & 0x3F));
      out += char(0x80 | ((code >> 6) & 0x3F));
      out += char(0x80 | (code & 0x3F));
    }
  }
  return out;
}

// Six significant digits, so 12.3456789 is written as 12.3457. Rounding noise such as -1e-17
// becomes a plain 0 instead of an exponent or a negative zero.
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", std::fabs(value) < 1e-9 ? 0.0 : value);
  return text;
}

// Text for an XML element's content: markup escaped, control characters
// (which XML cannot hold) left out.
std::string XmlText(const std::string& utf8) {
  std::string out;
  for (char c : utf8) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default:
        // The cast matters where char is signed: bytes of multi-byte characters would be negative
        // there and would be dropped as control characters.
        if (static_cast<unsigned char>(c) >= 0x20) out += c;
    }
  }
  return out;
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so C3 A9 counts as one
// character.
std::size_t CodePoints(const std::string& utf8) {
  std::size_t count = 0;
  for (char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

}  // namespace

CCA_VectorDevice::CCA_VectorDevice(cairo_t* cr, unsigned int width, unsigned int height,
                                   double scale, bool multiply, CA_VectorResources* resources,
                                   std::vector<std::string>* textLayer)
    : cr_(cr),
      width_(width),
      height_(height),
      multiply_(multiply),
      resources_(resources),
      text_layer_(textLayer) {
  cairo_matrix_init_scale(&base_, scale, scale);
  cairo_set_matrix(cr_, &base_);
}

// Cairo errors are sticky, so once the context has failed, the methods that go through here stop
// drawing and report failure where they return a result.
cairo_t* CCA_VectorDevice::Live() const { return cr_ && CA_CairoOk(cr_) ? cr_ : nullptr; }

// Needed wherever cairo_set_matrix is used, since that replaces base_ instead of adding to it. m
// applies first, then base_: with a scale of 0.75, a shift of 100 device pixels becomes 75 file
// units.
cairo_matrix_t CCA_VectorDevice::ToFile(const cairo_matrix_t& m) const {
  cairo_matrix_t out;
  cairo_matrix_multiply(&out, &m, &base_);
  return out;
}

void CCA_VectorDevice::SaveState() {
  cairo_t* cr = Live();
  if (!cr) return;
  // Saves past the limit are only counted. While any are counted, later ones must be counted too,
  // because RestoreState uses up the counted ones first, as the innermost.
  if (levels_.size() >= kMaxStateDepth || overflow_saves_ > 0) {
    ++overflow_saves_;
    return;
  }
  cairo_save(cr);
  levels_.push_back(Level::kSave);
}

void CCA_VectorDevice::RestoreState() {
  cairo_t* cr = Live();
  if (!cr) return;
  if (overflow_saves_ > 0) {
    --overflow_saves_;
    return;
  }
  // A restore cannot reach past the start of a group: cairo_restore there would be an error that
  // disables the context, so an unmatched call is ignored.
  if (levels_.empty() || levels_.back() != Level::kSave) return;
  cairo_restore(cr);
  levels_.pop_back();
}

// Appends one run to the pending element, or starts a new one. Needs at least one glyph, since the
// first glyph's position is read even when characters and glyphs do not pair up.
void CCA_VectorDevice::AddToTextLayer(const cairo_matrix_t& toFile, double size,
                                      const std::vector<cairo_glyph_t>& glyphs,
                                      const std::string& utf8) {
  // A run on the baseline of the element before it, in the same size and
  // turn, joins it: one element a line rather than one a glyph.
  TextElement& open = open_text_;
  bool joins = !open.text.empty() && open.size == size && open.toFile.xx == toFile.xx &&
               open.toFile.yx == toFile.yx && open.toFile.xy == toFile.xy &&
               open.toFile.yy == toFile.yy;
  double offset = 0;
  if (joins) {
    cairo_matrix_t inverse = open.toFile;
    double dx = toFile.x0 - open.toFile.x0;
    double dy = toFile.y0 - open.toFile.y0;
    joins = cairo_matrix_invert(&inverse) == CAIRO_STATUS_SUCCESS;
    if (joins) {
      // Turns the gap between the two origins into the open element's own units: under a scale of
      // 0.75, a gap of 4.5 in the file becomes an offset of 6. The baseline may differ by a
      // thousandth of the size, 0.012 at size 12.
      cairo_matrix_transform_distance(&inverse, &dx, &dy);
      joins = std::fabs(dy) < 1e-3 * size;
      offset = dx;
    }
  }
  if (!joins) {
    FlushTextLayer();
    open.toFile = toFile;
    open.size = size;
    offset = 0;
  }
  // One position a character when they pair up with the glyphs; else the
  // run's first.
  const std::size_t positions = CodePoints(utf8) == glyphs.size() ? glyphs.size() : 1;
  // One glyph for "fi" gives one position but two characters. Joined to a longer element, the
  // second letter would take the position meant for the next character.
  if (positions == 1 && CodePoints(utf8) > 1) {
    // The characters after the first have no place of their own: an element
    // of their own keeps the others' positions.
    FlushTextLayer();
    open.toFile = toFile;
    open.size = size;
    offset = 0;
  }
  for (std::size_t i = 0; i < positions; ++i) {
    open.x += (open.x.empty() ? "" : " ") + Number(offset + glyphs[i].x);
  }
  open.text += XmlText(utf8);
  // Closed at once, so that the next run cannot join and have its positions matched to the wrong
  // characters.
  if (positions == 1 && CodePoints(utf8) > 1) FlushTextLayer();
}

// Writes the pending element, if it has text and there is a layer, and resets it in either case.
// The matrix values are in SVG's order, and y is 0 because the transform already places the
// baseline.
void CCA_VectorDevice::FlushTextLayer() {
  TextElement& open = open_text_;
  if (text_layer_ && !open.text.empty()) {
    const cairo_matrix_t& m = open.toFile;
    text_layer_->push_back("<text transform=\"matrix(" + Number(m.xx) + " " + Number(m.yx) +
                           " " + Number(m.xy) + " " + Number(m.yy) + " " + Number(m.x0) + " " +
                           Number(m.y0) + ")\" font-size=\"" + Number(open.size) + "\" x=\"" +
                           open.x + "\" y=\"0\">" + open.text + "</text>\n");
  }
  open = TextElement();
}

// The text is flushed before the context is checked, so it is kept even if cairo has failed.
// Counted saves have no cairo_save behind them and are simply forgotten.
void CCA_VectorDevice::Close() {
  FlushTextLayer();
  cairo_t* cr = Live();
  overflow_saves_ = 0;
  while (cr && !levels_.empty()) {
    if (levels_.back() == Level::kGroup) {
      // The popped pattern belongs to this code; destroying it unpainted drops what was drawn in a
      // group that was never ended.
      cairo_pattern_destroy(cairo_pop_group(cr));
    } else {
      cairo_restore(cr);
    }
    levels_.pop_back();
  }
  levels_.clear();
  groups_ = 0;
}

bool CCA_VectorDevice::ClipRect(const CCA_GRect& rect) {
  cairo_t* cr = Live();
  if (!cr || !std::isfinite(rect.left) || !std::isfinite(rect.top) || !std::isfinite(rect.right) ||
      !std::isfinite(rect.bottom)) {
    return false;
  }
  cairo_new_path(cr);
  // The sizes are subtracted as doubles, since the difference of two finite floats can overflow a
  // float. The clip narrows the current one and lasts until the enclosing state is restored.
  cairo_rectangle(cr, rect.left, rect.top, double(rect.right) - rect.left,
                  double(rect.bottom) - rect.top);
  cairo_clip(cr);
  return CA_CairoOk(cr);
}

bool CCA_VectorDevice::DrawBitmap(const CCA_Dib* bitmap, int x, int y) {
  cairo_t* cr = Live();
  if (!cr || !bitmap || bitmap->GetWidth() <= 0 || bitmap->GetHeight() <= 0) return false;
  // The surface is borrowed from resources_ and must not be destroyed here; the restore below also
  // takes it off the context as its source.
  cairo_surface_t* image = resources_->Image(*bitmap);
  if (!image) return false;
  cairo_save(cr);
  cairo_set_source_surface(cr, image, x, y);
  cairo_paint(cr);
  cairo_restore(cr);
  return CA_CairoOk(cr);
}

// The same units serve as character codes and as the text they stand for; all argument checks are
// left to DrawTextRun.
int CCA_VectorDevice::DrawText(const CA_WCHAR* text, int count, CCA_Font* font, float size,
                               const CCA_Matrix* matrix, uint32_t color) {
  CA_TextRun run;
  run.codes = text;
  run.count = count;
  run.text = text;
  run.textCount = count;
  run.font = font;
  run.size = size;
  run.matrix = matrix;
  run.color = color;
  return DrawTextRun(run);
}

int CCA_VectorDevice::DrawTextRun(const CA_TextRun& run) {
  cairo_t* cr = Live();
  if (!cr || !run.matrix || !run.matrix->IsFinite() || !std::isfinite(run.size)) return 0;
  if (!run.font || run.count < 0 || (run.count > 0 && !run.codes) || run.textCount < 0 ||
      (run.textCount > 0 && !run.text) || !run.font->GetFontFace()) {
    return 0;
  }
  // Nothing to draw counts as success, unlike the unusable arguments above.
  if (run.count == 0 || run.size == 0) return 1;
  const cairo_matrix_t toDevice = CA_ToCairoMatrix(*run.matrix);
  if (!CA_IsUsableCairoMatrix(toDevice)) return 1;  // a flat run covers nothing
  cairo_font_face_t* face = resources_->FontFace(run.font);
  if (!face) return 0;

  std::vector<cairo_glyph_t> glyphs;
  double pen = 0;
  for (int i = 0; i < run.count; ++i) {
    const unsigned int glyph = run.font->GlyphIndexFromCharCode(run.codes[i]);
    // As on the raster device: a glyph the face lacks draws nothing and
    // does not move the pen.
    if (glyph == 0) continue;
    // Positions stay in the run's own space on a baseline at 0, as the matrix set below does the
    // placing. A width of 500 at size 12 moves the pen by 6.
    glyphs.push_back(cairo_glyph_t{glyph, pen, 0});
    pen += run.font->GetGlyphWidth(glyph) * double(run.size) / 1000.0;
  }
  if (glyphs.empty()) return 1;

  cairo_save(cr);
  cairo_matrix_t toFile = ToFile(toDevice);
  bool embolden = false;
  bool slant = false;
  CA_GetFontSynthesis(run.font, &embolden, &slant);
  if (slant) {
    // The font's synthesised oblique: x moves by 0.2126 of the height.
    cairo_matrix_t shear;
    cairo_matrix_init(&shear, 1, 0, -0.2126, 1, 0, 0);
    // The shear applies before the run's matrix, so the text leans along its own baseline even
    // when rotated. With y downwards, a point 10 above the baseline has y = -10 and moves right by
    // 2.126.
    cairo_matrix_multiply(&toFile, &shear, &toFile);
  }
  cairo_set_matrix(cr, &toFile);
  cairo_set_font_face(cr, face);
  cairo_set_font_size(cr, run.size);
  cairo_font_options_t* options = cairo_font_options_create();
  // Hinting would fit outlines and metrics to a pixel grid, which has no meaning for output that
  // can be shown at any scale.
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
  SetSourceColor(cr, run.color);
  const std::string utf8 = Utf8(run.text, run.textCount);
  if (utf8.empty()) {
    cairo_show_glyphs(cr, glyphs.data(), int(glyphs.size()));
  } else {
    // One cluster: the run's text stands for all its glyphs.
    cairo_text_cluster_t cluster{int(utf8.size()), int(glyphs.size())};
    // The cluster's byte and glyph counts must add up to the totals passed, or cairo reports an
    // error: "fi" drawn by one glyph is a cluster of 2 bytes and 1 glyph.
    cairo_show_text_glyphs(cr, utf8.data(), int(utf8.size()), glyphs.data(), int(glyphs.size()),
                           &cluster, 1, cairo_text_cluster_flags_t(0));
  }
  if (text_layer_ && !utf8.empty()) AddToTextLayer(toFile, run.size, glyphs, utf8);
  if (embolden) {
    // The font's synthesised bold widens the outline by a twenty-fourth of
    // the em: the text stays as it is, its outline stroked that wide over it.
    cairo_new_path(cr);
    cairo_glyph_path(cr, glyphs.data(), int(glyphs.size()));
    // The width is in the run's space and scales with the text. At size 12 the stroke is 0.5 wide,
    // half of it outside the outline.
    cairo_set_line_width(cr, run.size / 24.0);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  return CA_CairoOk(cr) ? 1 : 0;
}

bool CCA_VectorDevice::FillPath(const CCA_Path& path, const CCA_Matrix& matrix, uint32_t color,
                                CA_FillRule rule) {
  cairo_t* cr = Live();
  if (!cr || !matrix.IsFinite() || !CA_IsDrawablePath(path)) return false;
  if (path.IsEmpty()) return true;
  cairo_new_path(cr);
  // The matrix is applied to the points here and base_ follows in cairo, so a flattening matrix is
  // never set on the context, where it would be an error.
  CA_AppendPath(cr, path, CA_ToCairoMatrix(matrix));
  SetSourceColor(cr, color);
  cairo_set_fill_rule(cr, ToCairo(rule));
  cairo_fill(cr);
  return CA_CairoOk(cr);
}

bool CCA_VectorDevice::StrokePath(const CCA_Path& path, const CCA_Matrix& matrix,
                                  const CA_StrokeStyle& style, uint32_t color) {
  cairo_t* cr = Live();
  if (!cr || !matrix.IsFinite() || !CA_IsDrawablePath(path) || !IsValidStyle(style)) return false;
  if (path.IsEmpty()) return true;
  const cairo_matrix_t toDevice = CA_ToCairoMatrix(matrix);
  const bool hairline = style.width == 0;
  double dashScale = 1;
  if (hairline) {
    // The square root of the determinant is the mean scale. A hairline's path is already in device
    // space, so its dashes must be scaled by hand: a matrix doubling both axes turns a dash of 3
    // into 6.
    dashScale = std::sqrt(std::fabs(toDevice.xx * toDevice.yy - toDevice.yx * toDevice.xy));
  } else if (!CA_IsUsableCairoMatrix(toDevice)) {
    return true;
  }
  cairo_save(cr);
  cairo_new_path(cr);
  if (hairline) {
    // One device pixel wide, as on the raster device.
    CA_AppendPath(cr, path, toDevice);
    cairo_set_line_width(cr, 1);
  } else {
    const cairo_matrix_t toFile = ToFile(toDevice);
    // With the matrix set on cairo, the pen is transformed as well, so an uneven scale thickens
    // the line unevenly. The path is then added with the identity, or the matrix would apply
    // twice.
    cairo_set_matrix(cr, &toFile);
    CA_AppendPath(cr, path, Identity());
    cairo_set_line_width(cr, style.width);
  }
  cairo_set_line_cap(cr, ToCairo(style.cap));
  cairo_set_line_join(cr, ToCairo(style.join));
  cairo_set_miter_limit(cr, style.miterLimit);
  std::vector<double> dashes;
  double period = 0;
  for (float dash : style.dashes) {
    dashes.push_back(dash * dashScale);
    period += dashes.back();
  }
  // Cairo treats a pattern of only zeros as an error, so such a line stays solid. The same happens
  // to a hairline under a flattening matrix, whose dash scale is 0.
  if (period > 0 && std::isfinite(period)) {
    cairo_set_dash(cr, dashes.data(), int(dashes.size()), style.dashOffset * dashScale);
  }
  SetSourceColor(cr, color);
  cairo_stroke(cr);
  cairo_restore(cr);
  return CA_CairoOk(cr);
}

// An empty path gets no early return as in FillPath: clipping to it hides everything drawn until
// the enclosing state is restored.
bool CCA_VectorDevice::ClipPath(const CCA_Path& path, const CCA_Matrix& matrix, CA_FillRule rule) {
  cairo_t* cr = Live();
  if (!cr || !matrix.IsFinite() || !CA_IsDrawablePath(path)) return false;
  cairo_new_path(cr);
  CA_AppendPath(cr, path, CA_ToCairoMatrix(matrix));
  cairo_set_fill_rule(cr, ToCairo(rule));
  cairo_clip(cr);
  return CA_CairoOk(cr);
}

bool CCA_VectorDevice::DrawImage(const CCA_Dib* bitmap, const CCA_Matrix& matrix, float alpha,
                                 CA_BlendMode blend) {
  cairo_t* cr = Live();
  if (!cr || !bitmap || !matrix.IsFinite() || !std::isfinite(alpha)) return false;
  if (blend != CA_BLEND_NORMAL && blend != CA_BLEND_MULTIPLY) return false;
  const int width = bitmap->GetWidth();
  const int height = bitmap->GetHeight();
  if (width <= 0 || height <= 0) return false;
  const double opacity = std::min(std::max(double(alpha), 0.0), 1.0);
  if (opacity == 0) return true;
  cairo_matrix_t toDevice;
  // The matrix places a unit square, while cairo draws in picture pixels, so each axis is divided
  // by the picture's size: 200 pixels across with a = 100 makes each pixel half a device pixel
  // wide.
  cairo_matrix_init(&toDevice, double(matrix.a) / width, double(matrix.b) / width,
                    double(matrix.c) / height, double(matrix.d) / height, matrix.e, matrix.f);
  if (!CA_IsUsableCairoMatrix(toDevice)) return true;
  cairo_surface_t* image = resources_->Image(*bitmap);
  if (!image) return false;
  cairo_save(cr);
  const cairo_matrix_t toFile = ToFile(toDevice);
  cairo_set_matrix(cr, &toFile);
  cairo_new_path(cr);
  cairo_rectangle(cr, 0, 0, width, height);
  // Keeps the smoothing at the picture's edges from spreading outside its frame.
  cairo_clip(cr);
  cairo_set_source_surface(cr, image, 0, 0);
  // The file keeps the picture at its own size; the reader smooths it.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  // Without multiply_, a multiplied picture is painted normally instead of being refused.
  cairo_set_operator(cr, blend == CA_BLEND_MULTIPLY && multiply_ ? CAIRO_OPERATOR_MULTIPLY
                                                                 : CAIRO_OPERATOR_OVER);
  cairo_paint_with_alpha(cr, opacity);
  cairo_restore(cr);
  return CA_CairoOk(cr);
}

bool CCA_VectorDevice::BeginGroup() {
  cairo_t* cr = Live();
  // A group inside a counted save is refused, as restores could no longer be matched in order. A
  // refused call pushes nothing, so an EndGroup made for it would close the surrounding group.
  if (!cr || groups_ >= kMaxGroupDepth || levels_.size() >= kMaxStateDepth || overflow_saves_ > 0) {
    return false;
  }
  cairo_push_group(cr);
  if (!CA_CairoOk(cr)) return false;
  levels_.push_back(Level::kGroup);
  ++groups_;
  return true;
}

bool CCA_VectorDevice::EndGroup(float alpha) {
  cairo_t* cr = Live();
  if (!cr || groups_ == 0) return false;
  // Counted saves can only belong to the innermost group, since BeginGroup refuses while there are
  // any. The loop below must find a group entry because groups_ is not 0.
  overflow_saves_ = 0;
  while (levels_.back() != Level::kGroup) {
    cairo_restore(cr);
    levels_.pop_back();
  }
  levels_.pop_back();
  --groups_;
  cairo_pop_group_to_source(cr);
  const bool finite = std::isfinite(alpha);
  // An alpha that is not finite still closes the group, keeping the pairs matched, but its drawing
  // is dropped and the result is false.
  const double opacity = finite ? std::min(std::max(double(alpha), 0.0), 1.0) : 0.0;
  if (opacity > 0) {
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_paint_with_alpha(cr, opacity);
  }
  // Replaces the group as the source, so the context does not hold on to its surface until the
  // next drawing call.
  cairo_set_source_rgba(cr, 0, 0, 0, 0);
  return finite && CA_CairoOk(cr);
}
