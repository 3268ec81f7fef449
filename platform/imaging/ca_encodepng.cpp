#include <zlib.h>

#include <csetjmp>
#include <cstddef>
#include <memory>
#include <vector>

#include "ca_png.h"
#include "dib_pixels.h"
#include "platform/cca_binarybuf.h"

namespace {

void WriteToBuffer(png_structp png, png_bytep data, png_size_t length) {
  CCA_BinaryBuf* out = static_cast<CCA_BinaryBuf*>(png_get_io_ptr(png));
  if (!out->AppendBuf(data, length)) png_error(png, "out of memory");
}

void Flush(png_structp) {}

struct PngWriteState {
  ca_png::WriteHandle handle;
  CCA_BinaryBuf bytes;
  std::vector<png_color> palette;
  std::vector<png_byte> alpha;
};

// Every alpha byte of the 32-bit rows is 0xFF.
bool IsOpaque(const CCA_Dib& bitmap) {
  const std::size_t width = std::size_t(bitmap.GetWidth());
  for (int y = 0; y < bitmap.GetHeight(); ++y) {
    const unsigned char* row = bitmap.GetScanline(y);
    unsigned char all = 0xFF;
    for (std::size_t x = 0; x < width; ++x) all &= row[x * 4 + 3];
    if (all != 0xFF) return false;
  }
  return true;
}

// Chosen by measuring text pages, ruled forms and photographs at 150 dpi
// (bench/ofd_bench.cpp): the Paeth filter on every row with zlib's
// run-length strategy encodes three to six times faster than libpng's
// default (adaptive filters, level 6) and stays within a few per cent of its
// size, smaller on photographs; the other filters lose up to half again in
// size on ruled forms, and higher levels buy little for their time.
void ChooseCompression(png_structp png) {
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_PAETH);
  png_set_compression_strategy(png, Z_RLE);
  png_set_compression_level(png, 1);
}

// Only trivially destructible locals: libpng may longjmp out of any call.
bool WritePng(const CCA_Dib& bitmap, bool opaque, PngWriteState& state) {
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
    state.alpha.resize(std::size_t(last_translucent + 1));
  }

  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, &state.bytes, WriteToBuffer, Flush);
  const int colorType =
      indexed ? PNG_COLOR_TYPE_PALETTE : (opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, colorType,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (indexed) {
    png_set_PLTE(png, info, state.palette.data(), int(state.palette.size()));
    if (!state.alpha.empty()) {
      png_set_tRNS(png, info, state.alpha.data(), int(state.alpha.size()), nullptr);
    }
  }
  ChooseCompression(png);
  png_write_info(png, info);
  if (!indexed) {
    // The rows go in as they lie in memory, B, G, R, A: libpng reorders
    // them and, for an opaque picture, drops the alpha byte.
    png_set_bgr(png);
    if (opaque) png_set_filler(png, 0, PNG_FILLER_AFTER);
  }
  for (int y = 0; y < height; ++y) {
    png_write_row(png, bitmap.GetScanline(y));
  }
  png_write_end(png, info);
  return true;
}

}  // namespace

bool CA_EncodePng(const CCA_Dib* bitmap, CCA_BinaryBuf& out) {
  if (!bitmap || !bitmap->GetBuffer() || bitmap->GetWidth() <= 0 || bitmap->GetHeight() <= 0) {
    return false;
  }
  // The writer reads 32-bit rows as they lie (or 8-bit indices).
  const CA_DibFormat format = bitmap->GetFormat();
  std::unique_ptr<CCA_Dib> converted;
  if (format != CA_DIB_INDEXED8 && format != CA_DIB_ARGB32) {
    converted.reset(bitmap->CloneConvert(CA_DIB_ARGB32));
    if (!converted) return false;
    bitmap = converted.get();
  }
  const bool opaque = bitmap->GetFormat() == CA_DIB_ARGB32 && IsOpaque(*bitmap);
  PngWriteState state;
  if (!state.handle.ok() || !WritePng(*bitmap, opaque, state)) return false;
  if (out.GetSize() == 0) {
    out = static_cast<CCA_BinaryBuf&&>(state.bytes);
    return true;
  }
  return out.AppendBuf(state.bytes.GetBuffer(), state.bytes.GetSize());
}
