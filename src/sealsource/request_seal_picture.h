#ifndef VARNEL_SEALSOURCE_REQUEST_SEAL_PICTURE_H_
#define VARNEL_SEALSOURCE_REQUEST_SEAL_PICTURE_H_

#include "platform/cca_binarybuf.h"
#include "platform/cca_string.h"
#include "platform/ica_streamreader.h"

class CRF_OESPlugin;

namespace varnel {

// Asks the seal plug-in for the picture of a seal medium whose raw streams
// are given (either may be null): from the second stream, then the first,
// then both, stopping at the first that succeeds. On success the picture
// bytes are appended to `picture` and the plug-in's type goes to `type`.
// False, outputs unchanged, when there is no stream, no plug-in, or every
// request fails; std::bad_alloc when the picture cannot be kept. The
// plug-in's image-check hook is set to IsRasterPicture.
bool RequestSealPicture(ICA_StreamReader* secondStream, ICA_StreamReader* firstStream,
                        int renderMode, CRF_OESPlugin* plugin, void* pluginData,
                        CCA_BinaryBuf& picture, CCA_String& type, int* out1, int* out2);

// True when the bytes decode as a raster picture; false without a platform
// context. What the library lends the plug-in as its image check.
bool IsRasterPicture(unsigned char* data, int length);

}  // namespace varnel

#endif  // VARNEL_SEALSOURCE_REQUEST_SEAL_PICTURE_H_
