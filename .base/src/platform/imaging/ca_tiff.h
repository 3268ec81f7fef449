#ifndef VARNEL_PLATFORM_IMAGING_CA_TIFF_H_
#define VARNEL_PLATFORM_IMAGING_CA_TIFF_H_

// The one place that includes libtiff. Its calls report errors by status and
// through per-handle message handlers, which the decoder makes silent; every
// failing status becomes a null bitmap.
#include <tiffio.h>

#include <memory>

namespace ca_tiff {

struct Closer {
  void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using TiffPtr = std::unique_ptr<TIFF, Closer>;

struct OptionsFree {
  void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};
using OptionsPtr = std::unique_ptr<TIFFOpenOptions, OptionsFree>;

// Swallows a message and stops libtiff passing it on to the process-wide
// handlers, which print.
int Silent(TIFF* tiff, void* user_data, const char* module, const char* format, va_list args);

// Ends a TIFFRGBAImage that TIFFRGBAImageBegin set up.
class RgbaImage {
 public:
  RgbaImage() = default;
  ~RgbaImage() {
    if (begun_) TIFFRGBAImageEnd(&image_);
  }
  RgbaImage(const RgbaImage&) = delete;
  RgbaImage& operator=(const RgbaImage&) = delete;

  // Stops on the first unreadable strip or tile: a cut picture is refused,
  // not returned half drawn.
  bool Begin(TIFF* tiff) {
    char message[1024];
    begun_ = TIFFRGBAImageBegin(&image_, tiff, 1, message) != 0;
    return begun_;
  }
  TIFFRGBAImage& get() { return image_; }

 private:
  TIFFRGBAImage image_ = {};
  bool begun_ = false;
};

}  // namespace ca_tiff

#endif  // VARNEL_PLATFORM_IMAGING_CA_TIFF_H_
