/*
 * Forwards each engine query to the face record behind the handle, which does the locking and
 * scaling; a null handle gives 0.
 */
#include "font/context_font_engine.h"

#include "font/cca_font_impl.h"

namespace {

// The cast is unchecked, so the handle must really be a face record.
CCA_Font::Impl* Record(CA_FontFace face) { return static_cast<CCA_Font::Impl*>(face); }

}  // namespace

unsigned int ContextFontEngine::GetGlyphIndex(CA_FontFace face, unsigned int code) {
  return face ? Record(face)->GlyphIndex(code) : 0;
}

int ContextFontEngine::GetGlyphAdvance(CA_FontFace face, unsigned int glyph) {
  return face ? Record(face)->Advance(glyph) : 0;
}

int ContextFontEngine::GetGlyphHeight(CA_FontFace face, unsigned int glyph) {
  return face ? Record(face)->Height(glyph) : 0;
}
