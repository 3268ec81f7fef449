/*
 * Loads a face from a family request, a file path or a block of memory and answers glyph queries
 * from it. Each loader builds a complete record first and passes it to Adopt only on success, so a
 * failed load leaves the earlier face in place. Without a record the queries give 0 or an empty
 * string.
 */
#include "platform/cca_font.h"

#include <memory>
#include <utility>

#include "font/cca_font_impl.h"
#include "font/family_name.h"
#include "font/font_bytes.h"
#include "font/font_request.h"
#include "font/font_resolver.h"

CCA_Font::CCA_Font(CCA_FontManager*) {}

CCA_Font::~CCA_Font() { delete impl_; }

CA_FontFace CCA_Font::GetFontFace() { return impl_; }

int CCA_Font::LoadFont(const CCA_WString& family, const CCA_WString& style, int charset,
                       int weight, int italic) {
  FontRequest request;
  request.family = family.ToUTF8();
  if (request.family.IsEmpty()) return 0;
  CCA_String face_name = style.ToUTF8();
  // A style that only repeats the family, such as "simhei" for "SimHei", leaves request.style
  // empty.
  if (!SameFamilyName(face_name.c_str(), request.family.c_str())) request.style = face_name;
  // The threshold is inclusive: 500 asks for regular, 600 and 700 for bold.
  request.bold = weight >= 600;
  request.italic = italic != 0;
  request.prefer_gb = charset == CA_FONT_CHARSET_GB;
  std::unique_ptr<Impl> loaded = ResolveFont(request);
  if (!loaded) return 0;
  Adopt(loaded.release());
  return 1;
}

bool CCA_Font::LoadFontFile(const char* path, long index) {
  std::unique_ptr<Impl> loaded = Impl::OpenFile(path, index);
  if (!loaded) return false;
  Adopt(loaded.release());
  return true;
}

bool CCA_Font::LoadFontMemory(const unsigned char* data, std::size_t size, long index) {
  std::unique_ptr<Impl> loaded = Impl::OpenMemory(FontBytes::Copy(data, size), index);
  if (!loaded) return false;
  Adopt(loaded.release());
  return true;
}

int CCA_Font::GetGlyphWidth(unsigned int glyph) { return impl_ ? impl_->Advance(glyph) : 0; }

int CCA_Font::GetGlyphHeight(unsigned int glyph) { return impl_ ? impl_->Height(glyph) : 0; }

unsigned int CCA_Font::GlyphIndexFromCharCode(unsigned int code) {
  return impl_ ? impl_->GlyphIndex(code) : 0;
}

CCA_String CCA_Font::GetLoadedFamily() const { return impl_ ? impl_->family() : CCA_String(); }

// Takes ownership and deletes the previous record, so a handle got from GetFontFace() before a
// reload must not be used after it.
void CCA_Font::Adopt(Impl* impl) {
  delete impl_;
  impl_ = impl;
}
