/*
 * Recognises a picture's format from its first bytes and hands the data to the matching decoder.
 * Both loading functions go through Decode, which works on the reader's whole content. One
 * DecodeBounds travels along with each call: it brings the pixel limit in and carries the picture
 * size and failure status back out. Ownership of the finished bitmap passes to the caller.
 */
#include "platform/cca_dib.h"

#include <cstring>

#include "image_decoders.h"
#include "platform/ica_streamreader.h"

namespace image_decoders {

bool DecodeBounds::Admit(int64_t width, int64_t height) {
  if (width <= 0 || height <= 0) return false;
  // The size is noted before the pixel limit is tested, so a caller can learn the dimensions of a
  // picture refused as too large.
  if (width <= CA_DIB_MAX_SIDE && height <= CA_DIB_MAX_SIDE) {
    size = CCA_Size(static_cast<int>(width), static_cast<int>(height));
  }
  // FitsLimits comes first, so the product is formed only for sides it has accepted.
  if (FitsLimits(width, height) && width * height <= maxPixels) return true;
  status = CA_DECODE_TOO_LARGE;
  return false;
}

bool DecodeBounds::Allocated(const DibPtr& dib) {
  if (!dib) status = CA_DECODE_OUT_OF_MEMORY;
  return dib != nullptr;
}

// Works on a short prefix as well, because each signature compared here first checks that enough
// bytes are there.
int SniffFormat(const unsigned char* data, std::size_t size) {
  static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (size >= 8 && std::memcmp(data, kPng, 8) == 0) return CA_IMAGE_PNG;
  if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return CA_IMAGE_JPEG;
  if (size >= 6 && (std::memcmp(data, "GIF87a", 6) == 0 || std::memcmp(data, "GIF89a", 6) == 0)) {
    return CA_IMAGE_GIF;
  }
  // Classic and big TIFF, either byte order.
  if (size >= 4 && (std::memcmp(data, "II*\0", 4) == 0 || std::memcmp(data, "MM\0*", 4) == 0 ||
                    std::memcmp(data, "II+\0", 4) == 0 || std::memcmp(data, "MM\0+", 4) == 0)) {
    return CA_IMAGE_TIFF;
  }
  if (IsJbig2File(data, size)) return CA_IMAGE_JBIG2;
  // "BM" alone is too common a start for text; the info header size must
  // also be one of the known ones.
  if (size >= 18 && data[0] == 'B' && data[1] == 'M') {
    uint32_t header = uint32_t(data[14]) | (uint32_t(data[15]) << 8) |
                      (uint32_t(data[16]) << 16) | (uint32_t(data[17]) << 24);
    if (header == 12 || header == 40 || header == 52 || header == 56 || header == 108 ||
        header == 124) {
      return CA_IMAGE_BMP;
    }
  }
  return CA_IMAGE_UNKNOWN;
}

}  // namespace image_decoders

int CA_GetImageFormat(ICA_StreamReader* reader) {
  if (!reader || !reader->SetPosition(0)) return CA_IMAGE_UNKNOWN;
  // The BMP test reads the header size at bytes 14 to 17, so it needs all 18.
  unsigned char head[18];
  std::size_t got = reader->ReadBlock(head, sizeof(head));
  return image_decoders::SniffFormat(head, got);
}

namespace {

image_decoders::DibPtr Decode(ICA_StreamReader* reader, int format,
                              image_decoders::DecodeBounds& bounds, int* detectedFormat) {
  if (!reader) return nullptr;
  const unsigned char* data = reader->GetContent();
  std::size_t size = reader->GetSize();
  if (!data || size == 0) return nullptr;
  // A format named by the caller is taken as given, without a look at the signature.
  if (format == CA_IMAGE_UNKNOWN) format = image_decoders::SniffFormat(data, size);
  image_decoders::DibPtr dib;
  switch (format) {
    case CA_IMAGE_PNG:
      dib = image_decoders::DecodePng(data, size, bounds);
      break;
    case CA_IMAGE_JPEG:
      dib = image_decoders::DecodeJpeg(data, size, bounds);
      break;
    case CA_IMAGE_GIF:
      dib = image_decoders::DecodeGif(data, size, bounds);
      break;
    case CA_IMAGE_BMP:
      dib = image_decoders::DecodeBmp(data, size, bounds);
      break;
    case CA_IMAGE_TIFF:
      dib = image_decoders::DecodeTiff(data, size, bounds);
      break;
    case CA_IMAGE_JBIG2:
      dib = image_decoders::DecodeJbig2(data, size, bounds);
      break;
    default:
      return nullptr;
  }
  if (dib) {
    // Replaces whatever status was noted on the way. When decoding fails, the status stays as it
    // was left and detectedFormat is not written.
    bounds.status = CA_DECODE_OK;
    if (detectedFormat) *detectedFormat = format;
  }
  return dib;
}

}  // namespace

CCA_Dib* CA_LoadBitmapFromStream(ICA_StreamReader* reader, int format, const CCA_Size*,
                                 const CCA_Rect*, int* detectedFormat) {
  image_decoders::DecodeBounds bounds;
  return Decode(reader, format, bounds, detectedFormat).release();
}

CCA_Dib* CA_DecodeBitmap(ICA_StreamReader* reader, int64_t maxPixels, int* status,
                         CCA_Size* size) {
  image_decoders::DecodeBounds bounds;
  // The caller can only lower the built-in limit; zero, negative or larger values leave it as it
  // is.
  if (maxPixels > 0 && maxPixels < bounds.maxPixels) bounds.maxPixels = maxPixels;
  image_decoders::DibPtr dib = Decode(reader, CA_IMAGE_UNKNOWN, bounds, nullptr);
  if (status) *status = bounds.status;
  // Filled in even when no bitmap results, provided a size was noted; otherwise the caller's value
  // stays untouched.
  if (size && bounds.size.width > 0) *size = bounds.size;
  return dib.release();
}
