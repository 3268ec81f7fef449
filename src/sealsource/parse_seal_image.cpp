/*
 * Turns seal picture bytes into a bitmap, telling their kind from the content. Raster data goes to
 * the image loader, an OFD package to RenderOfdSeal, and other data gives null with a line on
 * stdout. Width, height and dpi affect only the OFD path.
 */
#include "varnel/varnel.h"

#include <cstdio>

#include "varnel/owners.h"
#include "platform/cofd_package.h"
#include "sealsource/render_ofd_seal.h"

namespace varnel {

namespace {

enum class SealKind { kUnknown, kRaster, kOfd };

// The raster test comes first: data that passes both is a picture.
SealKind Classify(unsigned char* data, unsigned int length, bool& made) {
  ReaderPtr reader(ICA_StreamReader::CreateMemoryStreamReader(data, length, 0));
  made = reader != nullptr;
  if (!reader) return SealKind::kUnknown;
  if (CA_GetImageFormat(reader.get()) != 0) return SealKind::kRaster;
  // The format test may have moved the position, and the package test has to start at the first
  // byte.
  reader->SetPosition(0);
  if (COFD_Package::CheckFileType(reader.get()) == 1) return SealKind::kOfd;
  return SealKind::kUnknown;
}

}  // namespace

CCA_Dib* ParseSealImage(unsigned char* data, unsigned int length, int width, int height, int dpi,
                        bool& isOfd) {
  if (!data || length == 0) return nullptr;
  bool made = false;
  SealKind kind = Classify(data, length, made);
  if (!made) return nullptr;
  if (kind == SealKind::kUnknown) {
    std::fputs("Found unknown seal image type\n", stdout);
    std::fflush(stdout);
    return nullptr;
  }
  if (kind == SealKind::kOfd) {
    CCA_Dib* result = RenderOfdSeal(data, length, width, height, dpi);
    // Set even when rendering gave null: isOfd tells the kind of the data, not success.
    isOfd = true;
    return result;
  }
  ReaderPtr reader(ICA_StreamReader::CreateMemoryStreamReader(data, length, 0));
  if (!reader) return nullptr;
  CCA_Dib* result = CA_LoadBitmapFromStream(reader.get(), 0, nullptr, nullptr, nullptr);
  reader.reset();
  isOfd = false;
  return result;
}

}  // namespace varnel
