#ifndef VARNEL_PLATFORM_FONT_CCA_FONT_IMPL_H_
#define VARNEL_PLATFORM_FONT_CCA_FONT_IMPL_H_

#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>

#include "font/ca_font_internal.h"
#include "font/ca_freetype.h"
#include "font/font_bytes.h"
#include "platform/ca_object.h"
#include "platform/cca_font.h"
#include "platform/cca_string.h"

// One opened font file: its FreeType library and face, and the bytes a
// memory face reads. Every FreeType call on the face goes through `mutex`:
// loading a glyph reuses the face's one glyph slot. Shared by the records of
// one file's variants (regular, synthesised bold or slant, glyph-indexed).
struct __attribute__((visibility("hidden"))) CA_FontFaceCore : public CCA_Object {
  ~CA_FontFaceCore() {
    // Bottom-up: the face before its library, both before the bytes.
    face.reset();
    library.reset();
  }
  std::shared_ptr<const FontBytes> bytes;
  std::string path;  // of a face opened from a file
  // Of the bytes, made once when first asked (CA_GetFontSourceKey).
  std::once_flag keyOnce;
  std::string key;
  // Glyph to character, turned round from the face's map on first use.
  std::once_flag charOfOnce;
  std::unordered_map<unsigned int, unsigned int> charOf;
  CA_FTLibraryPtr library;
  CA_FTFacePtr face;
  std::mutex mutex;
};

// How a record draws beyond what its face holds.
struct CA_FontStyle {
  // Outline widened by a twenty-fourth of the em: bold asked of a face with
  // no bold design.
  bool embolden = false;
  // Outline slanted as an oblique: italic asked of an upright face.
  bool slant = false;
  // Character codes are glyph indices of the face (text drawn through
  // glyph indices, as embedded subsets without a usable map are).
  bool glyphIndexed = false;
};

// What drawing asks of a record again and again, remembered so that threads
// sharing a font mostly read here, side by side, instead of queueing on the
// face's lock. Bounded: past kMaxBytes answers are computed every time.
struct __attribute__((visibility("hidden"))) CA_GlyphMemo {
  static constexpr std::size_t kMaxBytes = std::size_t(8) << 20;
  std::shared_mutex mutex;
  std::unordered_map<unsigned int, unsigned int> indexOf;  // code -> glyph
  std::unordered_map<unsigned int, int> advanceOf;         // glyph -> advance
  // glyph -> outline; null: nothing to draw
  std::unordered_map<unsigned int, std::shared_ptr<const CA_FontOutline>> outlineOf;
  std::size_t bytes = 0;
};

// The face record of a loaded font; also the CA_FontFace handle that
// CCA_Font::GetFontFace() hands out. Every operation is safe from any
// thread: they read the memo or lock the core.
// Hidden although nested in an exported class: nobody outside this library
// reaches into it.
struct __attribute__((visibility("hidden"))) CCA_Font::Impl : public CCA_Object {
 public:
  // Null when FreeType cannot open the face.
  static std::unique_ptr<Impl> OpenFile(const char* path, long index);
  static std::unique_ptr<Impl> OpenMemory(std::shared_ptr<const FontBytes> bytes, long index);
  // Another record over the same face, drawn with `style`.
  std::unique_ptr<Impl> Variant(const CA_FontStyle& style) const;

  // Metrics in thousandths of the em: the font's own values at 1000 units
  // per em, rounded half up otherwise. A synthesised style changes the
  // outline only, never the metrics.
  unsigned int GlyphIndex(unsigned int code);
  int Advance(unsigned int glyph);
  int Height(unsigned int glyph);
  // Null when there is nothing to draw.
  std::shared_ptr<const CA_FontOutline> Outline(unsigned int glyph);
  int UnitsPerEm() const;

  // Whether the face itself is a bold (weight 600 or more) or italic design.
  bool IsBoldFace();
  bool IsItalicFace();

  FT_Face face() const { return core_->face.get(); }
  CA_FontFaceCore& core() const { return *core_; }
  const CA_FontStyle& style() const { return style_; }
  const CCA_String& family() const { return family_; }
  // The name under which the face was found (a registered or substituted
  // family), in place of the face's own name.
  void set_family(const CCA_String& family) { family_ = family; }

 private:
  Impl() = default;
  static std::unique_ptr<Impl> Finish(std::unique_ptr<Impl> impl, CA_FTFacePtr face);
  // `keep` is cleared when FreeType failed (out of memory, a broken
  // glyph): that answer is not the face's and must be asked again.
  unsigned int LoadGlyphIndex(unsigned int code, bool& keep);
  int LoadAdvance(unsigned int glyph, bool& keep);
  std::shared_ptr<const CA_FontOutline> LoadOutline(unsigned int glyph, bool& keep);

  std::shared_ptr<CA_FontFaceCore> core_;
  CA_FontStyle style_;
  CCA_String family_;
  CA_GlyphMemo memo_;
};

#endif  // VARNEL_PLATFORM_FONT_CCA_FONT_IMPL_H_
