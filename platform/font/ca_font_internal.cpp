/*
 * Gives the other platform libraries what a CCA_Font keeps behind its Impl: the FreeType face,
 * glyph outlines, vertical metrics, synthesised style, a key for its source and the character of a
 * glyph. An absent font or record gives null, 0, false or an empty string. The key and the reverse
 * character map belong to the CA_FontFaceCore and are built once each, so styled variants of one
 * face share them. A private face has its own FreeType library and must go back through
 * CA_ReleasePrivateFace, which also frees what stands behind it.
 */
#include "font/ca_font_internal.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "base/ca_implaccess.h"
#include "font/cca_font_impl.h"

FT_Face CA_GetFTFace(CCA_Font* font) {
  return font && CA_ImplAccess::Of(font) ? CA_ImplAccess::Of(font)->face() : nullptr;
}

FT_Face CA_GetFTFaceFromHandle(CA_FontFace face) {
  return face ? static_cast<CCA_Font::Impl*>(face)->face() : nullptr;
}

bool CA_GetGlyphOutline(CCA_Font* font, unsigned int glyph, CA_FontOutline* out) {
  if (!out) return false;
  std::shared_ptr<const CA_FontOutline> outline = CA_FindGlyphOutline(font, glyph);
  // On failure *out keeps what it held before.
  if (!outline) return false;
  *out = *outline;
  return true;
}

// The outline is shared with the font's memo and so read-only; a caller that keeps the pointer may
// outlive the font.
std::shared_ptr<const CA_FontOutline> CA_FindGlyphOutline(CCA_Font* font, unsigned int glyph) {
  if (!font || !CA_ImplAccess::Of(font)) return nullptr;
  return CA_ImplAccess::Of(font)->Outline(glyph);
}

int CA_GetFontUnitsPerEm(CCA_Font* font) {
  return font && CA_ImplAccess::Of(font) ? CA_ImplAccess::Of(font)->UnitsPerEm() : 0;
}

CCA_Font* CA_CreateFontFromMemory(const unsigned char* data, std::size_t size, long index) {
  if (!data || size == 0) return nullptr;
  // Owned until loaded: LoadFontMemory may throw std::bad_alloc.
  std::unique_ptr<CCA_Font> font(new (std::nothrow) CCA_Font());
  // A failed allocation skips the load, and release() then returns null too.
  if (font && !font->LoadFontMemory(data, size, index)) return nullptr;
  return font.release();
}

CCA_Font* CA_CreateFontFromFile(const char* path, long index) {
  if (!path || !*path) return nullptr;
  // Owned until loaded: LoadFontFile may throw std::bad_alloc.
  std::unique_ptr<CCA_Font> font(new (std::nothrow) CCA_Font());
  if (font && !font->LoadFontFile(path, index)) return nullptr;
  return font.release();
}

bool CA_GetFontAscentDescent(CCA_Font* font, int* ascent, int* descent) {
  FT_Face face = CA_GetFTFace(font);
  if (!face || !ascent || !descent || face->units_per_EM == 0) return false;
  if (face->ascender == 0 && face->descender == 0) return false;
  // With 2048 units per em, an ascender of 1638 gives 800 and a descender of -410 gives 200;
  // FreeType counts descenders negative, hence the changed sign.
  const double scale = 1000.0 / face->units_per_EM;
  *ascent = static_cast<int>(std::lround(face->ascender * scale));
  *descent = static_cast<int>(std::lround(-face->descender * scale));
  return true;
}

namespace {

// What a private face keeps alive: its library (one per face, so faces
// released on different threads share nothing) and the bytes it reads.
struct PrivateFace {
  FT_Library library = nullptr;
  unsigned char* bytes = nullptr;  // malloc'd copy for a memory face
};

}  // namespace

FT_Face CA_OpenPrivateFace(CCA_Font* font) {
  CCA_Font::Impl* impl = font ? CA_ImplAccess::Of(font) : nullptr;
  if (!impl || !impl->face()) return nullptr;
  const CA_FontFaceCore& core = impl->core();
  std::unique_ptr<PrivateFace> holder(new (std::nothrow) PrivateFace);
  if (!holder || FT_Init_FreeType(&holder->library) != 0) return nullptr;
  FT_Face face = nullptr;
  // The low 16 bits are the face's place in its collection; FreeType keeps a named instance in the
  // bits above.
  const long index = impl->face()->face_index & 0xFFFF;
  // Stays nonzero when no open is tried (malloc failed, or there are neither bytes nor a path), so
  // the cleanup below covers those cases too.
  FT_Error error = 1;
  if (core.bytes) {
    holder->bytes = static_cast<unsigned char*>(std::malloc(core.bytes->size()));
    if (holder->bytes) {
      std::memcpy(holder->bytes, core.bytes->data(), core.bytes->size());
      error = FT_New_Memory_Face(holder->library, holder->bytes,
                                 static_cast<FT_Long>(core.bytes->size()), index, &face);
    }
  } else if (!core.path.empty()) {
    error = FT_New_Face(holder->library, core.path.c_str(), index, &face);
  }
  if (error != 0 || !face) {
    FT_Done_FreeType(holder->library);
    std::free(holder->bytes);
    return nullptr;
  }
  // The face carries its holder, so releasing it needs nothing but the face.
  face->generic.data = holder.release();
  // A finalizer would run inside FT_Done_Face, while the library is still in use.
  face->generic.finalizer = nullptr;
  return face;
}

void CA_ReleasePrivateFace(FT_Face face) {
  if (!face) return;
  // Read before FT_Done_Face, which frees the face record. Then the library goes, and last the
  // bytes the face was reading. The cast is unchecked: pass only faces from CA_OpenPrivateFace.
  std::unique_ptr<PrivateFace> holder(static_cast<PrivateFace*>(face->generic.data));
  FT_Done_Face(face);
  if (holder) {
    FT_Done_FreeType(holder->library);
    std::free(holder->bytes);
  }
}

CCA_String CA_GetFontSourceKey(CCA_Font* font) {
  CCA_Font::Impl* impl = font ? CA_ImplAccess::Of(font) : nullptr;
  if (!impl || !impl->face()) return CCA_String();
  CA_FontFaceCore& core = impl->core();
  std::call_once(core.keyOnce, [&core] {
    if (core.bytes) {
      // FNV-1a over the bytes, with their length: the same file embedded
      // twice draws alike.
      uint64_t hash = 1469598103934665603ull;
      const unsigned char* data = core.bytes->data();
      for (std::size_t i = 0; i < core.bytes->size(); ++i) {
        hash = (hash ^ data[i]) * 1099511628211ull;
      }
      core.key = "m:" + std::to_string(core.bytes->size()) + ":" + std::to_string(hash);
    } else {
      core.key = "f:" + core.path;
    }
  });
  // A face at index 1 of /a/b.ttc gives "f:/a/b.ttc#1". The same file loaded from memory gets an
  // "m:" key instead, so the two count as different sources.
  std::string key = core.key + "#" + std::to_string(impl->face()->face_index & 0xFFFF);
  return CCA_String(key.c_str());
}

void CA_GetFontSynthesis(CCA_Font* font, bool* embolden, bool* slant) {
  CCA_Font::Impl* impl = font ? CA_ImplAccess::Of(font) : nullptr;
  if (embolden) *embolden = impl && impl->style().embolden;
  if (slant) *slant = impl && impl->style().slant;
}

unsigned int CA_GetUnicodeOfGlyph(CCA_Font* font, unsigned int glyph) {
  CCA_Font::Impl* impl = font ? CA_ImplAccess::Of(font) : nullptr;
  if (!impl || !impl->face() || glyph == 0) return 0;
  CA_FontFaceCore& core = impl->core();
  // The walk uses the face and so needs its lock; afterwards charOf is only read, and the lookup
  // below takes none. Without a Unicode map it stays empty and every glyph answers 0.
  std::call_once(core.charOfOnce, [&core] {
    std::lock_guard<std::mutex> lock(core.mutex);
    FT_Face face = core.face.get();
    // Only a Unicode map names characters.
    if (!face->charmap || face->charmap->encoding != FT_ENCODING_UNICODE) return;
    FT_UInt index = 0;
    // Codes come in ascending order, so the walk can stop at the first one past 0xFFFF.
    for (FT_ULong code = FT_Get_First_Char(face, &index); index != 0 && code <= 0xFFFF;
         code = FT_Get_Next_Char(face, code, &index)) {
      if (code >= 0xD800 && code <= 0xDFFF) continue;
      // emplace keeps the first entry: if 0x20 and 0xA0 both map to glyph 3, glyph 3 answers 0x20.
      core.charOf.emplace(index, static_cast<unsigned int>(code));
    }
  });
  auto found = core.charOf.find(glyph);
  return found == core.charOf.end() ? 0 : found->second;
}
