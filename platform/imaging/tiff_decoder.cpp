#include <cstdint>
#include <cstring>

#include "ca_tiff.h"
#include "image_decoders.h"

namespace image_decoders {
namespace {

struct TiffSource {
  const unsigned char* data;
  uint64_t size;
  uint64_t position;
};

tmsize_t ReadProc(thandle_t handle, void* out, tmsize_t length) {
  TiffSource* source = static_cast<TiffSource*>(handle);
  if (length <= 0) return 0;
  uint64_t left = source->size - source->position;
  uint64_t count = uint64_t(length) < left ? uint64_t(length) : left;
  std::memcpy(out, source->data + source->position, std::size_t(count));
  source->position += count;
  return tmsize_t(count);
}

tmsize_t WriteProc(thandle_t, void*, tmsize_t) { return 0; }

toff_t SeekProc(thandle_t handle, toff_t offset, int whence) {
  TiffSource* source = static_cast<TiffSource*>(handle);
  if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return toff_t(-1);
  uint64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? source->position : source->size;
  // Offsets come from the file; past the end is refused rather than clamped.
  if (offset > source->size || base > source->size - offset) return toff_t(-1);
  source->position = base + offset;
  return source->position;
}

int CloseProc(thandle_t) { return 0; }

toff_t SizeProc(thandle_t handle) { return static_cast<TiffSource*>(handle)->size; }

int MapProc(thandle_t, void**, toff_t*) { return 0; }
void UnmapProc(thandle_t, void*, toff_t) {}

// libtiff premultiplies unassociated alpha on the way to its RGBA raster
// through this table; making it the identity keeps such pictures straight
// without the loss of dividing them back.
void KeepUnassociatedAlpha(TIFFRGBAImage& image) {
  if (image.alpha != EXTRASAMPLE_UNASSALPHA || !image.UaToAa) return;
  for (unsigned a = 0; a < 256; ++a) {
    for (unsigned v = 0; v < 256; ++v) image.UaToAa[(a << 8) + v] = uint8_t(v);
  }
}

// The raster holds R | G << 8 | B << 16 | A << 24 per pixel; bitmaps want
// 0xAARRGGBB, straight.
void ToArgb(uint32_t* pixels, int64_t count, bool premultiplied) {
  for (int64_t i = 0; i < count; ++i) {
    uint32_t p = pixels[i];
    uint32_t r = p & 0xFF, g = (p >> 8) & 0xFF, b = (p >> 16) & 0xFF, a = p >> 24;
    if (premultiplied && a < 255) {
      if (a == 0) {
        r = g = b = 0;
      } else {
        r = r >= a ? 255 : (r * 255 + a / 2) / a;
        g = g >= a ? 255 : (g * 255 + a / 2) / a;
        b = b >= a ? 255 : (b * 255 + a / 2) / a;
      }
    }
    pixels[i] = (a << 24) | (r << 16) | (g << 8) | b;
  }
}

}  // namespace

DibPtr DecodeTiff(const unsigned char* data, std::size_t size, DecodeBounds& bounds) {
  TiffSource source = {data, uint64_t(size), 0};
  ca_tiff::OptionsPtr options(TIFFOpenOptionsAlloc());
  if (!options) return nullptr;
  TIFFOpenOptionsSetErrorHandlerExtR(options.get(), ca_tiff::Silent, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(options.get(), ca_tiff::Silent, nullptr);
  // A hostile strip or tag size must not reserve more than the largest bitmap.
  TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), tmsize_t(CA_DIB_MAX_PIXELS * 4));
  // "m": no mapping, every byte goes through ReadProc's bounds.
  ca_tiff::TiffPtr tiff(TIFFClientOpenExt("memory", "rm", &source, ReadProc, WriteProc, SeekProc,
                                          CloseProc, SizeProc, MapProc, UnmapProc,
                                          options.get()));
  if (!tiff) return nullptr;

  uint32_t width = 0, height = 0;
  if (!TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width) ||
      !TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height) ||
      !bounds.Admit(int64_t(width), int64_t(height))) {
    return nullptr;
  }
  char message[1024];
  if (!TIFFRGBAImageOK(tiff.get(), message)) return nullptr;
  ca_tiff::RgbaImage image;
  if (!image.Begin(tiff.get())) return nullptr;
  TIFFRGBAImage& rgba = image.get();
  KeepUnassociatedAlpha(rgba);
  rgba.req_orientation = ORIENTATION_TOPLEFT;

  DibPtr dib(CCA_Dib::Create(int(width), int(height), CA_DIB_ARGB32));
  if (!bounds.Allocated(dib)) return nullptr;
  // Rows of the bitmap are packed, so its buffer is the raster libtiff wants.
  uint32_t* pixels = reinterpret_cast<uint32_t*>(dib->GetBuffer());
  if (!TIFFRGBAImageGet(&rgba, pixels, width, height)) return nullptr;
  ToArgb(pixels, int64_t(width) * height, rgba.alpha == EXTRASAMPLE_ASSOCALPHA);
  return dib;
}

}  // namespace image_decoders
