#ifndef VARNEL_PLATFORM_CCA_DIB_H_
#define VARNEL_PLATFORM_CCA_DIB_H_

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "ca_export.h"
#include "ca_object.h"
#include "cca_geometry.h"

class ICA_StreamReader;
class CCA_BinaryBuf;

// Pixel layouts. Pixel values are 0xAARRGGBB everywhere in the interface.
enum CA_DibFormat : int {
  CA_DIB_INVALID = 0,
  // 8 bits per pixel, palette of up to 256 ARGB entries (straight alpha).
  CA_DIB_INDEXED8 = 2,
  // 16 bits per pixel, RGB 5-6-5, little-endian, opaque.
  // Rows of formats 2, 4 and 5 are padded to a multiple of 4 bytes.
  CA_DIB_RGB565 = 4,
  // 24 bits per pixel, bytes B, G, R, opaque.
  CA_DIB_RGB24 = 5,
  // 32 bits per pixel, 0xAARRGGBB native-endian (bytes B, G, R, A), straight
  // (not premultiplied) alpha, rows packed: pitch is width * 4.
  CA_DIB_ARGB32 = 7,
};

// Largest bitmap the platform allocates, in pixels; each side is also at most
// CA_DIB_MAX_SIDE. Larger requests fail instead of allocating.
constexpr int64_t CA_DIB_MAX_PIXELS = int64_t(1) << 26;
constexpr int CA_DIB_MAX_SIDE = 1 << 16;

class CA_EXPORT CCA_Dib : public CCA_Object {
 public:
  CCA_Dib();
  virtual ~CCA_Dib();
  CCA_Dib(const CCA_Dib&) = delete;
  CCA_Dib& operator=(const CCA_Dib&) = delete;

  // A new zero-filled bitmap (transparent black; indexed bitmaps get 256
  // palette entries, all 0), or null
  // when a side is not positive, the size is past the limits above, the
  // format is unknown or memory is exhausted.
  static CCA_Dib* Create(int width, int height, CA_DibFormat format);
  // The same without clearing the pixels (the palette is still cleared): for
  // callers that write every row before anything reads one.
  static CCA_Dib* CreateUninitialized(int width, int height, CA_DibFormat format);

  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  int GetPitch() const { return pitch_; }
  int GetBPP() const { return bpp_; }
  CA_DibFormat GetFormat() const { return format_; }
  unsigned char* GetBuffer() { return buffer_; }
  const unsigned char* GetBuffer() const { return buffer_; }
  unsigned char* GetScanline(int y) { return buffer_ + int64_t(y) * pitch_; }
  const unsigned char* GetScanline(int y) const { return buffer_ + int64_t(y) * pitch_; }

  // A copy of the whole bitmap, or of `area` (clipped to it) when given;
  // null when memory is exhausted or the area is empty.
  CCA_Dib* Clone(const CCA_Rect* area = nullptr) const;
  // A copy converted to `format`; null on failure. Indexed bitmaps convert
  // through their palette; alpha is dropped (not composited) for the opaque
  // formats. There is no colour reduction: converting to CA_DIB_INDEXED8 works
  // only from an indexed bitmap.
  CCA_Dib* CloneConvert(CA_DibFormat format, const CCA_Rect* area = nullptr) const;

  // Palette of indexed bitmaps (0 entries for other formats).
  int GetPaletteSize() const { return palette_size_; }
  // False for other formats or sizes outside 1..256; entries kept, new ones 0.
  bool SetPaletteSize(int size);
  // 0 outside the palette.
  uint32_t GetPaletteEntry(int index) const;
  // Ignored outside the palette.
  void SetPaletteEntry(int index, uint32_t argb);

  // The JPEG file whose whole picture this bitmap is, kept by the one who
  // decoded it (a file writer may embed it in place of the pixels); null
  // when there is none. Copies and conversions do not carry it: they are
  // other pixels.
  const std::vector<unsigned char>* GetJpegSource() const { return jpeg_.get(); }
  void SetJpegSource(std::shared_ptr<const std::vector<unsigned char>> jpeg) {
    jpeg_ = std::move(jpeg);
  }

  // 0xAARRGGBB of a pixel; 0 outside the bitmap.
  uint32_t GetPixel(const CCA_Point& point) const;
  // Ignored outside the bitmap. Indexed bitmaps take the nearest palette entry.
  void SetPixel(const CCA_Point& point, uint32_t argb);

 private:
  int width_ = 0;
  int height_ = 0;
  int pitch_ = 0;
  int bpp_ = 0;
  CA_DibFormat format_ = CA_DIB_INVALID;
  unsigned char* buffer_ = nullptr;
  uint32_t* palette_ = nullptr;
  int palette_size_ = 0;
  std::shared_ptr<const std::vector<unsigned char>> jpeg_;
};

// Raster formats that the decoder knows.
enum CA_ImageFormat : int {
  CA_IMAGE_UNKNOWN = 0,
  CA_IMAGE_BMP = 1,
  CA_IMAGE_JPEG = 2,
  CA_IMAGE_PNG = 3,
  CA_IMAGE_GIF = 4,
  CA_IMAGE_TIFF = 5,
  CA_IMAGE_JBIG2 = 6,
};

// Sniffs the stream's first bytes from its start; 0 = no raster format. The
// position afterwards is unspecified.
CA_EXPORT int CA_GetImageFormat(ICA_StreamReader* reader);

// Decodes the stream (format 0: detect) into a new bitmap at the picture's own
// size: indexed PNG, GIF and BMP stay CA_DIB_INDEXED8 with their transparency
// in the palette; everything else becomes CA_DIB_ARGB32 (TIFF too, whatever
// its layout: its first directory only), JPEG CA_DIB_RGB24. JBIG2 (a file,
// or with CA_IMAGE_JBIG2 given also an embedded stream without the file
// header) becomes CA_DIB_ARGB32, black on opaque white, its first page.
// `wantedSize` and `area` are accepted for the contract and ignored; when
// `detectedFormat` is given it receives the CA_ImageFormat of a decoded
// picture (left alone on failure). A given `format` is used as is, without
// sniffing. Null for truncated, corrupt or oversized pictures. The decoders
// read the reader's whole content (GetContent).
CA_EXPORT CCA_Dib* CA_LoadBitmapFromStream(ICA_StreamReader* reader, int format,
                                           const CCA_Size* wantedSize, const CCA_Rect* area,
                                           int* detectedFormat);

// Why CA_DecodeBitmap gave no bitmap.
enum CA_DecodeStatus : int {
  CA_DECODE_OK = 0,
  CA_DECODE_UNREADABLE = 1,    // no raster format, or truncated or corrupt data
  CA_DECODE_TOO_LARGE = 2,     // more pixels than allowed
  CA_DECODE_OUT_OF_MEMORY = 3,
};

// As CA_LoadBitmapFromStream with the format sniffed, refusing a picture of
// more than `maxPixels` pixels (0 or more than CA_DIB_MAX_PIXELS: the bitmap
// limits) before its pixels are decoded. `status`, when given, gets a
// CA_DecodeStatus; `size`, when given, the size the picture declares once its
// header was read (left alone before that).
CA_EXPORT CCA_Dib* CA_DecodeBitmap(ICA_StreamReader* reader, int64_t maxPixels, int* status,
                                   CCA_Size* size);
// Encodes a bitmap as PNG (RGB when every pixel is opaque, else RGBA; palette
// for indexed bitmaps), appended to `out`. False on failure, `out` then
// unchanged.
CA_EXPORT bool CA_EncodePng(const CCA_Dib* bitmap, CCA_BinaryBuf& out);

// How CA_EncodePngWith spends the caller's time and cores.
struct CA_PngEncodeOptions {
  // Threads the encoder may run at once, the calling thread included; 1 or
  // less: the calling thread alone. The bytes written do not depend on it.
  int threads = 1;
  // Rows compressed as one piece (the pieces are what threads share out); 0
  // picks a size. The bytes depend on it, the pixels read back never.
  int stripRows = 0;
  // Asked before each piece, from any of the encoder's threads, possibly at
  // once: true gives up, and the call fails.
  bool (*cancelled)(void* context) = nullptr;
  void* context = nullptr;
};

// CA_EncodePng with options; CA_EncodePng is this with the defaults.
CA_EXPORT bool CA_EncodePngWith(const CCA_Dib* bitmap, CCA_BinaryBuf& out,
                                const CA_PngEncodeOptions& options);

#endif  // VARNEL_PLATFORM_CCA_DIB_H_
