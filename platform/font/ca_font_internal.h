#ifndef VARNEL_PLATFORM_FONT_CA_FONT_INTERNAL_H_
#define VARNEL_PLATFORM_FONT_CA_FONT_INTERNAL_H_

// What the other platform libraries (device, renderer, OFD model) need from
// the font library beyond the contract. Not for the library in src/.
//
// Threads: a CCA_Font may be shared by any number of threads once loaded.
// Its metric calls, GlyphIndexFromCharCode and the glyph outlines are
// remembered per font and read under a shared lock; what is not yet
// remembered is loaded under the lock of the face, so drawing the same font
// from several threads is safe and mostly runs side by side. Only loading a
// font (LoadFont, LoadFontFile, LoadFontMemory) and deleting it need the
// font to be used by no other thread at that moment.

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/ca_export.h"
#include "platform/ca_glyphoutline.h"
#include "platform/cca_font.h"

// Same type as FreeType's own handle; declared here so that including this
// header does not pull FreeType's headers into every user.
struct FT_FaceRec_;
typedef struct FT_FaceRec_* FT_Face;

// The FreeType face of a loaded font, or null (null font, nothing loaded).
// Owned by the font: valid while it lives, never to be released by the
// caller. Only for reading what is fixed once the face is open (names, style
// flags, glyph count): calls that load glyphs would race with the font's own
// users. Draw through CA_GetGlyphOutline.
CA_EXPORT FT_Face CA_GetFTFace(CCA_Font* font);

// The face behind a face handle that CCA_Font::GetFontFace() handed out, or
// null for a null handle. Same rule as CA_GetFTFace.
CA_EXPORT FT_Face CA_GetFTFaceFromHandle(CA_FontFace face);

// The face's ascent above the baseline and descent below it (positive
// downwards), in thousandths of the em, from its horizontal header; false,
// both unchanged, when nothing is loaded or the face gives none.
CA_EXPORT bool CA_GetFontAscentDescent(CCA_Font* font, int* ascent, int* descent);

// A FreeType face of its own over the font's file or bytes, for a library
// that calls FreeType on it unlocked (cairo's PDF and SVG output): nothing
// else shares it. Its memory is not the platform's: such a library may hold
// it past any object of ours. Null when the font has no face. Released by
// CA_ReleasePrivateFace, from any thread.
CA_EXPORT FT_Face CA_OpenPrivateFace(CCA_Font* font);
CA_EXPORT void CA_ReleasePrivateFace(FT_Face face);
// Names the face a font draws with: equal for fonts over one face (the
// styled variants of one file, the same file opened twice), whatever style
// each synthesises. Empty for no face.
CA_EXPORT CCA_String CA_GetFontSourceKey(CCA_Font* font);
// The character (a UTF-16 unit) the face's own character map gives
// `glyph`, the lowest where several map to it; 0 when none does. The map is
// turned round once per face, on first use. Safe from any thread.
CA_EXPORT unsigned int CA_GetUnicodeOfGlyph(CCA_Font* font, unsigned int glyph);

// The style synthesised over the face.
CA_EXPORT void CA_GetFontSynthesis(CCA_Font* font, bool* embolden, bool* slant);

// A font made from a font file in memory (e.g. embedded in an OFD package).
// The bytes are copied; the caller keeps its buffer. `index` picks the face
// of a collection. Null when FreeType cannot open the data, or for null or
// empty data. The caller owns the result and deletes it.
CA_EXPORT CCA_Font* CA_CreateFontFromMemory(const unsigned char* data, std::size_t size,
                                            long index = 0);

// Same for a font file on disk; the file must stay in place while the font
// lives.
CA_EXPORT CCA_Font* CA_CreateFontFromFile(const char* path, long index = 0);

#endif  // VARNEL_PLATFORM_FONT_CA_FONT_INTERNAL_H_
