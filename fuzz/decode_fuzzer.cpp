// Raster decoding of arbitrary bytes: null or a bitmap, never a crash.
#include <cstddef>
#include <cstdint>

#include "platform/cca_dib.h"
#include "platform/ica_streamreader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ICA_StreamReader* reader = ICA_StreamReader::CreateMemoryStreamReader(data, size, 0);
  if (!reader) return 0;
  const int format = CA_GetImageFormat(reader);
  delete CA_LoadBitmapFromStream(reader, 0, nullptr, nullptr, nullptr);
  // JBIG2 embedded streams have no signature: what sniffs as nothing is
  // also tried as one, as a declared OFD picture would be.
  if (format == CA_IMAGE_UNKNOWN) {
    delete CA_LoadBitmapFromStream(reader, CA_IMAGE_JBIG2, nullptr, nullptr, nullptr);
  }
  reader->Release();
  return 0;
}
