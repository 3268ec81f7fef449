/*
 * Opens font files through FreeType and answers glyph indices, advances, heights and outlines.
 * Each Impl has its own style and memo over a CA_FontFaceCore that variants share, so one face may
 * serve several styles. GlyphIndex, Advance and Outline go through Remember, which reads the memo
 * and on a miss calls the matching Load method; that one locks the core, as the face has a single
 * glyph slot. Outlines are loaded in font units, restyled in that slot and then walked into
 * CA_FontOutline segments.
 */
#include "font/cca_font_impl.h"

#include <climits>
#include <cstdint>
#include <new>
#include <utility>

#include FT_TRUETYPE_TABLES_H

namespace {

// Rounds half up; values are never negative here.
int ToThousandths(FT_Pos value, FT_UShort units_per_em) {
  if (value <= 0 || units_per_em == 0) return 0;
  // Clamped first, so that the product with 1000 fits in 64 bits.
  const int64_t clamped = value > INT_MAX ? INT_MAX : static_cast<int64_t>(value);
  // 1230 units at 2048 per em: (1230000 + 1024) / 2048 gives 601, for an exact value of 600.59.
  const int64_t scaled = (clamped * 1000 + units_per_em / 2) / units_per_em;
  return scaled > INT_MAX ? INT_MAX : static_cast<int>(scaled);
}

bool IsValidGlyph(FT_Face face, unsigned int glyph) {
  // Glyph 0 stands for a missing character, so it gets no metrics and no outline.
  return glyph != 0 && glyph < static_cast<unsigned int>(face->num_glyphs);
}

// Unscaled and untransformed, so that no size or transform reaches metrics
// or drawing.
constexpr FT_Int32 kOutlineLoad = FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_TRANSFORM;

// The slant of a synthesised oblique: x moves by 0.2126 of y (12 degrees),
// as FreeType's own oblique does.
constexpr FT_Fixed kObliqueShear = 0x0366A;

// Receives the segments of one outline. lastX and lastY hold the current point, which FreeType
// does not pass to the callbacks but ConicTo needs.
struct OutlineSink {
  CA_FontOutline* out;
  double lastX = 0;
  double lastY = 0;

  void Add(CA_FontOutline::Kind kind, const double* x, const double* y, int n) {
    CA_FontOutline::Segment s{kind, {0, 0, 0}, {0, 0, 0}};
    for (int i = 0; i < n; ++i) {
      s.x[i] = x[i];
      s.y[i] = y[i];
    }
    out->segments.push_back(s);
    // The end point comes last in the arrays for every kind, so n must be at least 1.
    lastX = x[n - 1];
    lastY = y[n - 1];
  }
};

OutlineSink* Sink(void* user) { return static_cast<OutlineSink*>(user); }

int MoveTo(const FT_Vector* to, void* user) {
  const double x[] = {double(to->x)};
  const double y[] = {double(to->y)};
  Sink(user)->Add(CA_FontOutline::kMove, x, y, 1);
  // Zero tells FT_Outline_Decompose to go on; any other value would end the walk with an error.
  return 0;
}

int LineTo(const FT_Vector* to, void* user) {
  const double x[] = {double(to->x)};
  const double y[] = {double(to->y)};
  Sink(user)->Add(CA_FontOutline::kLine, x, y, 1);
  return 0;
}

// Quadratic segments become the cubics they equal.
int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
  OutlineSink* sink = Sink(user);
  const double x0 = sink->lastX;
  const double y0 = sink->lastY;
  const double cx = control->x;
  const double cy = control->y;
  const double x3 = to->x;
  const double y3 = to->y;
  // Each cubic control point lies two thirds of the way from an end point to the quadratic one.
  // From (0,0) over (30,60) to (60,0) they are (20,40) and (40,40).
  const double x[] = {x0 + 2.0 / 3.0 * (cx - x0), x3 + 2.0 / 3.0 * (cx - x3), x3};
  const double y[] = {y0 + 2.0 / 3.0 * (cy - y0), y3 + 2.0 / 3.0 * (cy - y3), y3};
  sink->Add(CA_FontOutline::kCubic, x, y, 3);
  return 0;
}

int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  const double x[] = {double(c1->x), double(c2->x), double(to->x)};
  const double y[] = {double(c1->y), double(c2->y), double(to->y)};
  Sink(user)->Add(CA_FontOutline::kCubic, x, y, 3);
  return 0;
}

}  // namespace

std::unique_ptr<CCA_Font::Impl> CCA_Font::Impl::OpenFile(const char* path, long index) {
  std::unique_ptr<Impl> impl(new (std::nothrow) Impl());
  if (!impl) return nullptr;
  impl->core_.reset(new (std::nothrow) CA_FontFaceCore());
  if (!impl->core_) return nullptr;
  impl->core_->library = CA_NewFTLibrary();
  if (!impl->core_->library) return nullptr;
  CA_FTFacePtr face = CA_OpenFTFace(impl->core_->library.get(), path, index);
  // The path is kept for CA_OpenPrivateFace and CA_GetFontSourceKey, which tell a file face from a
  // memory face by whether the core has bytes.
  if (face) impl->core_->path = path;
  return Finish(std::move(impl), std::move(face));
}

std::unique_ptr<CCA_Font::Impl> CCA_Font::Impl::OpenMemory(std::shared_ptr<const FontBytes> bytes,
                                                           long index) {
  if (!bytes) return nullptr;
  std::unique_ptr<Impl> impl(new (std::nothrow) Impl());
  if (!impl) return nullptr;
  impl->core_.reset(new (std::nothrow) CA_FontFaceCore());
  if (!impl->core_) return nullptr;
  CA_FontFaceCore& core = *impl->core_;
  // The core holds the bytes before the face is opened, because FreeType reads from them as long
  // as the face lives.
  core.bytes = std::move(bytes);
  core.library = CA_NewFTLibrary();
  if (!core.library) return nullptr;
  CA_FTFacePtr face =
      CA_OpenFTMemoryFace(core.library.get(), core.bytes->data(), core.bytes->size(), index);
  return Finish(std::move(impl), std::move(face));
}

std::unique_ptr<CCA_Font::Impl> CCA_Font::Impl::Finish(std::unique_ptr<Impl> impl,
                                                       CA_FTFacePtr face) {
  // Returning here destroys impl, and with it the library and any bytes of the failed open.
  if (!face) return nullptr;
  impl->core_->face = std::move(face);
  impl->family_ = CCA_String(impl->core_->face->family_name);
  return impl;
}

std::unique_ptr<CCA_Font::Impl> CCA_Font::Impl::Variant(const CA_FontStyle& style) const {
  std::unique_ptr<Impl> impl(new Impl());
  // Only the core is shared. The memo starts empty, since outlines and glyph indices depend on the
  // style.
  impl->core_ = core_;
  impl->style_ = style;
  impl->family_ = family_;
  return impl;
}

namespace {

// Looks `key` up in `map` under a shared lock; on a miss computes it with
// no lock of the memo held and keeps it while the memo has room, unless the
// load says it failed.
template <typename Value, typename Load>
Value Remember(CA_GlyphMemo& memo, std::unordered_map<unsigned int, Value>& map,
               unsigned int key, Load load, std::size_t (*cost)(const Value&)) {
  {
    // The block ends the shared lock before the load: a std::shared_mutex cannot be upgraded, so
    // asking for the exclusive lock while still holding this one would deadlock.
    std::shared_lock<std::shared_mutex> read(memo.mutex);
    auto hit = map.find(key);
    if (hit != map.end()) return hit->second;
  }
  bool keep = true;
  // Two threads that miss the same key may both get here and load it; the emplace below keeps the
  // first value and counts its bytes once.
  Value value = load(keep);
  if (!keep) return value;
  const std::size_t bytes = cost(value) + 48;  // the node, roughly
  std::unique_lock<std::shared_mutex> write(memo.mutex);
  // Nothing is ever evicted. An entry that would pass the limit is returned but not kept, so a
  // later request for it loads again.
  if (memo.bytes + bytes <= CA_GlyphMemo::kMaxBytes && map.emplace(key, value).second) {
    memo.bytes += bytes;
  }
  return value;
}

std::size_t NoExtra(const unsigned int&) { return 0; }
std::size_t NoExtraInt(const int&) { return 0; }
std::size_t OutlineBytes(const std::shared_ptr<const CA_FontOutline>& outline) {
  // A null outline costs only its node and is remembered like any other, so blank glyphs are not
  // loaded again.
  return outline ? sizeof(CA_FontOutline) + outline->segments.size() *
                                                sizeof(CA_FontOutline::Segment)
                 : 0;
}

}  // namespace

unsigned int CCA_Font::Impl::GlyphIndex(unsigned int code) {
  return Remember(memo_, memo_.indexOf, code, [this, code](bool& keep) { return LoadGlyphIndex(code, keep); },
                  NoExtra);
}

int CCA_Font::Impl::Advance(unsigned int glyph) {
  return Remember(memo_, memo_.advanceOf, glyph, [this, glyph](bool& keep) { return LoadAdvance(glyph, keep); },
                  NoExtraInt);
}

std::shared_ptr<const CA_FontOutline> CCA_Font::Impl::Outline(unsigned int glyph) {
  return Remember(memo_, memo_.outlineOf, glyph, [this, glyph](bool& keep) { return LoadOutline(glyph, keep); },
                  OutlineBytes);
}

// keep is left alone: FT_Get_Char_Index reports no errors, and its 0 for an unmapped character is
// an answer worth remembering.
unsigned int CCA_Font::Impl::LoadGlyphIndex(unsigned int code, bool& /*keep*/) {
  if (style_.glyphIndexed) {
    std::lock_guard<std::mutex> lock(core_->mutex);
    // Here the code is the glyph index itself, so the 16-bit and surrogate limits below do not
    // apply.
    return IsValidGlyph(face(), code) ? code : 0;
  }
  // One unit is one glyph position: a surrogate alone names no character,
  // even when the font maps one.
  if (code > 0xFFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  std::lock_guard<std::mutex> lock(core_->mutex);
  return FT_Get_Char_Index(face(), code);
}

int CCA_Font::Impl::LoadAdvance(unsigned int glyph, bool& keep) {
  std::lock_guard<std::mutex> lock(core_->mutex);
  FT_Face ft = face();
  // An invalid glyph stays invalid, so this 0 is remembered, unlike the one after a FreeType
  // error.
  if (!IsValidGlyph(ft, glyph)) return 0;
  FT_Fixed advance = 0;
  if (FT_Get_Advance(ft, glyph, FT_LOAD_NO_SCALE, &advance) != 0) {
    keep = false;
    return 0;
  }
  return ToThousandths(advance, ft->units_per_EM);
}

// Not remembered: each call locks the face and loads the glyph. The result is the top of the
// unstyled outline above the baseline.
int CCA_Font::Impl::Height(unsigned int glyph) {
  std::lock_guard<std::mutex> lock(core_->mutex);
  FT_Face ft = face();
  if (!IsValidGlyph(ft, glyph)) return 0;
  if (FT_Load_Glyph(ft, glyph, kOutlineLoad) != 0) return 0;
  FT_GlyphSlot slot = ft->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_points == 0) return 0;
  FT_BBox box;
  // The control box also spans off-curve points, so it can reach higher than the curve itself. A
  // glyph wholly below the baseline gives 0 in ToThousandths.
  FT_Outline_Get_CBox(&slot->outline, &box);
  return ToThousandths(box.yMax, ft->units_per_EM);
}

std::shared_ptr<const CA_FontOutline> CCA_Font::Impl::LoadOutline(unsigned int glyph, bool& keep) {
  // Collected apart first, so that a glyph FreeType cannot walk to the end
  // adds nothing at all.
  auto collected = std::make_shared<CA_FontOutline>();
  std::lock_guard<std::mutex> lock(core_->mutex);
  FT_Face ft = face();
  // This null is final and gets remembered; the ones that clear keep are tried again on the next
  // request.
  if (!FT_IS_SCALABLE(ft) || ft->units_per_EM == 0 || !IsValidGlyph(ft, glyph)) return nullptr;
  if (FT_Load_Glyph(ft, glyph, kOutlineLoad) != 0) {
    keep = false;
    return nullptr;
  }
  FT_GlyphSlot slot = ft->glyph;
  // A blank glyph such as a space has no contours; that too is a lasting answer.
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_contours <= 0) return nullptr;
  // The slot is this face's scratch space: changing its outline in place
  // is safe under the lock, the next load replaces it.
  FT_Outline* outline = &slot->outline;
  if (style_.embolden) {
    // At 2048 units per em the strength is 85 units, and the shift back to the left is 42.
    const FT_Pos strength = ft->units_per_EM / 24;
    if (FT_Outline_EmboldenXY(outline, strength, strength) != 0) {
      keep = false;
      return nullptr;
    }
    // FreeType widens to the right; the advance stays as the document
    // placed it, so the stem is kept centred where the regular one stood.
    FT_Outline_Translate(outline, -strength / 2, 0);
  }
  if (style_.slant) {
    // Gives x + 0.2126 y and leaves y alone: a point 1000 units up moves 213 to the right, while
    // the baseline stays put. It comes after the emboldening, so the widened outline is slanted as
    // a whole.
    FT_Matrix shear = {0x10000, kObliqueShear, 0, 0x10000};
    FT_Outline_Transform(outline, &shear);
  }
  OutlineSink sink{collected.get()};
  // shift and delta stay zero, so the callbacks get plain font units.
  FT_Outline_Funcs funcs = {};
  funcs.move_to = MoveTo;
  funcs.line_to = LineTo;
  funcs.conic_to = ConicTo;
  funcs.cubic_to = CubicTo;
  if (FT_Outline_Decompose(outline, &funcs, &sink) != 0) {
    keep = false;
    return nullptr;
  }
  // Taken from the font, since overlapping contours fill differently under the two rules.
  collected->evenOdd = (outline->flags & FT_OUTLINE_EVEN_ODD_FILL) != 0;
  collected->unitsPerEm = ft->units_per_EM;
  return collected;
}

int CCA_Font::Impl::UnitsPerEm() const {
  FT_Face ft = face();  // fixed once opened: no lock needed
  return FT_IS_SCALABLE(ft) ? ft->units_per_EM : 0;
}

bool CCA_Font::Impl::IsBoldFace() {
  std::lock_guard<std::mutex> lock(core_->mutex);
  FT_Face ft = face();
  if (ft->style_flags & FT_STYLE_FLAG_BOLD) return true;
  const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
  // FreeType marks an absent OS/2 table with version 0xFFFF, and its weight then means nothing. A
  // face of weight 600 counts as bold even without the style flag; one of 500 does not.
  return os2 && os2->version != 0xFFFF && os2->usWeightClass >= 600;
}

bool CCA_Font::Impl::IsItalicFace() {
  std::lock_guard<std::mutex> lock(core_->mutex);
  // Only the style flag counts here; no table is consulted as it is for bold.
  return (face()->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
}
