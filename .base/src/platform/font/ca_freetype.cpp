/*
 * Creates FreeType libraries that allocate through the platform, and opens faces from a path or
 * from memory, giving null on failure. A face belongs to the library it was opened with, so it
 * must be released before that library.
 */
#include "font/ca_freetype.h"

#include <climits>

#include "platform/ca_object.h"

namespace {

// FreeType passes signed sizes; the sign is checked before the cast, which would turn a negative
// size into a huge one.
void* Alloc(FT_Memory, long size) {
  return size > 0 ? CA_AllocMemory(static_cast<std::size_t>(size)) : nullptr;
}

void Free(FT_Memory, void* block) { CA_FreeMemory(block); }

void* Realloc(FT_Memory, long, long new_size, void* block) {
  return new_size > 0 ? CA_ReallocMemory(block, static_cast<std::size_t>(new_size)) : nullptr;
}

// Never written: FreeType only reads the function table.
FT_MemoryRec_ g_platform_memory = {nullptr, Alloc, Free, Realloc};

}  // namespace

CA_FTLibraryPtr CA_NewFTLibrary() {
  FT_Library library = nullptr;
  // FT_New_Library takes the memory table but registers no modules, so the font drivers are added
  // separately below.
  if (FT_New_Library(&g_platform_memory, &library) != 0) return nullptr;
  CA_FTLibraryPtr owned(library);
  // No FT_Set_Default_Properties: metrics must not follow FREETYPE_PROPERTIES
  // from the environment.
  FT_Add_Default_Modules(library);
  return owned;
}

CA_FTFacePtr CA_OpenFTFace(FT_Library library, const char* path, long index) {
  if (!library || !path || !*path || index < 0) return nullptr;
  FT_Face face = nullptr;
  if (FT_New_Face(library, path, index, &face) != 0) return nullptr;
  return CA_FTFacePtr(face);
}

CA_FTFacePtr CA_OpenFTMemoryFace(FT_Library library, const unsigned char* data,
                                 std::size_t size, long index) {
  // FreeType takes the size as FT_Long.
  if (!library || !data || size == 0 || size > static_cast<std::size_t>(LONG_MAX) || index < 0) {
    return nullptr;
  }
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(library, data, static_cast<FT_Long>(size), index, &face) != 0) {
    return nullptr;
  }
  return CA_FTFacePtr(face);
}
