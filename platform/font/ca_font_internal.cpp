#include "font/ca_font_internal.h"

#include <cmath>
#include <memory>
#include <new>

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
  if (!outline) return false;
  *out = *outline;
  return true;
}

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
  const double scale = 1000.0 / face->units_per_EM;
  *ascent = static_cast<int>(std::lround(face->ascender * scale));
  *descent = static_cast<int>(std::lround(-face->descender * scale));
  return true;
}
