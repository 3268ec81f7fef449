/*
 * Makes a bitmap from the bytes of a seal picture, which may be a raster image or an OFD package.
 * Classify decides by content; packages go to RenderOfdSeal, raster data to CA_DecodeBitmap.
 * Width, height and dpi matter only for packages, as the raster decoder is not given them. isOfd
 * is written only once the kind is known and, for raster data, the decoder has run.
 */
#include "varnel/varnel.h"

#include "varnel/owners.h"
#include "platform/cofd_package.h"
#include "sealsource/render_ofd_seal.h"

namespace varnel {

namespace {

enum class SealKind { kUnknown, kRaster, kOfd };

// The raster test comes first: data that passes both is a picture.
SealKind Classify(unsigned char* data, unsigned int length, bool& made) {
  // With 0 the reader uses the bytes in place and does not own them, so the caller's data must
  // outlive it.
  ReaderPtr reader(ICA_StreamReader::CreateMemoryStreamReader(data, length, 0));
  // Tells a reader that could not be created from data of no known kind, since both return
  // kUnknown.
  made = reader != nullptr;
  if (!reader) return SealKind::kUnknown;
  if (CA_GetImageFormat(reader.get()) != 0) return SealKind::kRaster;
  // The image test may have moved the position, and the package check has to see the data from its
  // first byte.
  reader->SetPosition(0);
  if (COFD_Package::CheckFileType(reader.get()) == 1) return SealKind::kOfd;
  return SealKind::kUnknown;
}

}  // namespace

CCA_Dib* ParseSealImage(unsigned char* data, unsigned int length, int width, int height, int dpi,
                        bool& isOfd) {
  return ParseSealImage(data, length, width, height, dpi, isOfd, nullptr);
}

CCA_Dib* ParseSealImage(unsigned char* data, unsigned int length, int width, int height, int dpi,
                        bool& isOfd, SealImageReport* report) {
  SealImageReport spare;
  SealImageReport& said = report ? *report : spare;
  said.status = SealImageStatus::kNoPicture;
  if (!data || length == 0) return nullptr;
  // Assumed until a later step replaces it, so the returns taken when either reader cannot be
  // created already carry the right status.
  said.status = SealImageStatus::kOutOfMemory;
  bool made = false;
  SealKind kind = Classify(data, length, made);
  if (!made) return nullptr;
  if (kind == SealKind::kUnknown) {
    // Told to the caller through the report, never printed: standard output
    // may be where the caller's picture goes.
    said.status = SealImageStatus::kUnknownKind;
    return nullptr;
  }
  if (kind == SealKind::kOfd) {
    CCA_Dib* result = RenderOfdSeal(data, length, width, height, dpi);
    // Set even when rendering gave null, so the caller can tell an unreadable package from an
    // unreadable raster image.
    isOfd = true;
    said.status = result ? SealImageStatus::kOk : SealImageStatus::kUnreadable;
    return result;
  }
  // A new reader starts at the first byte; the one Classify used was local to it.
  ReaderPtr reader(ICA_StreamReader::CreateMemoryStreamReader(data, length, 0));
  if (!reader) return nullptr;
  // Starts as unreadable, so a decoder that left it unset would not be reported as a success.
  int status = CA_DECODE_UNREADABLE;
  CCA_Dib* result = CA_DecodeBitmap(reader.get(), kMaxSealImagePixels, &status, &said.size);
  reader.reset();
  isOfd = false;
  switch (status) {
    case CA_DECODE_OK: said.status = SealImageStatus::kOk; break;
    case CA_DECODE_TOO_LARGE: said.status = SealImageStatus::kTooLarge; break;
    case CA_DECODE_OUT_OF_MEMORY: said.status = SealImageStatus::kOutOfMemory; break;
    default: said.status = SealImageStatus::kUnreadable; break;
  }
  return result;
}

}  // namespace varnel
