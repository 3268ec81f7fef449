#ifndef VARNEL_PLATFORM_DEVICE_VECTOR_RESOURCES_H_
#define VARNEL_PLATFORM_DEVICE_VECTOR_RESOURCES_H_

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "device/ca_cairo_vector.h"
#include "platform/cca_dib.h"
#include "platform/cca_font.h"

// What a vector file draws with more than once: one cairo font face per
// face and style, one cairo image per picture (by its pixels, as a picture
// drawn again may be a new bitmap of the same pixels), so that the file
// holds each once.
class CA_VectorResources {
 public:
  CA_VectorResources() = default;
  CA_VectorResources(const CA_VectorResources&) = delete;
  CA_VectorResources& operator=(const CA_VectorResources&) = delete;

  // Null when the font has no face cairo can use.
  cairo_font_face_t* FontFace(CCA_Font* font);
  // Null when the bitmap cannot be converted.
  cairo_surface_t* Image(const CCA_Dib& bitmap);

 private:
  std::map<std::string, CA_CairoFontFacePtr> fonts_;
  std::map<std::pair<uint64_t, uint64_t>, CA_CairoSurfacePtr> images_;
};

#endif  // VARNEL_PLATFORM_DEVICE_VECTOR_RESOURCES_H_
