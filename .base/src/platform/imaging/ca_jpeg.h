#ifndef VARNEL_PLATFORM_IMAGING_CA_JPEG_H_
#define VARNEL_PLATFORM_IMAGING_CA_JPEG_H_

// The one place that includes libjpeg. Its errors longjmp back to the
// decoder's jump buffer (see JpegDecompress); the functions that call it keep
// only trivially destructible locals between setjmp and the calls.
#include <csetjmp>
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

namespace ca_jpeg {

struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

// A decompressor whose errors jump to `error.jump`, and whose warnings of
// premature end of data count as errors (a truncated picture is refused).
class Decompress {
 public:
  Decompress();
  ~Decompress() {
    if (ok_) jpeg_destroy_decompress(&info_);
  }
  Decompress(const Decompress&) = delete;
  Decompress& operator=(const Decompress&) = delete;

  // False when the decompressor could not even be created.
  bool ok() const { return ok_; }
  jpeg_decompress_struct* info() { return &info_; }
  std::jmp_buf& jump() { return error_.jump; }

 private:
  ErrorManager error_;
  jpeg_progress_mgr progress_;
  jpeg_decompress_struct info_;
  bool ok_ = false;
};

}  // namespace ca_jpeg

#endif  // VARNEL_PLATFORM_IMAGING_CA_JPEG_H_
