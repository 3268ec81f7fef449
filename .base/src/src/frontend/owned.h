#ifndef VARNEL_FRONTEND_OWNED_H_
#define VARNEL_FRONTEND_OWNED_H_

#include <memory>

#include "platform/cca_dib.h"
#include "platform/ica_device.h"
#include "platform/ica_streamreader.h"

namespace varnel {

// Owners for the platform objects that the library creates and releases
// within one call. Bitmaps and devices go through their virtual destructors
// (and so the platform's deallocation); readers through Release().
struct ReaderRelease {
  void operator()(ICA_StreamReader* reader) const {
    if (reader) reader->Release();
  }
};

using DibPtr = std::unique_ptr<CCA_Dib>;
using DevicePtr = std::unique_ptr<ICA_Device>;
using ReaderPtr = std::unique_ptr<ICA_StreamReader, ReaderRelease>;

}  // namespace varnel

#endif  // VARNEL_FRONTEND_OWNED_H_
