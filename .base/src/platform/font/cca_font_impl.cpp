/*
 * Opens FreeType faces from a path or from shared bytes and answers glyph index, advance and
 * height queries. Both openers make a record with its own library, open the face in it and end in
 * Finish, which gives null if the face did not open. The queries hold the record's mutex while
 * they use the face, and metrics are read in font units before they are scaled.
 */
#include "font/cca_font_impl.h"

#include <climits>
#include <cstdint>
#include <new>
#include <utility>

namespace {

// Rounds half up; values are never negative here.
int ToThousandths(FT_Pos value, FT_UShort units_per_em) {
  // Adding half the em before dividing rounds to nearest: 1023 at 2048 units per em gives (1023000
  // + 1024) / 2048 = 500, where plain division gives 499. Clamping first keeps the product within
  // 64 bits.
  if (value <= 0 || units_per_em == 0) return 0;
  const int64_t clamped = value > INT_MAX ? INT_MAX : static_cast<int64_t>(value);
  const int64_t scaled = (clamped * 1000 + units_per_em / 2) / units_per_em;
  return scaled > INT_MAX ? INT_MAX : static_cast<int>(scaled);
}

// Glyph 0 is the font's missing-glyph entry, so it counts as no glyph and gets no metrics.
bool IsValidGlyph(FT_Face face, unsigned int glyph) {
  return glyph != 0 && glyph < static_cast<unsigned int>(face->num_glyphs);
}

}  // namespace

std::unique_ptr<CCA_Font::Impl> CCA_Font::Impl::OpenFile(const char* path, long index) {
  std::unique_ptr<Impl> impl(new (std::nothrow) Impl());
  if (!impl) return nullptr;
  impl->library_ = CA_NewFTLibrary();
  if (!impl->library_) return nullptr;
  CA_FTFacePtr face = CA_OpenFTFace(impl->library_.get(), path, index);
  return Finish(std::move(impl), std::move(face));
}

std::unique_ptr<CCA_Font::Impl> CCA_Font::Impl::OpenMemory(std::shared_ptr<const FontBytes> bytes,
                                                           long index) {
  if (!bytes) return nullptr;
  std::unique_ptr<Impl> impl(new (std::nothrow) Impl());
  if (!impl) return nullptr;
  // Stored before the face is opened, because FreeType goes on reading from this buffer instead of
  // copying it.
  impl->bytes_ = std::move(bytes);
  impl->library_ = CA_NewFTLibrary();
  if (!impl->library_) return nullptr;
  CA_FTFacePtr face = CA_OpenFTMemoryFace(impl->library_.get(), impl->bytes_->data(),
                                          impl->bytes_->size(), index);
  return Finish(std::move(impl), std::move(face));
}

std::unique_ptr<CCA_Font::Impl> CCA_Font::Impl::Finish(std::unique_ptr<Impl> impl,
                                                       CA_FTFacePtr face) {
  if (!face) return nullptr;
  impl->face_ = std::move(face);
  impl->family_ = CCA_String(impl->face_->family_name);
  return impl;
}

unsigned int CCA_Font::Impl::GlyphIndex(unsigned int code) {
  // One unit is one glyph position: a surrogate alone names no character,
  // even when the font maps one.
  if (code > 0xFFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  std::lock_guard<std::mutex> lock(mutex_);
  return FT_Get_Char_Index(face_.get(), code);
}

int CCA_Font::Impl::Advance(unsigned int glyph) {
  std::lock_guard<std::mutex> lock(mutex_);
  FT_Face face = face_.get();
  if (!IsValidGlyph(face, glyph)) return 0;
  FT_Fixed advance = 0;
  if (FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &advance) != 0) return 0;
  return ToThousandths(advance, face->units_per_EM);
}

int CCA_Font::Impl::Height(unsigned int glyph) {
  std::lock_guard<std::mutex> lock(mutex_);
  FT_Face face = face_.get();
  if (!IsValidGlyph(face, glyph)) return 0;
  const FT_Int32 flags = FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_TRANSFORM;
  if (FT_Load_Glyph(face, glyph, flags) != 0) return 0;
  FT_GlyphSlot slot = face->glyph;
  // A blank glyph such as a space has no outline points and so has height 0.
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_points == 0) return 0;
  FT_BBox box;
  FT_Outline_Get_CBox(&slot->outline, &box);
  // Height is the top above the baseline, not the full extent: an outline from -200 to 700 at 1000
  // units per em gives 700. The control box includes off-curve points, so it can reach above the
  // drawn curve.
  return ToThousandths(box.yMax, face->units_per_EM);
}
