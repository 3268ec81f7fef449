/*
 * Builds the bitmaps the effect tests start from and reads them back as colours or as stored
 * bytes, both row by row from row 0, so that results compare as plain vectors.
 */
#include "effects/dib_maker.h"

#include "platform/cca_geometry.h"

namespace effectstest {

DibPtr MakeFilled(int width, int height, CA_DibFormat format, uint32_t argb) {
  DibPtr bitmap(CCA_Dib::Create(width, height, format));
  // A failed Create is passed on as an empty pointer for the caller to check.
  if (!bitmap) return bitmap;
  if (format == CA_DIB_INDEXED8) {
    // The palette gets the fill colour before the first SetPixel, so the colour written is one it
    // holds.
    bitmap->SetPaletteSize(1);
    bitmap->SetPaletteEntry(0, argb);
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) bitmap->SetPixel(CCA_Point(x, y), argb);
  }
  return bitmap;
}

DibPtr MakeArgb(int width, int height, const std::vector<uint32_t>& pixels) {
  DibPtr bitmap(CCA_Dib::Create(width, height, CA_DIB_ARGB32));
  if (!bitmap) return bitmap;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Needs at least width * height values; at width 3, pixel (1, 2) is value 7.
      bitmap->SetPixel(CCA_Point(x, y), pixels[size_t(y) * width + x]);
    }
  }
  return bitmap;
}

std::vector<uint32_t> Pixels(const CCA_Dib& bitmap) {
  std::vector<uint32_t> out;
  for (int y = 0; y < bitmap.GetHeight(); ++y) {
    for (int x = 0; x < bitmap.GetWidth(); ++x) out.push_back(bitmap.GetPixel(CCA_Point(x, y)));
  }
  return out;
}

std::vector<unsigned char> RowBytes(const CCA_Dib& bitmap) {
  std::vector<unsigned char> out;
  // Counts whole bytes per pixel: 6 pixels of 16 bits give 12 bytes.
  const size_t rowBytes = size_t(bitmap.GetWidth()) * (bitmap.GetBPP() / 8);
  for (int y = 0; y < bitmap.GetHeight(); ++y) {
    const unsigned char* row = bitmap.GetScanline(y);
    out.insert(out.end(), row, row + rowBytes);
  }
  return out;
}

}  // namespace effectstest
