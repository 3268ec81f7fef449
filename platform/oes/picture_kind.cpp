/*
 * Tells the kind of a picture from its bytes and gives each kind a printable name. The sniffer
 * wraps the bytes in a memory reader, asks the image library first, and tries the OFD package
 * check only when no known image format is found.
 */
#include "platform/ca_picturekind.h"

#include <memory>

#include "platform/cca_dib.h"
#include "platform/cofd_package.h"
#include "platform/ica_streamreader.h"

namespace {

// Lets unique_ptr give the reader back through Release on each return path instead of deleting it.
struct ReaderRelease {
  void operator()(ICA_StreamReader* reader) const { reader->Release(); }
};

CA_PictureKind FromImageFormat(int format) {
  switch (format) {
    case CA_IMAGE_PNG: return CA_PictureKind::kPng;
    case CA_IMAGE_GIF: return CA_PictureKind::kGif;
    case CA_IMAGE_BMP: return CA_PictureKind::kBmp;
    case CA_IMAGE_JPEG: return CA_PictureKind::kJpeg;
    case CA_IMAGE_TIFF: return CA_PictureKind::kTiff;
    case CA_IMAGE_JBIG2: return CA_PictureKind::kJbig2;
    default: return CA_PictureKind::kUnknown;
  }
}

}  // namespace

CA_PictureKind CA_SniffPictureKind(const unsigned char* data, std::size_t size) {
  if (!data || size == 0) return CA_PictureKind::kUnknown;
  std::unique_ptr<ICA_StreamReader, ReaderRelease> reader(
      ICA_StreamReader::CreateMemoryStreamReader(data, size, 0));
  if (!reader) return CA_PictureKind::kUnknown;
  CA_PictureKind kind = FromImageFormat(CA_GetImageFormat(reader.get()));
  if (kind != CA_PictureKind::kUnknown) return kind;
  // The image check may have moved the reader, so the package check has to start again from the
  // first byte.
  reader->SetPosition(0);
  if (COFD_Package::CheckFileType(reader.get()) == 1) return CA_PictureKind::kOfd;
  return CA_PictureKind::kUnknown;
}

const char* CA_PictureKindName(CA_PictureKind kind) {
  switch (kind) {
    case CA_PictureKind::kPng: return "PNG";
    case CA_PictureKind::kGif: return "GIF";
    case CA_PictureKind::kBmp: return "BMP";
    case CA_PictureKind::kJpeg: return "JPEG";
    case CA_PictureKind::kTiff: return "TIFF";
    case CA_PictureKind::kJbig2: return "JBIG2";
    case CA_PictureKind::kOfd: return "OFD";
    // Listed without a default case, so compilers can warn when a new kind has no name.
    case CA_PictureKind::kUnknown: break;
  }
  return "unknown";
}
