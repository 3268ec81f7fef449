#include "ca_jpeg.h"

#include <cstring>

namespace ca_jpeg {
namespace {

// Progressive pictures with very many scans cost time out of all proportion
// to their size (each scan passes over the whole picture); real ones have a
// dozen or so.
constexpr long kMaxScans = 100;

void OnError(j_common_ptr info) {
  ErrorManager* error = reinterpret_cast<ErrorManager*>(info->err);
  std::longjmp(error->jump, 1);
}

void OnMessage(j_common_ptr info, int level) {
  if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) OnError(info);
}

void OnProgress(j_common_ptr info) {
  if (info->is_decompressor) {
    j_decompress_ptr decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > kMaxScans) OnError(info);
  }
}

}  // namespace

Decompress::Decompress() {
  std::memset(&info_, 0, sizeof(info_));
  info_.err = jpeg_std_error(&error_.base);
  error_.base.error_exit = OnError;
  error_.base.emit_message = OnMessage;
  // Creation fails only when its allocation fails, by jumping here.
  if (setjmp(error_.jump)) return;
  jpeg_create_decompress(&info_);
  std::memset(&progress_, 0, sizeof(progress_));
  progress_.progress_monitor = OnProgress;
  info_.progress = &progress_;
  ok_ = true;
}

}  // namespace ca_jpeg
