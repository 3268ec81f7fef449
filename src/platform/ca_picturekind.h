#ifndef VARNEL_PLATFORM_CA_PICTUREKIND_H_
#define VARNEL_PLATFORM_CA_PICTUREKIND_H_

#include <cstddef>

#include "ca_export.h"

// What seal picture bytes are, told from the bytes alone: the labels stored
// beside pictures in seal files are unreliable ("bmp" on GIF bytes, "PNG"
// and "png"). The raster kinds are those the platform's decoder recognises;
// kOfd is an OFD package (a zip holding OFD.xml). Implemented by the
// reference seal plug-in's library.
enum class CA_PictureKind { kUnknown, kPng, kGif, kBmp, kJpeg, kTiff, kJbig2, kOfd };

CA_EXPORT CA_PictureKind CA_SniffPictureKind(const unsigned char* data, std::size_t size);

// "PNG", "GIF", "BMP", "JPEG", "TIFF", "JBIG2", "OFD" or "unknown".
CA_EXPORT const char* CA_PictureKindName(CA_PictureKind kind);

#endif  // VARNEL_PLATFORM_CA_PICTUREKIND_H_
