/*
 * Converts pixels between the stored layouts of the direct bitmap formats and one common
 * 0xAARRGGBB value. The row and pixel functions pick a layout by format and build on the same 565
 * and channel helpers, so both paths give the same values. Formats without alpha read back as
 * opaque and lose alpha on writing. Nothing here checks bounds, so callers must pass an x or width
 * that fits the row.
 */
#ifndef VARNEL_PLATFORM_IMAGING_DIB_PIXELS_H_
#define VARNEL_PLATFORM_IMAGING_DIB_PIXELS_H_

#include <cstdint>
#include <cstring>

#include "platform/cca_dib.h"

// Pixel encodings of the direct formats, as 0xAARRGGBB.
namespace dib_pixels {

inline uint32_t Argb(unsigned a, unsigned r, unsigned g, unsigned b) {
  return (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}

inline unsigned Alpha(uint32_t argb) { return argb >> 24; }
inline unsigned Red(uint32_t argb) { return (argb >> 16) & 0xFF; }
inline unsigned Green(uint32_t argb) { return (argb >> 8) & 0xFF; }
inline unsigned Blue(uint32_t argb) { return argb & 0xFF; }

// Bit replication equals rounding v * 255 / max for 5 and 6 bits, so a
// round trip through Pack565 gives the same 16-bit value back.
inline uint32_t Unpack565(const unsigned char* p) {
  // The low byte comes first, whatever the byte order of the host.
  unsigned v = unsigned(p[0]) | (unsigned(p[1]) << 8);
  unsigned r = (v >> 11) & 0x1F, g = (v >> 5) & 0x3F, b = v & 0x1F;
  // For example, 5-bit red 16 becomes 128 | 4 = 132, the rounded value of 16 * 255 / 31.
  return Argb(0xFF, (r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2));
}

// Adding 127 before dividing by 255 rounds to nearest: red 132 gives (4092 + 127) / 255 = 16, the
// value Unpack565 started from. Alpha is dropped.
inline void Pack565(unsigned char* p, uint32_t argb) {
  unsigned r = (Red(argb) * 31 + 127) / 255;
  unsigned g = (Green(argb) * 63 + 127) / 255;
  unsigned b = (Blue(argb) * 31 + 127) / 255;
  unsigned v = (r << 11) | (g << 5) | b;
  p[0] = static_cast<unsigned char>(v & 0xFF);
  p[1] = static_cast<unsigned char>(v >> 8);
}

// The copy through memcpy allows a p that is not aligned to 4 bytes. The value is in host byte
// order, so on a little-endian host the bytes are B, G, R, A.
inline uint32_t Load32(const unsigned char* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

inline void Store32(unsigned char* p, uint32_t argb) { std::memcpy(p, &argb, 4); }

// Pixel x of a row of a direct format (not indexed).
inline uint32_t ReadDirect(CA_DibFormat format, const unsigned char* row, int x) {
  switch (format) {
    case CA_DIB_RGB565:
      return Unpack565(row + 2 * x);
    case CA_DIB_RGB24: {
      const unsigned char* p = row + 3 * x;
      // Stored as B, G, R, hence the reversed indexes.
      return Argb(0xFF, p[2], p[1], p[0]);
    }
    case CA_DIB_ARGB32:
      return Load32(row + 4 * x);
    default:
      // An indexed or unknown format reads as 0, since a palette is not available here.
      return 0;
  }
}

inline void WriteDirect(CA_DibFormat format, unsigned char* row, int x, uint32_t argb) {
  switch (format) {
    case CA_DIB_RGB565:
      Pack565(row + 2 * x, argb);
      break;
    case CA_DIB_RGB24: {
      unsigned char* p = row + 3 * x;
      p[0] = static_cast<unsigned char>(Blue(argb));
      p[1] = static_cast<unsigned char>(Green(argb));
      p[2] = static_cast<unsigned char>(Red(argb));
      break;
    }
    case CA_DIB_ARGB32:
      Store32(row + 4 * x, argb);
      break;
    default:
      break;
  }
}

// Whole rows of a direct format to and from 0xAARRGGBB, one format switch
// per row rather than per pixel.
inline void ReadDirectRow(CA_DibFormat format, const unsigned char* row, int width,
                          uint32_t* out) {
  // For an unhandled format out is left untouched, so the caller can't rely on it being filled.
  switch (format) {
    case CA_DIB_RGB565:
      for (int x = 0; x < width; ++x) out[x] = Unpack565(row + 2 * x);
      break;
    case CA_DIB_RGB24:
      for (int x = 0; x < width; ++x, row += 3) out[x] = Argb(0xFF, row[2], row[1], row[0]);
      break;
    case CA_DIB_ARGB32:
      // ARGB32 already has the in-memory form of out. The width must not be negative: the loops
      // above would do nothing, but this size would become huge.
      std::memcpy(out, row, std::size_t(width) * 4);
      break;
    default:
      break;
  }
}

inline void WriteDirectRow(CA_DibFormat format, const uint32_t* in, int width,
                           unsigned char* row) {
  switch (format) {
    case CA_DIB_RGB565:
      for (int x = 0; x < width; ++x) Pack565(row + 2 * x, in[x]);
      break;
    case CA_DIB_RGB24:
      for (int x = 0; x < width; ++x, row += 3) {
        row[0] = static_cast<unsigned char>(Blue(in[x]));
        row[1] = static_cast<unsigned char>(Green(in[x]));
        row[2] = static_cast<unsigned char>(Red(in[x]));
      }
      break;
    case CA_DIB_ARGB32:
      std::memcpy(row, in, std::size_t(width) * 4);
      break;
    default:
      break;
  }
}

}  // namespace dib_pixels

#endif  // VARNEL_PLATFORM_IMAGING_DIB_PIXELS_H_
