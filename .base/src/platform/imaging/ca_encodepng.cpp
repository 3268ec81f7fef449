/*
 * Encodes a bitmap as PNG: an indexed bitmap keeps its palette, other formats are written as 8-bit
 * RGBA. CA_EncodePng checks the bitmap, then WritePng drives libpng, whose output reaches the
 * buffer in PngWriteState through WriteToBuffer. That state lives in the caller's frame, so its
 * vectors and handle are still destroyed normally after libpng jumps out on an error. `out` is
 * touched only once the whole picture has been encoded.
 */
#include <csetjmp>
#include <vector>

#include "ca_png.h"
#include "dib_pixels.h"
#include "platform/cca_binarybuf.h"

namespace {

void WriteToBuffer(png_structp png, png_bytep data, png_size_t length) {
  CCA_BinaryBuf* out = static_cast<CCA_BinaryBuf*>(png_get_io_ptr(png));
  // png_error does not return: it jumps to the setjmp in WritePng, which then reports failure.
  if (!out->AppendBuf(data, length)) png_error(png, "out of memory");
}

// Nothing needs flushing in memory, but without this function libpng would fall back on its stdio
// flush.
void Flush(png_structp) {}

struct PngWriteState {
  ca_png::WriteHandle handle;
  CCA_BinaryBuf bytes;
  std::vector<png_color> palette;
  std::vector<png_byte> alpha;
  std::vector<png_byte> row;
};

// Only trivially destructible locals: libpng may longjmp out of any call.
bool WritePng(const CCA_Dib& bitmap, PngWriteState& state) {
  png_structp png = state.handle.png();
  png_infop info = state.handle.info();
  int width = bitmap.GetWidth();
  int height = bitmap.GetHeight();
  bool indexed = bitmap.GetFormat() == CA_DIB_INDEXED8;
  if (indexed) {
    int entries = bitmap.GetPaletteSize();
    state.palette.resize(std::size_t(entries));
    state.alpha.resize(std::size_t(entries));
    int last_translucent = -1;
    for (int i = 0; i < entries; ++i) {
      uint32_t argb = bitmap.GetPaletteEntry(i);
      state.palette[i] = {png_byte(dib_pixels::Red(argb)), png_byte(dib_pixels::Green(argb)),
                          png_byte(dib_pixels::Blue(argb))};
      state.alpha[i] = png_byte(dib_pixels::Alpha(argb));
      if (state.alpha[i] != 0xFF) last_translucent = i;
    }
    // PNG treats palette entries beyond the tRNS list as opaque, so the list ends at the last
    // entry that is not. Alphas FF, 80, FF, FF leave two values; a fully opaque palette leaves
    // none and no tRNS is written.
    state.alpha.resize(std::size_t(last_translucent + 1));
  }
  // The vectors get their final size before setjmp, so none of them allocates or throws between
  // libpng calls.
  state.row.resize(std::size_t(width) * 4);

  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, &state.bytes, WriteToBuffer, Flush);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
               indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (indexed) {
    png_set_PLTE(png, info, state.palette.data(), int(state.palette.size()));
    if (!state.alpha.empty()) {
      png_set_tRNS(png, info, state.alpha.data(), int(state.alpha.size()), nullptr);
    }
  }
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    png_bytep out = state.row.data();
    if (indexed) {
      // Indexed rows already hold one byte per pixel, as bit depth 8 requires, and need no
      // conversion.
      png_write_row(png, bitmap.GetScanline(y));
      continue;
    }
    for (int x = 0; x < width; ++x, out += 4) {
      uint32_t argb = bitmap.GetPixel(CCA_Point(x, y));
      out[0] = png_byte(dib_pixels::Red(argb));
      out[1] = png_byte(dib_pixels::Green(argb));
      out[2] = png_byte(dib_pixels::Blue(argb));
      out[3] = png_byte(dib_pixels::Alpha(argb));
    }
    png_write_row(png, state.row.data());
  }
  png_write_end(png, info);
  return true;
}

}  // namespace

bool CA_EncodePng(const CCA_Dib* bitmap, CCA_BinaryBuf& out) {
  if (!bitmap || !bitmap->GetBuffer() || bitmap->GetWidth() <= 0 || bitmap->GetHeight() <= 0) {
    return false;
  }
  PngWriteState state;
  if (!state.handle.ok() || !WritePng(*bitmap, state)) return false;
  return out.AppendBuf(state.bytes.GetBuffer(), state.bytes.GetSize());
}
