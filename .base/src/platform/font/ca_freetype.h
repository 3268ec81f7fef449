#ifndef VARNEL_PLATFORM_FONT_CA_FREETYPE_H_
#define VARNEL_PLATFORM_FONT_CA_FREETYPE_H_

// The one place that includes FreeType: owning handles, and opening faces
// with FreeType's errors turned into null.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_MODULE_H
#include FT_OUTLINE_H

#include <cstddef>
#include <memory>

struct CA_FTLibraryDeleter {
  void operator()(FT_Library library) const {
    if (library) FT_Done_Library(library);
  }
};
struct CA_FTFaceDeleter {
  void operator()(FT_Face face) const {
    if (face) FT_Done_Face(face);
  }
};
using CA_FTLibraryPtr = std::unique_ptr<FT_LibraryRec_, CA_FTLibraryDeleter>;
using CA_FTFacePtr = std::unique_ptr<FT_FaceRec_, CA_FTFaceDeleter>;

// A FreeType library whose memory comes from the platform allocation, so
// that leak counting and the allocation-failure hook reach FreeType too.
// Null when it cannot be created.
CA_FTLibraryPtr CA_NewFTLibrary();

// Null when FreeType cannot open the face. The memory variant reads `data`
// in place: it must outlive the face.
CA_FTFacePtr CA_OpenFTFace(FT_Library library, const char* path, long index);
CA_FTFacePtr CA_OpenFTMemoryFace(FT_Library library, const unsigned char* data,
                                 std::size_t size, long index);

#endif  // VARNEL_PLATFORM_FONT_CA_FREETYPE_H_
