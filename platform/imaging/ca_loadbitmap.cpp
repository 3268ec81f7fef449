/*
 * Tells raster formats apart by their leading bytes and passes the whole content to the matching
 * decoder. CA_GetImageFormat reads just a short head from the stream, while
 * CA_LoadBitmapFromStream needs all the content in memory and sniffs it only when the caller names
 * no format. The caller owns the bitmap returned.
 */
#include "platform/cca_dib.h"

#include <cstring>

#include "image_decoders.h"
#include "platform/ica_streamreader.h"

namespace image_decoders {

// Each test checks the size before it reads, so short or empty input falls through to
// CA_IMAGE_UNKNOWN.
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
    // Little-endian, assembled byte by byte so that host order and alignment do not matter: 28 00
    // 00 00 gives 40.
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
  // The BMP test reaches furthest, up to byte 17, so 18 bytes are enough for every signature.
  unsigned char head[18];
  std::size_t got = reader->ReadBlock(head, sizeof(head));
  return image_decoders::SniffFormat(head, got);
}

CCA_Dib* CA_LoadBitmapFromStream(ICA_StreamReader* reader, int format, const CCA_Size*,
                                 const CCA_Rect*, int* detectedFormat) {
  if (!reader) return nullptr;
  const unsigned char* data = reader->GetContent();
  std::size_t size = reader->GetSize();
  if (!data || size == 0) return nullptr;
  // A format named by the caller goes straight to its decoder, whatever the bytes say.
  if (format == CA_IMAGE_UNKNOWN) format = image_decoders::SniffFormat(data, size);
  image_decoders::DibPtr dib;
  switch (format) {
    case CA_IMAGE_PNG:
      dib = image_decoders::DecodePng(data, size);
      break;
    case CA_IMAGE_JPEG:
      dib = image_decoders::DecodeJpeg(data, size);
      break;
    case CA_IMAGE_GIF:
      dib = image_decoders::DecodeGif(data, size);
      break;
    case CA_IMAGE_BMP:
      dib = image_decoders::DecodeBmp(data, size);
      break;
    case CA_IMAGE_TIFF:
      dib = image_decoders::DecodeTiff(data, size);
      break;
    case CA_IMAGE_JBIG2:
      dib = image_decoders::DecodeJbig2(data, size);
      break;
    default:
      return nullptr;
  }
  // Written only on success; after a failure the caller's variable keeps its old value.
  if (dib && detectedFormat) *detectedFormat = format;
  return dib.release();
}
