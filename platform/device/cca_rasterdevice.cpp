/*
 * Draws text, paths, strokes and pictures through cairo into an ARGB32 bitmap that the device
 * owns. The pixels stay in straight colour until something needs cairo; Drawing() then
 * premultiplies them in place, and TakeBitmap() converts them back and ends all drawing. Until
 * that switch DrawBitmap() can copy pictures directly, while flags keep track of what is known
 * about the pixels, so that the round trip loses as little as possible. Saves and groups share one
 * stack, levels_, which has to match cairo's own nesting.
 */
#include "device/cca_rasterdevice.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>

#include "device/cairo_matrix.h"
#include "device/cairo_path.h"
#include "device/cairo_source.h"
#include "device/glyph_outline.h"
#include "device/premultiply.h"
#include "font/ca_font_internal.h"
#include "platform/cca_font.h"

namespace {

void SetSourceColor(cairo_t* cr, uint32_t argb) {
  cairo_set_source_rgba(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0,
                        (argb & 0xFF) / 255.0, (argb >> 24) / 255.0);
}

cairo_fill_rule_t ToCairo(CA_FillRule rule) {
  return rule == CA_FILL_EVENODD ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING;
}

// kNone would come out as winding too, so DrawText leaves such glyphs out before asking.
cairo_fill_rule_t ToCairo(CA_GlyphFill fill) {
  return fill == CA_GlyphFill::kEvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING;
}

cairo_line_cap_t ToCairo(CA_LineCap cap) {
  switch (cap) {
    case CA_CAP_ROUND:
      return CAIRO_LINE_CAP_ROUND;
    case CA_CAP_SQUARE:
      return CAIRO_LINE_CAP_SQUARE;
    // Any value other than round or square draws as butt.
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

// A cairo context keeps its first error for good, and a negative dash is one, so bad styles are
// refused before they reach it. The dash count is checked because cairo_set_dash takes an int.
bool IsValidStyle(const CA_StrokeStyle& style) {
  if (!std::isfinite(style.width) || style.width < 0) return false;
  if (!std::isfinite(style.miterLimit) || !std::isfinite(style.dashOffset)) return false;
  if (style.dashes.size() > INT_MAX) return false;
  for (float dash : style.dashes) {
    if (!std::isfinite(dash) || dash < 0) return false;
  }
  return true;
}

bool IsFinite(const CCA_GRect& rect) {
  return std::isfinite(rect.left) && std::isfinite(rect.top) && std::isfinite(rect.right) &&
         std::isfinite(rect.bottom);
}

cairo_matrix_t IdentityMatrix() {
  cairo_matrix_t identity;
  cairo_matrix_init_identity(&identity);
  return identity;
}

// Treats a scanline as 32-bit pixels with alpha in the top byte, so the bitmap must be ARGB32.
uint32_t* Row(CCA_Dib& dib, int y) { return reinterpret_cast<uint32_t*>(dib.GetScanline(y)); }

}  // namespace

// The size is read from bitmap_ after the parameter has been moved from, so bitmap_ must be
// declared before width_ and height_. Only the colour part of clearRgb is kept.
CCA_RasterDevice::CCA_RasterDevice(std::unique_ptr<CCA_Dib> bitmap, CA_CairoSurfacePtr surface,
                                   CA_CairoPtr cr, uint32_t clearRgb)
    : bitmap_(std::move(bitmap)),
      surface_(std::move(surface)),
      cr_(std::move(cr)),
      width_(static_cast<unsigned int>(bitmap_->GetWidth())),
      height_(static_cast<unsigned int>(bitmap_->GetHeight())),
      clear_rgb_(clearRgb & 0x00FFFFFF) {}

CCA_RasterDevice::~CCA_RasterDevice() = default;

// Every check comes before the move, so a bitmap turned down by one of them is still the caller's.
// The cairo surface works on the bitmap's own buffer, which therefore has to outlive it.
std::unique_ptr<CCA_RasterDevice> CCA_RasterDevice::Wrap(std::unique_ptr<CCA_Dib>& bitmap,
                                                         uint32_t clearRgb) {
  if (!bitmap || bitmap->GetFormat() != CA_DIB_ARGB32) return nullptr;
  const int width = bitmap->GetWidth();
  const int height = bitmap->GetHeight();
  if (width <= 0 || height <= 0 || width > CA_CAIRO_MAX_SIDE || height > CA_CAIRO_MAX_SIDE) {
    return nullptr;
  }
  CA_CairoSurfacePtr surface =
      CA_WrapCairoImage(bitmap->GetBuffer(), width, height, bitmap->GetPitch());
  if (!surface) return nullptr;
  CA_CairoPtr cr = CA_NewCairo(surface.get());
  if (!cr) return nullptr;
  std::unique_ptr<CCA_RasterDevice> device(new (std::nothrow) CCA_RasterDevice(
      std::move(bitmap), std::move(surface), std::move(cr), clearRgb));
  return device;
}

std::unique_ptr<CCA_RasterDevice> CCA_RasterDevice::CreateFilled(int width, int height,
                                                                 uint32_t color) {
  if (width <= 0 || height <= 0 || width > CA_CAIRO_MAX_SIDE || height > CA_CAIRO_MAX_SIDE) {
    return nullptr;
  }
  // A non-zero colour is about to overwrite every pixel, so clearing them first would be wasted
  // work. Colour 0 gets no fill and relies on Create() handing out zeroed pixels.
  std::unique_ptr<CCA_Dib> bitmap(color != 0
                                      ? CCA_Dib::CreateUninitialized(width, height, CA_DIB_ARGB32)
                                      : CCA_Dib::Create(width, height, CA_DIB_ARGB32));
  if (!bitmap) return nullptr;
  return color != 0 ? CreateFilledOn(bitmap, color) : Filled(bitmap, color);
}

std::unique_ptr<CCA_RasterDevice> CCA_RasterDevice::CreateFilledOn(
    std::unique_ptr<CCA_Dib>& bitmap, uint32_t color) {
  if (!bitmap || bitmap->GetFormat() != CA_DIB_ARGB32) return nullptr;
  const int width = bitmap->GetWidth();
  for (int y = 0; y < bitmap->GetHeight(); ++y) std::fill_n(Row(*bitmap, y), width, color);
  return Filled(bitmap, color);
}

std::unique_ptr<CCA_RasterDevice> CCA_RasterDevice::Filled(std::unique_ptr<CCA_Dib>& bitmap,
                                                           uint32_t color) {
  std::unique_ptr<CCA_RasterDevice> device = Wrap(bitmap, color);
  if (device) {
    const uint32_t alpha = color >> 24;
    // Opaque pixels and plain 0 are the same in both forms. 0x00FFFFFF premultiplies to 0 but
    // returns as the clear colour, so it survives without being the same; 0x80FF0000 is given
    // neither flag.
    device->premultiplied_as_is_ = alpha == 255 || color == 0;
    device->survives_premultiplying_ = alpha == 255 || alpha == 0;
    device->pristine_ = true;
    device->fill_ = color;
  }
  return device;
}

std::unique_ptr<CCA_RasterDevice> CCA_RasterDevice::CreateOn(std::unique_ptr<CCA_Dib>& bitmap) {
  // Stays straight (and its pixels unknown) until something draws through
  // cairo.
  return Wrap(bitmap, 0);
}

// Null once the bitmap has been taken or cairo has failed. Unlike Drawing(), it leaves the pixels
// straight, so SaveState() and RestoreState() do not force the conversion.
cairo_t* CCA_RasterDevice::Live() const {
  if (!cr_ || !CA_CairoOk(cr_.get())) return nullptr;
  return cr_.get();
}

// Clips and groups come through here as well as drawing. CopyStraight() knows nothing of either,
// so the canvas must have left its straight form before one takes effect.
cairo_t* CCA_RasterDevice::Drawing() {
  cairo_t* cr = Live();
  if (cr && straight_) ToCairoForm();
  return cr;
}

// Runs once, at the first use of cairo. Pixels already identical in both forms are left alone, an
// untouched fill is converted as one value, and anything else is premultiplied row by row, after a
// straight copy is set aside if some pixel would not come back exactly.
void CCA_RasterDevice::ToCairoForm() {
  straight_ = false;
  CCA_Dib& canvas = *bitmap_;
  const int width = canvas.GetWidth();
  const int height = canvas.GetHeight();
  if (pristine_ && !premultiplied_as_is_) {
    // A translucent fill rounds alike everywhere, and a transparent one is
    // still the clear colour: nothing to keep aside.
    const uint32_t fill = CA_Premultiply(fill_);
    for (int y = 0; y < height; ++y) std::fill_n(Row(canvas, y), width, fill);
  } else if (!premultiplied_as_is_) {
    bool survives = true;
    // A set survives_premultiplying_ skips the scan; otherwise it stops at the first row holding a
    // pixel that would not survive.
    for (int y = 0; y < height && !survives_premultiplying_ && survives; ++y) {
      const uint32_t* row = Row(canvas, y);
      survives = std::all_of(row, row + width, [this](uint32_t pixel) {
        return CA_SurvivesPremultiplying(pixel, clear_rgb_);
      });
    }
    if (!survives) {
      // Without the room only the pixels' exact return is lost.
      const std::size_t count = std::size_t(width) * std::size_t(height);
      // The copy is packed without the bitmap's pitch, so row y starts at y * width; TakeBitmap()
      // reads it the same way.
      before_cairo_.reset(static_cast<uint32_t*>(CA_AllocMemory(count * sizeof(uint32_t))));
      if (before_cairo_) {
        for (int y = 0; y < height; ++y) {
          std::copy_n(Row(canvas, y), width, before_cairo_.get() + std::size_t(y) * width);
        }
      }
    }
    for (int y = 0; y < height; ++y) CA_PremultiplyRow(Row(canvas, y), Row(canvas, y), width);
  }
  // The pixels were changed behind cairo's back, and it has to be told before it draws on them.
  cairo_surface_mark_dirty(surface_.get());
}

// Expects a rectangle already cut to both the picture and the canvas, as DrawBitmap() passes it.
// False means the canvas is unchanged and cairo should do the drawing.
bool CCA_RasterDevice::CopyStraight(const CCA_Dib& source, int left, int top, int x, int y,
                                    int width, int height) {
  std::unique_ptr<CCA_Dib> converted;
  const CCA_Dib* pixels = &source;
  if (source.GetFormat() != CA_DIB_ARGB32) {
    const CCA_Rect area(left, top, left + width, top + height);
    converted.reset(source.CloneConvert(CA_DIB_ARGB32, &area));
    if (!converted || converted->GetWidth() != width || converted->GetHeight() != height) {
      return false;
    }
    pixels = converted.get();
    // The converted copy holds just the wanted area, so its rows and columns count from 0.
    left = 0;
    top = 0;
  }
  auto sourceRow = [&](int row) {
    return reinterpret_cast<const uint32_t*>(pixels->GetScanline(top + row)) + left;
  };
  CCA_Dib& canvas = *bitmap_;
  if (pristine_ && (fill_ >> 24) == 0) {
    // All blank: the picture's rows as they are. What they hold is looked at
    // only if cairo ever takes over.
    for (int row = 0; row < height; ++row) {
      std::memcpy(Row(canvas, y + row) + x, sourceRow(row), std::size_t(width) * 4);
    }
    // False stands for "not known" here: ToCairoForm() will then scan the copied pixels before
    // converting them.
    premultiplied_as_is_ = false;
    survives_premultiplying_ = false;
    pristine_ = false;
    return true;
  }
  // Straight "over" is exact only where the picture is opaque or transparent
  // or the canvas blank; anything else is cairo's, with nothing written yet.
  for (int row = 0; row < height; ++row) {
    const uint32_t* from = sourceRow(row);
    const uint32_t* to = Row(canvas, y + row) + x;
    for (int i = 0; i < width; ++i) {
      const uint32_t alpha = from[i] >> 24;
      if (alpha != 255 && alpha != 0 && (to[i] >> 24) != 0) return false;
    }
  }
  bool asIs = premultiplied_as_is_;
  bool survives = survives_premultiplying_;
  for (int row = 0; row < height; ++row) {
    const uint32_t* from = sourceRow(row);
    uint32_t* to = Row(canvas, y + row) + x;
    for (int i = 0; i < width; ++i) {
      const uint32_t pixel = from[i];
      const uint32_t alpha = pixel >> 24;
      // A transparent pixel over a blank one keeps the picture's colour: on
      // a blank canvas the drawn picture is the picture.
      if (alpha != 255 && (to[i] >> 24) != 0) continue;
      to[i] = pixel;
      // A zero pixel counts as unchanged only when the clear colour is 0 as well: with clear
      // colour 0xFFFFFF it would come back from cairo's form as 0x00FFFFFF.
      asIs = asIs && (alpha == 255 || (pixel == 0 && clear_rgb_ == 0));
      survives = survives && CA_SurvivesPremultiplying(pixel, clear_rgb_);
    }
  }
  premultiplied_as_is_ = asIs;
  survives_premultiplying_ = survives;
  pristine_ = false;
  return true;
}

// Hands the bitmap to the caller in straight form. Afterwards Live() is null, so drawing calls
// fail and a second call returns null. Groups still open are dropped without being painted.
CCA_Dib* CCA_RasterDevice::TakeBitmap() {
  if (!bitmap_) return nullptr;
  // The context goes first, then the surface is flushed and finished, so that no cairo drawing is
  // pending when the pixels are rewritten below.
  cr_.reset();
  cairo_surface_flush(surface_.get());
  cairo_surface_finish(surface_.get());
  surface_.reset();
  levels_.clear();
  overflow_saves_ = 0;
  groups_ = 0;
  CCA_Dib& canvas = *bitmap_;
  const int width = canvas.GetWidth();
  // The saved straight pixels go in beside the premultiplied ones, so those that cairo left alone
  // can return exactly.
  if (!straight_ && before_cairo_) {
    for (int y = 0; y < canvas.GetHeight(); ++y) {
      CA_UnpremultiplyRowKeeping(Row(canvas, y), width, clear_rgb_,
                                 before_cairo_.get() + std::size_t(y) * width);
    }
  } else if (!straight_) {
    for (int y = 0; y < canvas.GetHeight(); ++y) {
      CA_UnpremultiplyRow(Row(canvas, y), width, clear_rgb_);
    }
  }
  before_cairo_.reset();
  straight_ = true;
  return bitmap_.release();
}

void CCA_RasterDevice::SaveState() {
  cairo_t* cr = Live();
  if (!cr) return;
  // Past the depth limit saves are only counted, and the same number of restores is used up before
  // a real one is undone: three saves on a full stack make the next three restores do nothing but
  // count down.
  if (levels_.size() >= kMaxStateDepth || overflow_saves_ > 0) {
    ++overflow_saves_;
    return;
  }
  cairo_save(cr);
  levels_.push_back(Level::kSave);
}

void CCA_RasterDevice::RestoreState() {
  cairo_t* cr = Live();
  if (!cr) return;
  if (overflow_saves_ > 0) {
    --overflow_saves_;
    return;
  }
  // A restore never crosses into an open group: cairo would fail for good.
  if (levels_.empty() || levels_.back() != Level::kSave) return;
  cairo_restore(cr);
  levels_.pop_back();
}

bool CCA_RasterDevice::ClipRect(const CCA_GRect& rect) {
  cairo_t* cr = Drawing();
  if (!cr || !IsFinite(rect)) return false;
  cairo_new_path(cr);
  // In device coordinates. The sides are subtracted as doubles, so two large float edges cannot
  // overflow.
  cairo_rectangle(cr, rect.left, rect.top, double(rect.right) - rect.left,
                  double(rect.bottom) - rect.top);
  cairo_clip(cr);
  return CA_CairoOk(cr);
}

bool CCA_RasterDevice::DrawBitmap(const CCA_Dib* bitmap, int x, int y) {
  // Asks Live() rather than Drawing(), since a direct copy needs the canvas still straight.
  if (!Live() || !bitmap || bitmap->GetWidth() <= 0 || bitmap->GetHeight() <= 0) return false;
  // Only the part on the device is converted; it also keeps any source
  // within cairo's size limit.
  const int64_t left = std::max<int64_t>(x, 0);
  const int64_t top = std::max<int64_t>(y, 0);
  const int64_t right = std::min<int64_t>(int64_t(x) + bitmap->GetWidth(), width_);
  const int64_t bottom = std::min<int64_t>(int64_t(y) + bitmap->GetHeight(), height_);
  // A picture wholly off the device counts as drawn.
  if (right <= left || bottom <= top) return true;
  const CCA_Rect area(int(left - x), int(top - y), int(right - x), int(bottom - y));
  if (straight_ && CopyStraight(*bitmap, area.left, area.top, int(left), int(top), area.Width(),
                                area.Height())) {
    return true;
  }
  cairo_t* cr = Drawing();
  if (!cr) return false;
  CA_CairoSurfacePtr source = CA_NewCairoImageOf(*bitmap, area);
  if (!source) return false;
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  // The image holds only the visible part, so it is placed at the clipped corner and not at x, y.
  cairo_set_source_surface(cr, source.get(), double(left), double(top));
  cairo_paint(cr);
  cairo_restore(cr);
  return CA_CairoOk(cr);
}

// cairo_fill uses up the path, which lets DrawText go straight on to the next run of glyphs.
void CCA_RasterDevice::FillCurrentPath(cairo_t* cr, uint32_t color, cairo_fill_rule_t rule) {
  SetSourceColor(cr, color);
  cairo_set_fill_rule(cr, rule);
  cairo_fill(cr);
}

// Returns 1 on success and 0 on failure; no characters or a zero size is a success that draws
// nothing. Characters without a glyph are skipped and do not move the pen.
int CCA_RasterDevice::DrawText(const CA_WCHAR* text, int count, CCA_Font* font, float size,
                               const CCA_Matrix* matrix, uint32_t color) {
  cairo_t* cr = Drawing();
  if (!cr || !matrix || !matrix->IsFinite() || !std::isfinite(size)) return 0;
  if (!font || count < 0 || (count > 0 && !text)) return 0;
  if (!font->GetFontFace()) return 0;
  if (count == 0 || size == 0) return 1;
  const int unitsPerEm = CA_GetFontUnitsPerEm(font);
  if (unitsPerEm == 0) return 0;

  const cairo_matrix_t toDevice = CA_ToCairoMatrix(*matrix);
  // Outlines are in font units but glyph widths in thousandths of the size. With 2048 units per em
  // and size 12 the scale is 12 / 2048, while a width of 500 moves the pen by 6.
  const double scale = double(size) / unitsPerEm;
  double pen = 0;
  CA_GlyphFill pending = CA_GlyphFill::kNone;
  cairo_new_path(cr);
  for (int i = 0; i < count; ++i) {
    const unsigned int glyph = font->GlyphIndexFromCharCode(text[i]);
    if (glyph == 0) continue;
    CA_GlyphOutline outline = CA_GlyphOutline::Load(font, glyph, pen, scale, toDevice);
    // The pen moves before the outline is looked at, so a glyph with nothing to fill, such as a
    // space, still takes up its width.
    pen += font->GetGlyphWidth(glyph) * double(size) / 1000.0;
    if (outline.fill() == CA_GlyphFill::kNone) continue;
    // Glyphs of one fill rule go to cairo as one path, composited at once.
    if (pending != CA_GlyphFill::kNone && pending != outline.fill()) {
      FillCurrentPath(cr, color, ToCairo(pending));
    }
    outline.AppendTo(cr);
    pending = outline.fill();
  }
  if (pending != CA_GlyphFill::kNone) {
    FillCurrentPath(cr, color, ToCairo(pending));
  }
  return CA_CairoOk(cr) ? 1 : 0;
}

bool CCA_RasterDevice::FillPath(const CCA_Path& path, const CCA_Matrix& matrix, uint32_t color,
                                CA_FillRule rule) {
  cairo_t* cr = Drawing();
  if (!cr || !matrix.IsFinite() || !CA_IsDrawablePath(path)) return false;
  if (path.IsEmpty()) return true;
  cairo_new_path(cr);
  // The points are mapped on their way in, so the context's own matrix is not touched.
  CA_AppendPath(cr, path, CA_ToCairoMatrix(matrix));
  FillCurrentPath(cr, color, ToCairo(rule));
  return CA_CairoOk(cr);
}

bool CCA_RasterDevice::StrokePath(const CCA_Path& path, const CCA_Matrix& matrix,
                                  const CA_StrokeStyle& style, uint32_t color) {
  cairo_t* cr = Drawing();
  if (!cr || !matrix.IsFinite() || !CA_IsDrawablePath(path) || !IsValidStyle(style)) {
    return false;
  }
  if (path.IsEmpty()) return true;

  const cairo_matrix_t toDevice = CA_ToCairoMatrix(matrix);
  const bool hairline = style.width == 0;
  // A hairline's path is flattened to the device and stroked there; its
  // dashes shrink or grow with the map as a drawn line's would.
  double dashScale = 1;
  if (hairline) {
    // The square root of the area scale: a map that doubles both axes has determinant 4, so a dash
    // of 3 becomes 6 device pixels.
    dashScale = std::sqrt(std::fabs(toDevice.xx * toDevice.yy - toDevice.yx * toDevice.xy));
  } else if (!CA_IsUsableCairoMatrix(toDevice)) {
    return true;  // the map flattens the pen: a stroke of no area
  }

  cairo_save(cr);
  cairo_new_path(cr);
  if (hairline) {
    CA_AppendPath(cr, path, toDevice);
    cairo_set_line_width(cr, 1);
  } else {
    // Here cairo holds the map, so the pen is scaled and skewed along with the path, which goes in
    // unmapped. A map that cannot be inverted would put the context in error, hence the check
    // above.
    cairo_set_matrix(cr, &toDevice);
    CA_AppendPath(cr, path, IdentityMatrix());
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
  // cairo refuses a pattern of zero length; it means a solid line. cairo's
  // time grows with the number of dashes, even off the device, so a pattern
  // too fine for the length of the path is drawn solid too.
  const double length = CA_PathPolygonLength(path, hairline ? toDevice : IdentityMatrix());
  if (period > 0 && std::isfinite(period) && length / period <= kMaxDashes) {
    cairo_set_dash(cr, dashes.data(), int(dashes.size()), style.dashOffset * dashScale);
  }
  SetSourceColor(cr, color);
  cairo_stroke(cr);
  cairo_restore(cr);
  return CA_CairoOk(cr);
}

// Has no early return for an empty path, unlike FillPath(): clipping to nothing hides all later
// drawing until the state is restored.
bool CCA_RasterDevice::ClipPath(const CCA_Path& path, const CCA_Matrix& matrix, CA_FillRule rule) {
  cairo_t* cr = Drawing();
  if (!cr || !matrix.IsFinite() || !CA_IsDrawablePath(path)) return false;
  cairo_new_path(cr);
  CA_AppendPath(cr, path, CA_ToCairoMatrix(matrix));
  cairo_set_fill_rule(cr, ToCairo(rule));
  cairo_clip(cr);
  return CA_CairoOk(cr);
}

bool CCA_RasterDevice::DrawImage(const CCA_Dib* bitmap, const CCA_Matrix& matrix, float alpha,
                                 CA_BlendMode blend) {
  cairo_t* cr = Drawing();
  if (!cr || !bitmap || !matrix.IsFinite() || !std::isfinite(alpha)) return false;
  if (blend != CA_BLEND_NORMAL && blend != CA_BLEND_MULTIPLY) return false;
  const int width = bitmap->GetWidth();
  const int height = bitmap->GetHeight();
  if (width <= 0 || height <= 0) return false;
  const double opacity = std::min(std::max(double(alpha), 0.0), 1.0);
  if (opacity == 0) return true;

  // From the picture's pixels to the device: the unit square scaled up to
  // the picture, then the caller's map.
  auto toDeviceOf = [&matrix](int w, int h) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, double(matrix.a) / w, double(matrix.b) / w, double(matrix.c) / h,
                      double(matrix.d) / h, matrix.e, matrix.f);
    return m;
  };
  cairo_matrix_t toDevice = toDeviceOf(width, height);
  if (!CA_IsUsableCairoMatrix(toDevice)) return true;  // a flat picture covers nothing

  CA_CairoSurfacePtr source = CA_NewCairoImageOf(*bitmap, CCA_Rect(0, 0, width, height));
  if (!source) return false;
  // Shrunk by more than a quarter along an axis, the picture is first halved
  // along it (exact 2 x 2 means) until it is not; then bilinear sampling
  // draws what is left. Past that shrink cairo's smoothing filter convolves
  // every pixel, over ten times the cost (a page of photographs drew slower
  // at 96 dpi than at 150), and plain bilinear sampling would skip pixels.
  int sourceWidth = width;
  int sourceHeight = height;
  // A picture 1000 wide drawn 200 wide starts at 0.2 and is halved to 500 (0.4), then 250 (0.8),
  // where it stops. The lengths of the mapped axes are compared, so rotation makes no difference,
  // and a side of 1 is not halved further.
  for (;;) {
    const bool halveWidth = std::hypot(toDevice.xx, toDevice.yx) < 0.75 && sourceWidth > 1;
    const bool halveHeight = std::hypot(toDevice.xy, toDevice.yy) < 0.75 && sourceHeight > 1;
    if (!halveWidth && !halveHeight) break;
    CA_CairoSurfacePtr halved = CA_HalveCairoImage(source.get(), halveWidth, halveHeight);
    if (!halved) return false;
    source = std::move(halved);
    sourceWidth = cairo_image_surface_get_width(source.get());
    sourceHeight = cairo_image_surface_get_height(source.get());
    // Odd sides round up when halved, so the map is rebuilt from the real size instead of being
    // doubled.
    toDevice = toDeviceOf(sourceWidth, sourceHeight);
  }
  CA_CairoPatternPtr pattern(cairo_pattern_create_for_surface(source.get()));
  if (cairo_pattern_status(pattern.get()) != CAIRO_STATUS_SUCCESS) return false;
  cairo_pattern_set_filter(pattern.get(), CAIRO_FILTER_BILINEAR);
  // Padded and clipped to the picture: edges stay sharp instead of fading
  // into the transparent outside that the smoothing filter would sample.
  cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_PAD);

  cairo_save(cr);
  cairo_set_matrix(cr, &toDevice);
  cairo_new_path(cr);
  // In the picture's own pixels, as the map is already set; under a rotation the clip turns with
  // it.
  cairo_rectangle(cr, 0, 0, sourceWidth, sourceHeight);
  cairo_clip(cr);
  cairo_set_source(cr, pattern.get());
  cairo_set_operator(cr,
                     blend == CA_BLEND_MULTIPLY ? CAIRO_OPERATOR_MULTIPLY : CAIRO_OPERATOR_OVER);
  cairo_paint_with_alpha(cr, opacity);
  cairo_restore(cr);
  return CA_CairoOk(cr);
}

// After a false return EndGroup() must not be called, or it would close an enclosing group
// instead.
bool CCA_RasterDevice::BeginGroup() {
  cairo_t* cr = Drawing();
  if (!cr || groups_ >= kMaxGroupDepth || levels_.size() >= kMaxStateDepth || overflow_saves_ > 0) {
    return false;
  }
  // cairo saves its state along with the group and restores it at the pop, so clips set inside end
  // with the group.
  cairo_push_group(cr);
  if (!CA_CairoOk(cr)) return false;
  levels_.push_back(Level::kGroup);
  ++groups_;
  return true;
}

bool CCA_RasterDevice::EndGroup(float alpha) {
  cairo_t* cr = Drawing();
  if (!cr || groups_ == 0) return false;
  // Groups cannot begin while saves are being counted, so the counted ones all belong to this
  // group and end with it.
  overflow_saves_ = 0;
  // Undoes saves left open inside the group, as cairo needs them balanced before the pop. A
  // non-zero groups_ guarantees that the loop meets a group entry.
  while (levels_.back() != Level::kGroup) {
    cairo_restore(cr);
    levels_.pop_back();
  }
  levels_.pop_back();
  --groups_;
  cairo_pop_group_to_source(cr);
  // A non-finite alpha still closes the group, which keeps the nesting right, but paints nothing
  // and reports failure.
  const bool finite = std::isfinite(alpha);
  const double opacity = finite ? std::min(std::max(double(alpha), 0.0), 1.0) : 0.0;
  if (opacity > 0) {
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_paint_with_alpha(cr, opacity);
  }
  // Lets go of the group's surface now rather than at the next drawing.
  cairo_set_source_rgba(cr, 0, 0, 0, 0);
  return finite && CA_CairoOk(cr);
}
