/*
 * Decodes a JPEG held in memory into a 24-bit BGR bitmap with libjpeg. DecodeJpeg owns a JpegState
 * and ReadJpeg fills it one scanline at a time. A libjpeg error jumps back into ReadJpeg, which
 * then reports failure, and the state's destructor frees whatever had been made. CMYK pictures
 * pass through a side row on their way to BGR.
 */
#include <csetjmp>

#include "ca_jpeg.h"
#include "image_decoders.h"

namespace image_decoders {
namespace {

// Lives in DecodeJpeg's frame, so a longjmp into ReadJpeg skips none of its destructors.
struct JpegState {
  ~JpegState() { CA_FreeMemory(cmyk_row); }
  ca_jpeg::Decompress decompress;
  DibPtr dib;
  unsigned char* cmyk_row = nullptr;
};

void CmykRowToBgr(const unsigned char* cmyk, unsigned char* bgr, int width, bool inverted) {
  for (int x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
    unsigned c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
    // Adobe writes CMYK inverted; the others store ink amounts.
    if (!inverted) {
      c = 255 - c;
      m = 255 - m;
      y = 255 - y;
      k = 255 - k;
    }
    // Each channel is its inverted ink times inverted black over 255, with 127 added to round to
    // nearest: y 200 and k 128 give 25727 / 255 = 100.
    bgr[0] = static_cast<unsigned char>((y * k + 127) / 255);
    bgr[1] = static_cast<unsigned char>((m * k + 127) / 255);
    bgr[2] = static_cast<unsigned char>((c * k + 127) / 255);
  }
}

// Only trivially destructible locals: libjpeg may longjmp out of any call.
bool ReadJpeg(JpegState& state, const unsigned char* data, std::size_t size,
              DecodeBounds& bounds) {
  jpeg_decompress_struct* info = state.decompress.info();
  if (setjmp(state.decompress.jump())) return false;
  jpeg_mem_src(info, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(info, TRUE) != JPEG_HEADER_OK) return false;
  if (!bounds.Admit(info->image_width, info->image_height)) return false;
  bool cmyk = info->jpeg_color_space == JCS_CMYK || info->jpeg_color_space == JCS_YCCK;
  // libjpeg turns YCCK into CMYK but not into RGB, so both are read as four channels.
  info->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
  jpeg_start_decompress(info);
  int width = int(info->output_width);
  int height = int(info->output_height);
  // The rows written below must match the bitmap's width and pixel size.
  if (!FitsLimits(width, height) || info->output_components != (cmyk ? 4 : 3)) return false;
  state.dib.reset(CCA_Dib::Create(width, height, CA_DIB_RGB24));
  if (!bounds.Allocated(state.dib)) return false;
  if (cmyk) {
    state.cmyk_row = static_cast<unsigned char*>(CA_AllocMemory(std::size_t(width) * 4));
    if (!state.cmyk_row) return false;
  }
  bool inverted = info->saw_Adobe_marker;
  while (info->output_scanline < info->output_height) {
    unsigned char* row = state.dib->GetScanline(int(info->output_scanline));
    JSAMPROW target = cmyk ? state.cmyk_row : row;
    if (jpeg_read_scanlines(info, &target, 1) != 1) return false;
    if (cmyk) CmykRowToBgr(state.cmyk_row, row, width, inverted);
  }
  jpeg_finish_decompress(info);
  return true;
}

}  // namespace

DibPtr DecodeJpeg(const unsigned char* data, std::size_t size, DecodeBounds& bounds) {
  JpegState state;
  if (!state.decompress.ok() || !ReadJpeg(state, data, size, bounds)) return nullptr;
  return std::move(state.dib);
}

}  // namespace image_decoders
