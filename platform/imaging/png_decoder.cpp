/*
 * Decodes a PNG held in memory with libpng: palette pictures become 8-bit indexed bitmaps, the
 * others 32-bit ARGB. DecodePng owns the state, and ReadPng sets up the transformations, makes the
 * bitmap and lets libpng write straight into its scanlines. libpng pulls its input through
 * ReadFromMemory, which also ends the read by raising an error once the last row is done, so an
 * error can mean success.
 */
#include <csetjmp>
#include <cstring>
#include <vector>

#include "ca_png.h"
#include "image_decoders.h"

namespace image_decoders {
namespace {

struct PngSource {
  const unsigned char* data;
  std::size_t size;
  std::size_t position;
  png_uint_32 height;  // 0 until the rows are read
  bool interlaced;
  // Set just before the error that ends the read, so that ReadPng can tell it from a real failure.
  bool rowsComplete;
};

// After the last row libpng inflates whatever data is left, gigabytes of it
// in a small file, only to check how the data ends: the read stops there.
bool RowsComplete(png_structp png, const PngSource& source) {
  // Until the height is set, running out of data or any other error is a failure.
  if (source.height == 0) return false;
  return source.interlaced ? png_get_current_pass_number(png) >= 7
                           : png_get_current_row_number(png) >= source.height;
}

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  PngSource* source = static_cast<PngSource*>(png_get_io_ptr(png));
  if (RowsComplete(png, *source)) {
    source->rowsComplete = true;
    png_error(png, "rows complete");
  }
  // The position never passes the size, so the subtraction cannot wrap.
  if (length > source->size - source->position) png_error(png, "truncated");
  std::memcpy(out, source->data + source->position, length);
  source->position += length;
}

// What survives a longjmp: owned by the caller's frame.
struct PngState {
  ca_png::ReadHandle handle;
  PngSource source;
  DibPtr dib;
  std::vector<png_bytep> rows;
  DecodeBounds* bounds;
};

// Only trivially destructible locals here: libpng may longjmp out of any call.
bool ReadPng(PngState& state) {
  png_structp png = state.handle.png();
  png_infop info = state.handle.info();
  // Every libpng error lands here. The bitmap and row pointers sit in the caller's state, so they
  // are intact when the rows were complete.
  if (setjmp(png_jmpbuf(png))) return state.source.rowsComplete;

  png_set_read_fn(png, &state.source, ReadFromMemory);
  png_set_user_limits(png, CA_DIB_MAX_SIDE, CA_DIB_MAX_SIDE);
  png_read_info(png, info);
  png_uint_32 width = 0, height = 0;
  int depth = 0, color = 0, interlace = 0;
  png_get_IHDR(png, info, &width, &height, &depth, &color, &interlace, nullptr, nullptr);
  if (!state.bounds->Admit(width, height)) return false;

  bool indexed = color == PNG_COLOR_TYPE_PALETTE;
  if (indexed) {
    // Spreads 1, 2 and 4 bit indices to one byte each, as the indexed bitmap holds them.
    png_set_packing(png);
  } else {
    png_set_expand_gray_1_2_4_to_8(png);
    png_set_strip_16(png);
    bool has_trns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (has_trns) png_set_tRNS_to_alpha(png);
    if (!(color & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
    // Pictures with neither an alpha channel nor tRNS get an opaque fourth byte, so every pixel
    // here takes four bytes.
    if (!(color & PNG_COLOR_MASK_ALPHA) && !has_trns) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
  }
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  png_size_t expected = png_size_t(width) * (indexed ? 1 : 4);
  // libpng writes this many bytes into each scanline, so a mismatch must stop the decode: a width
  // of 100 needs 100 bytes indexed, 400 otherwise.
  if (png_get_rowbytes(png, info) != expected) return false;

  state.dib.reset(CCA_Dib::Create(int(width), int(height),
                                  indexed ? CA_DIB_INDEXED8 : CA_DIB_ARGB32));
  if (!state.bounds->Allocated(state.dib)) return false;
  if (indexed) {
    png_colorp palette = nullptr;
    int entries = 0;
    if (!png_get_PLTE(png, info, &palette, &entries) || entries < 1 || entries > 256) {
      return false;
    }
    png_bytep alpha = nullptr;
    int alpha_count = 0;
    if (png_get_valid(png, info, PNG_INFO_tRNS)) {
      png_get_tRNS(png, info, &alpha, &alpha_count, nullptr);
    }
    state.dib->SetPaletteSize(entries);
    for (int i = 0; i < entries; ++i) {
      // tRNS may list fewer entries than the palette; the rest are opaque.
      unsigned a = (alpha && i < alpha_count) ? alpha[i] : 0xFF;
      state.dib->SetPaletteEntry(i, (uint32_t(a) << 24) | (uint32_t(palette[i].red) << 16) |
                                        (uint32_t(palette[i].green) << 8) | palette[i].blue);
    }
  }
  state.rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y) state.rows[y] = state.dib->GetScanline(int(y));
  // From here ReadFromMemory may end the read, so this comes right before the rows are read.
  state.source.height = height;
  state.source.interlaced = interlace != PNG_INTERLACE_NONE;
  // Runs all the passes of an interlaced picture itself, which is why it needs every row pointer
  // at once.
  png_read_image(png, state.rows.data());
  // Not png_read_end: the chunks after the rows hold nothing drawn.
  return true;
}

}  // namespace

DibPtr DecodePng(const unsigned char* data, std::size_t size, DecodeBounds& bounds) {
  PngState state;
  if (!state.handle.ok()) return nullptr;
  state.source = {data, size, 0, 0, false, false};
  state.bounds = &bounds;
  if (!ReadPng(state)) return nullptr;
  return std::move(state.dib);
}

}  // namespace image_decoders
