#ifndef VARNEL_PLATFORM_IMAGING_CA_PNG_H_
#define VARNEL_PLATFORM_IMAGING_CA_PNG_H_

// The one place that includes libpng. libpng reports errors by longjmp to
// the handle's jump buffer: the functions that call it keep only trivially
// destructible locals between setjmp and the calls, and everything they
// allocate lives in the handle owners below or in their callers.
#include <png.h>

namespace ca_png {

// Errors jump back silently; warnings are dropped.
void OnError(png_structp png, png_const_charp message);
void OnWarning(png_structp png, png_const_charp message);

class ReadHandle {
 public:
  ReadHandle() {
    png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (png_) info_ = png_create_info_struct(png_);
  }
  ~ReadHandle() { png_destroy_read_struct(&png_, info_ ? &info_ : nullptr, nullptr); }
  ReadHandle(const ReadHandle&) = delete;
  ReadHandle& operator=(const ReadHandle&) = delete;

  bool ok() const { return png_ && info_; }
  png_structp png() const { return png_; }
  png_infop info() const { return info_; }

 private:
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
};

}  // namespace ca_png

#endif  // VARNEL_PLATFORM_IMAGING_CA_PNG_H_
