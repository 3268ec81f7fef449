/*
 * Keeps one cairo font face per font source and one image surface per distinct picture, so
 * repeated use shares a single object. Both lookups return borrowed pointers, which the maps own.
 * A failure returns null and is not stored, so the next call tries again.
 */
#include "device/vector_resources.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "device/cairo_source.h"
#include "font/ca_font_internal.h"

namespace {

// Cairo tells user data apart by the key's address, so its contents do not matter.
const cairo_user_data_key_t kPrivateFaceKey = {};

void ReleaseFace(void* face) { CA_ReleasePrivateFace(static_cast<FT_Face>(face)); }

// Two independent 64-bit hashes of the picture: equal pairs are equal
// pictures for every purpose here.
std::pair<uint64_t, uint64_t> PictureKey(const CCA_Dib& bitmap) {
  uint64_t fnv = 1469598103934665603ull;
  uint64_t mix = 0x9E3779B97F4A7C15ull;
  auto add = [&](const unsigned char* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
      fnv = (fnv ^ data[i]) * 1099511628211ull;
      mix = (mix ^ data[i]) * 0xFF51AFD7ED558CCDull;
      // Multiplying carries bits only upward; the shift brings high bits back down.
      mix ^= mix >> 29;
    }
  };
  // The shape is hashed as well, so a 2 by 8 and a 4 by 4 picture with the same bytes get
  // different keys.
  const int head[] = {bitmap.GetWidth(), bitmap.GetHeight(), int(bitmap.GetFormat()),
                      bitmap.GetPaletteSize()};
  add(reinterpret_cast<const unsigned char*>(head), sizeof head);
  const std::size_t rowBytes = std::size_t(bitmap.GetWidth()) * bitmap.GetBPP() / 8;
  for (int y = 0; y < bitmap.GetHeight(); ++y) add(bitmap.GetScanline(y), rowBytes);
  for (int i = 0; i < bitmap.GetPaletteSize(); ++i) {
    const uint32_t entry = bitmap.GetPaletteEntry(i);
    add(reinterpret_cast<const unsigned char*>(&entry), sizeof entry);
  }
  return {fnv, mix};
}

}  // namespace

cairo_font_face_t* CA_VectorResources::FontFace(CCA_Font* font) {
  const std::string key = CA_GetFontSourceKey(font).c_str();
  if (key.empty()) return nullptr;
  auto found = fonts_.find(key);
  if (found != fonts_.end()) return found->second.get();
  FT_Face face = CA_OpenPrivateFace(font);
  if (!face) return nullptr;
  // Cairo does not take ownership of the FreeType face here, so until the user data is attached
  // each failure path must release it.
  CA_CairoFontFacePtr cairoFace(cairo_ft_font_face_create_for_ft_face(face, 0));
  if (cairo_font_face_status(cairoFace.get()) != CAIRO_STATUS_SUCCESS) {
    CA_ReleasePrivateFace(face);
    return nullptr;
  }
  // cairo may keep the face in its caches past this object: it releases the
  // FreeType face when it lets go.
  if (cairo_font_face_set_user_data(cairoFace.get(), &kPrivateFaceKey, face, ReleaseFace) !=
      CAIRO_STATUS_SUCCESS) {
    // The cairo face goes first because it refers to the FreeType face.
    cairoFace.reset();
    CA_ReleasePrivateFace(face);
    return nullptr;
  }
  // Taken before the move, which leaves cairoFace empty.
  cairo_font_face_t* result = cairoFace.get();
  fonts_[key] = std::move(cairoFace);
  return result;
}

cairo_surface_t* CA_VectorResources::Image(const CCA_Dib& bitmap) {
  const std::pair<uint64_t, uint64_t> key = PictureKey(bitmap);
  auto found = images_.find(key);
  if (found != images_.end()) return found->second.get();
  CA_CairoSurfacePtr surface =
      CA_NewCairoImageOf(bitmap, CCA_Rect(0, 0, bitmap.GetWidth(), bitmap.GetHeight()));
  if (!surface) return nullptr;
  if (const std::vector<unsigned char>* jpeg = bitmap.GetJpegSource()) {
    // The file keeps the JPEG as it came, not the pixels decoded from it.
    unsigned char* copy = static_cast<unsigned char*>(std::malloc(jpeg->size()));
    // If this copy cannot be had, the picture is still usable from its pixels.
    if (copy) {
      std::memcpy(copy, jpeg->data(), jpeg->size());
      // On success cairo owns the copy and frees it with the surface; on failure it remains ours
      // to free.
      if (cairo_surface_set_mime_data(surface.get(), CAIRO_MIME_TYPE_JPEG, copy,
                                      jpeg->size(), std::free, copy) != CAIRO_STATUS_SUCCESS) {
        std::free(copy);
      }
    }
  }
  cairo_surface_t* result = surface.get();
  images_[key] = std::move(surface);
  return result;
}
