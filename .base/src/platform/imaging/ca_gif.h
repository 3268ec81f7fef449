#ifndef VARNEL_PLATFORM_IMAGING_CA_GIF_H_
#define VARNEL_PLATFORM_IMAGING_CA_GIF_H_

// The one place that includes giflib. Its calls report errors by status
// (GIF_ERROR), so the decoder turns every such status into a null bitmap.
#include <gif_lib.h>

#include <memory>

namespace ca_gif {

struct FileCloser {
  void operator()(GifFileType* file) const {
    int error = 0;
    DGifCloseFile(file, &error);
  }
};
using FilePtr = std::unique_ptr<GifFileType, FileCloser>;

}  // namespace ca_gif

#endif  // VARNEL_PLATFORM_IMAGING_CA_GIF_H_
