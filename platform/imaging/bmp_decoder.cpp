/*
 * Decodes a BMP picture held in memory into a new bitmap. ParseHeader checks the headers and fills
 * a BmpHeader, on whose ranges and offsets all later steps rely, so it has to run first. DecodeBmp
 * then has the size admitted, allocates the bitmap, reads the palette for depths up to 8 bits and
 * lets DecodeRle or DecodeRows write the pixels. Low depths become 8-bit indices, 24-bit stays
 * RGB, and 16 and 32 bits become ARGB. A failure at any step gives a null result.
 */
#include <cstring>

#include "dib_pixels.h"
#include "image_decoders.h"

namespace image_decoders {
namespace {

constexpr uint32_t kFileHeaderSize = 14;
enum Compression : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3 };

uint16_t U16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t U32(const unsigned char* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// One channel of a bit-field pixel, scaled to 8 bits.
struct Channel {
  uint32_t mask = 0;
  int shift = 0;
  uint32_t max = 0;

  // False for masks whose bits are not contiguous.
  bool Set(uint32_t m) {
    mask = m;
    // An absent channel is valid. Returning here also keeps the shift loop below from running
    // forever on a mask without bits.
    if (m == 0) return true;
    shift = 0;
    while (!((m >> shift) & 1)) ++shift;
    uint32_t bits = m >> shift;
    // A solid run of ones shares no bit with its successor: 0111 & 1000 is 0, but 0101 & 0110 is
    // not. The mask 0xF800 gives shift 11 and max 31.
    if (bits & (bits + 1)) return false;
    max = bits;
    return true;
  }
  unsigned Get(uint32_t pixel, unsigned absent) const {
    if (mask == 0) return absent;
    uint32_t v = (pixel & mask) >> shift;
    // Adding half of max rounds to nearest: 16 of 31 gives (4080 + 15) / 31 = 132. The product is
    // 64-bit because a channel may be up to 32 bits wide.
    return unsigned((uint64_t(v) * 255 + max / 2) / max);
  }
};

struct BmpHeader {
  uint32_t data_offset = 0;
  uint32_t header_size = 0;
  int64_t width = 0;
  int64_t height = 0;  // negative: rows top-down
  int bpp = 0;
  uint32_t compression = kRgb;
  uint32_t colors_used = 0;
  uint32_t masks[4] = {0, 0, 0, 0};  // R, G, B, A
  bool has_alpha_mask = false;
  // Ends up past any masks that follow a 40-byte header: 66 instead of 54.
  uint32_t palette_offset = 0;
  int palette_entry_size = 4;
};

bool ParseHeader(const unsigned char* data, std::size_t size, BmpHeader& h) {
  // 26 bytes cover the file header and the smallest info header; longer ones are checked again
  // once their size is known.
  if (size < kFileHeaderSize + 12 || data[0] != 'B' || data[1] != 'M') return false;
  h.data_offset = U32(data + 10);
  h.header_size = U32(data + 14);
  const unsigned char* info = data + kFileHeaderSize;
  if (h.header_size == 12) {
    // These sizes are unsigned 16-bit, so such a picture cannot be top-down.
    h.width = U16(info + 4);
    h.height = U16(info + 6);
    if (U16(info + 8) != 1) return false;
    h.bpp = U16(info + 10);
    h.palette_entry_size = 3;
  } else if (h.header_size == 40 || h.header_size == 52 || h.header_size == 56 ||
             h.header_size == 108 || h.header_size == 124) {
    if (size < kFileHeaderSize + h.header_size) return false;
    h.width = int32_t(U32(info + 4));
    h.height = int32_t(U32(info + 8));
    if (U16(info + 12) != 1) return false;
    h.bpp = U16(info + 14);
    h.compression = U32(info + 16);
    h.colors_used = U32(info + 32);
    if (h.header_size >= 52) {
      for (int i = 0; i < 3; ++i) h.masks[i] = U32(info + 40 + 4 * i);
    }
    if (h.header_size >= 56) {
      h.masks[3] = U32(info + 52);
      h.has_alpha_mask = true;
    }
  } else {
    return false;
  }
  h.palette_offset = kFileHeaderSize + h.header_size;
  if (h.compression == kBitfields && h.header_size == 40) {
    // Masks follow the 40-byte header.
    if (size < std::size_t(h.palette_offset) + 12) return false;
    for (int i = 0; i < 3; ++i) h.masks[i] = U32(data + h.palette_offset + 4 * i);
    h.palette_offset += 12;
  }

  switch (h.bpp) {
    case 1:
    case 4:
    case 8:
    case 24:
      break;
    case 16:
    case 32:
      break;
    default:
      return false;
  }
  bool valid_compression = h.compression == kRgb ||
                           (h.compression == kRle8 && h.bpp == 8) ||
                           (h.compression == kRle4 && h.bpp == 4) ||
                           (h.compression == kBitfields && (h.bpp == 16 || h.bpp == 32));
  if (!valid_compression) return false;
  // In 64 bits even the lowest 32-bit height can be negated without overflow.
  int64_t rows = h.height < 0 ? -h.height : h.height;
  // Run-length pictures are bottom-up only.
  if (h.height < 0 && (h.compression == kRle8 || h.compression == kRle4)) return false;
  if (!FitsLimits(h.width, rows)) return false;
  if (h.bpp <= 8) {
    uint32_t max_colors = 1u << h.bpp;
    // Zero stands for a full palette, 16 entries at 4 bits. The cap below is 256 for all low
    // depths, so a 4-bit file may list more than 16.
    if (h.colors_used == 0) h.colors_used = max_colors;
    if (h.colors_used > 256) return false;
  } else {
    // A palette listed for a deeper picture is not read, so it must not count in the size check
    // below.
    h.colors_used = 0;
  }
  // DecodeBmp subtracts data_offset from size, which this keeps above zero. The palette must end
  // before the pixels: with 256 four-byte entries after a 40-byte header, they start at 1078 or
  // later.
  if (h.data_offset < h.palette_offset || h.data_offset >= size) return false;
  if (uint64_t(h.palette_offset) + uint64_t(h.colors_used) * h.palette_entry_size >
      h.data_offset) {
    return false;
  }
  return true;
}

void ReadPalette(const unsigned char* data, const BmpHeader& h, CCA_Dib& dib) {
  dib.SetPaletteSize(int(h.colors_used));
  const unsigned char* p = data + h.palette_offset;
  for (uint32_t i = 0; i < h.colors_used; ++i, p += h.palette_entry_size) {
    // The fourth byte is reserved, not alpha.
    dib.SetPaletteEntry(int(i), dib_pixels::Argb(0xFF, p[2], p[1], p[0]));
  }
}

// Succeeds only on an end-of-picture mark. ParseHeader has refused negative heights for these
// formats, so height is positive here. Pixels that the data skips keep the value the new bitmap
// had.
bool DecodeRle(const unsigned char* src, std::size_t length, const BmpHeader& h, CCA_Dib& dib) {
  int width = int(h.width), height = int(h.height);
  bool four = h.compression == kRle4;
  int x = 0, y = 0;  // y counts rows from the bottom
  std::size_t i = 0;
  auto put = [&](int index) {
    if (x < width && y < height) dib.GetScanline(height - 1 - y)[x] = uint8_t(index);
    // Pixels past the row end are dropped, and x stops at width + 1, so long runs cannot push it
    // further.
    if (x <= width) ++x;
  };
  while (i + 1 < length) {
    unsigned count = src[i], value = src[i + 1];
    i += 2;
    if (count > 0) {
      for (unsigned k = 0; k < count; ++k) {
        // A 4-bit run alternates the two halves of the value: count 5 with 0x12 gives 1, 2, 1, 2,
        // 1.
        put(four ? ((k & 1) ? (value & 0x0F) : (value >> 4)) : int(value));
      }
      continue;
    }
    if (value == 0) {  // end of line
      x = 0;
      ++y;
    } else if (value == 1) {  // end of picture
      return true;
    } else if (value == 2) {  // delta
      if (i + 1 >= length) return false;
      x = x + src[i] < width ? x + src[i] : width;
      y += src[i + 1];
      i += 2;
    } else {  // absolute run of `value` pixels, padded to 16 bits
      // Five 4-bit pixels take 3 bytes, and i then moves on by 4. If the padding byte is missing
      // at the end of the data, i passes length and the loop stops.
      std::size_t bytes = four ? (value + 1) / 2 : value;
      if (bytes > length - i) return false;
      for (unsigned k = 0; k < value; ++k) {
        put(four ? ((k & 1) ? (src[i + k / 2] & 0x0F) : (src[i + k / 2] >> 4)) : src[i + k]);
      }
      i += (bytes + 1) & ~std::size_t(1);
    }
    // y may equal height, since an end-of-line mark can follow the top row before the
    // end-of-picture mark.
    if (y > height) return false;
  }
  // Ran out of data before the end-of-picture mark.
  return false;
}

bool DecodeRows(const unsigned char* src, std::size_t length, const BmpHeader& h, CCA_Dib& dib) {
  int width = int(h.width);
  int rows = int(h.height < 0 ? -h.height : h.height);
  // Rows are padded to 4 bytes: 5 pixels of 24 bits are 15 bytes and take 16. The check below
  // wants the padding of the last row too.
  uint64_t stride = (uint64_t(width) * h.bpp + 31) / 32 * 4;
  if (stride * uint64_t(rows) > length) return false;
  Channel r, g, b, a;
  if (h.bpp == 16 || h.bpp == 32) {
    uint32_t mr = h.masks[0], mg = h.masks[1], mb = h.masks[2];
    uint32_t ma = h.has_alpha_mask ? h.masks[3] : 0;
    if (h.compression == kRgb) {
      // Without bit fields the fourth byte of 32-bit pixels is unused.
      mr = h.bpp == 16 ? 0x7C00 : 0xFF0000;
      mg = h.bpp == 16 ? 0x03E0 : 0x00FF00;
      mb = h.bpp == 16 ? 0x001F : 0x0000FF;
      ma = 0;
    }
    // A 16-bit pixel has no bits above 0xFFFF, so a mask reaching there is refused.
    uint64_t limit = h.bpp == 16 ? 0xFFFF : 0xFFFFFFFFu;
    if (mr > limit || mg > limit || mb > limit || ma > limit) return false;
    if (!r.Set(mr) || !g.Set(mg) || !b.Set(mb) || !a.Set(ma)) return false;
  }
  for (int row = 0; row < rows; ++row) {
    const unsigned char* in = src + stride * uint64_t(row);
    int y = h.height < 0 ? row : rows - 1 - row;
    unsigned char* out = dib.GetScanline(y);
    for (int x = 0; x < width; ++x) {
      switch (h.bpp) {
        case 1:
          // The leftmost pixel is the highest bit: x = 10 reads bit 5 of the second byte.
          out[x] = (in[x >> 3] >> (7 - (x & 7))) & 1;
          break;
        case 4:
          out[x] = (x & 1) ? (in[x >> 1] & 0x0F) : (in[x >> 1] >> 4);
          break;
        case 8:
          out[x] = in[x];
          break;
        case 24:
          std::memcpy(out + 3 * x, in + 3 * x, 3);
          break;
        default: {
          uint32_t pixel = h.bpp == 16 ? U16(in + 2 * x) : U32(in + 4 * x);
          // Without an alpha mask a pixel is opaque, while a missing colour channel reads as 0.
          dib_pixels::Store32(out + 4 * x, dib_pixels::Argb(a.Get(pixel, 0xFF), r.Get(pixel, 0),
                                                            g.Get(pixel, 0), b.Get(pixel, 0)));
          break;
        }
      }
    }
  }
  return true;
}

}  // namespace

DibPtr DecodeBmp(const unsigned char* data, std::size_t size, DecodeBounds& bounds) {
  BmpHeader h;
  if (!ParseHeader(data, size, h)) return nullptr;
  int rows = int(h.height < 0 ? -h.height : h.height);
  CA_DibFormat format = h.bpp <= 8 ? CA_DIB_INDEXED8 : h.bpp == 24 ? CA_DIB_RGB24 : CA_DIB_ARGB32;
  // Admission comes before Create, so a picture over the limits costs no allocation.
  if (!bounds.Admit(h.width, rows)) return nullptr;
  DibPtr dib(CCA_Dib::Create(int(h.width), rows, format));
  if (!bounds.Allocated(dib)) return nullptr;
  if (h.bpp <= 8) ReadPalette(data, h, *dib);
  const unsigned char* pixels = data + h.data_offset;
  std::size_t length = size - h.data_offset;
  bool rle = h.compression == kRle8 || h.compression == kRle4;
  bool ok = rle ? DecodeRle(pixels, length, h, *dib) : DecodeRows(pixels, length, h, *dib);
  if (!ok) return nullptr;
  return dib;
}

}  // namespace image_decoders
