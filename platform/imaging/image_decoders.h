#ifndef VARNEL_PLATFORM_IMAGING_IMAGE_DECODERS_H_
#define VARNEL_PLATFORM_IMAGING_IMAGE_DECODERS_H_

#include <cstddef>
#include <memory>

#include "platform/cca_dib.h"

// One decoder per raster format, each over the whole picture in memory. Each
// returns null for truncated, corrupt or oversized data and checks a
// picture's size against the bitmap limits and its bounds before it
// allocates pixels.
namespace image_decoders {

using DibPtr = std::unique_ptr<CCA_Dib>;

// What one decode may cost, and why it gave no bitmap.
struct DecodeBounds {
  int64_t maxPixels = CA_DIB_MAX_PIXELS;
  int status = CA_DECODE_UNREADABLE;  // CA_DecodeStatus
  CCA_Size size;                      // as the picture declares it, once known

  // Whether a picture of width x height may be decoded; notes its size.
  bool Admit(int64_t width, int64_t height);
  // Whether `dib`, made for an admitted size, was; null means memory ran out.
  bool Allocated(const DibPtr& dib);
};

// CA_ImageFormat of the leading bytes, CA_IMAGE_UNKNOWN when none matches.
int SniffFormat(const unsigned char* data, std::size_t size);

DibPtr DecodePng(const unsigned char* data, std::size_t size, DecodeBounds& bounds);
DibPtr DecodeJpeg(const unsigned char* data, std::size_t size, DecodeBounds& bounds);
DibPtr DecodeGif(const unsigned char* data, std::size_t size, DecodeBounds& bounds);
DibPtr DecodeBmp(const unsigned char* data, std::size_t size, DecodeBounds& bounds);
// First directory only.
DibPtr DecodeTiff(const unsigned char* data, std::size_t size, DecodeBounds& bounds);
// The first page of a JBIG2 file, or of an embedded stream (segments
// without the file header, global segments included, the end-of-page
// segment optional), black on opaque white.
DibPtr DecodeJbig2(const unsigned char* data, std::size_t size, DecodeBounds& bounds);
// Whether the data starts with the JBIG2 file header.
bool IsJbig2File(const unsigned char* data, std::size_t size);

// True when width x height fits the bitmap limits.
inline bool FitsLimits(int64_t width, int64_t height) {
  return width > 0 && height > 0 && width <= CA_DIB_MAX_SIDE && height <= CA_DIB_MAX_SIDE &&
         width * height <= CA_DIB_MAX_PIXELS;
}

}  // namespace image_decoders

#endif  // VARNEL_PLATFORM_IMAGING_IMAGE_DECODERS_H_
