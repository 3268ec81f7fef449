#ifndef VARNEL_PLATFORM_FONT_CA_FONT_INTERNAL_H_
#define VARNEL_PLATFORM_FONT_CA_FONT_INTERNAL_H_

// What the other platform libraries (device, renderer) need from the font
// library beyond the contract. Not for the library in src/.

#include <cstddef>

#include "platform/ca_export.h"
#include "platform/cca_font.h"

// Same type as FreeType's own handle; declared here so that including this
// header does not pull FreeType's headers into every user.
struct FT_FaceRec_;
typedef struct FT_FaceRec_* FT_Face;

// The FreeType face of a loaded font, or null (null font, nothing loaded).
// Owned by the font: valid while it lives, never to be released by the
// caller. Each font has its own face and FreeType library, so different fonts
// may be used on different threads; one font, with its face, is used by one
// thread at a time.
CA_EXPORT FT_Face CA_GetFTFace(CCA_Font* font);

// The face behind a face handle that CCA_Font::GetFontFace() handed out, or
// null for a null handle.
CA_EXPORT FT_Face CA_GetFTFaceFromHandle(CA_FontFace face);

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
