#ifndef VARNEL_PLATFORM_FONT_CCA_FONT_IMPL_H_
#define VARNEL_PLATFORM_FONT_CCA_FONT_IMPL_H_

#include <memory>
#include <mutex>

#include "font/ca_freetype.h"
#include "font/font_bytes.h"
#include "platform/ca_object.h"
#include "platform/cca_font.h"
#include "platform/cca_string.h"

// The face record of a loaded font; also the CA_FontFace handle that
// CCA_Font::GetFontFace() hands out. Each record owns its FreeType library
// and face, so records never share FreeType state; the mutex serialises the
// metric queries, which reuse the face's glyph slot.
// Hidden although nested in an exported class: nobody outside this library
// reaches into it.
struct __attribute__((visibility("hidden"))) CCA_Font::Impl : public CCA_Object {
 public:
  // Null when FreeType cannot open the face.
  static std::unique_ptr<Impl> OpenFile(const char* path, long index);
  static std::unique_ptr<Impl> OpenMemory(std::shared_ptr<const FontBytes> bytes, long index);

  // Metrics in thousandths of the em: the font's own values at 1000 units
  // per em, rounded half up otherwise.
  unsigned int GlyphIndex(unsigned int code);
  int Advance(unsigned int glyph);
  int Height(unsigned int glyph);

  FT_Face face() const { return face_.get(); }
  const CCA_String& family() const { return family_; }
  // The name under which the face was found (a registered or substituted
  // family), in place of the face's own name.
  void set_family(const CCA_String& family) { family_ = family; }

 private:
  Impl() = default;
  static std::unique_ptr<Impl> Finish(std::unique_ptr<Impl> impl, CA_FTFacePtr face);

  // Destroyed bottom-up: the face before its library, both before the
  // bytes that a memory face reads.
  std::shared_ptr<const FontBytes> bytes_;
  CA_FTLibraryPtr library_;
  CA_FTFacePtr face_;
  CCA_String family_;
  std::mutex mutex_;
};

#endif  // VARNEL_PLATFORM_FONT_CCA_FONT_IMPL_H_
