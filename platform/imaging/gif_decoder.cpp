/*
 * Decodes the first image of an in-memory GIF into an indexed bitmap through giflib. DecodeGif
 * walks the records up to that image, noting the transparent index on the way, then sizes the
 * canvas and fills the palette and any uncovered area before ReadRows places the pixels. Later
 * images are not read, and a failed read gives null rather than a partial picture.
 */
#include <cstring>
#include <vector>

#include "ca_gif.h"
#include "image_decoders.h"

namespace image_decoders {
namespace {

struct GifSource {
  const unsigned char* data;
  std::size_t size;
  std::size_t position;
};

int ReadFromMemory(GifFileType* file, GifByteType* out, int length) {
  GifSource* source = static_cast<GifSource*>(file->UserData);
  if (length <= 0) return 0;
  std::size_t left = source->size - source->position;
  // The position never passes the size, so the subtraction above cannot wrap. A short count at the
  // end of the data tells giflib that the input ran out.
  std::size_t count = std::size_t(length) < left ? std::size_t(length) : left;
  std::memcpy(out, source->data + source->position, count);
  source->position += count;
  return int(count);
}

// The transparent index of a graphics control extension, or -1.
int TransparentIndex(const GifByteType* block) {
  // block[0] is the length (4), then flags, delay (2), index.
  if (!block || block[0] < 4) return -1;
  return (block[1] & 0x01) ? block[4] : -1;
}

// Reads rows of the first image in file order into the canvas (interlaced
// pictures deliver rows in four passes).
bool ReadRows(GifFileType* file, CCA_Dib& canvas, int left, int top, int width, int height) {
  static const int kStart[4] = {0, 4, 2, 1};
  static const int kStep[4] = {8, 8, 4, 2};
  bool interlaced = file->Image.Interlace;
  int passes = interlaced ? 4 : 1;
  // Ten interlaced rows arrive as 0 and 8, then 4, then 2 and 6, then 1, 3, 5, 7 and 9. The caller
  // has to keep the rectangle inside the canvas, as nothing here clips.
  for (int pass = 0; pass < passes; ++pass) {
    int start = interlaced ? kStart[pass] : 0;
    int step = interlaced ? kStep[pass] : 1;
    for (int y = start; y < height; y += step) {
      unsigned char* row = canvas.GetScanline(top + y) + left;
      if (DGifGetLine(file, row, width) != GIF_OK) return false;
    }
  }
  return true;
}

}  // namespace

DibPtr DecodeGif(const unsigned char* data, std::size_t size, DecodeBounds& bounds) {
  GifSource source{data, size, 0};
  int error = 0;
  // giflib keeps a pointer to the source, which is declared first so that it outlives the handle.
  ca_gif::FilePtr file(DGifOpen(&source, ReadFromMemory, &error));
  if (!file) return nullptr;
  int transparent = -1;
  for (;;) {
    GifRecordType record;
    if (DGifGetRecordType(file.get(), &record) != GIF_OK) return nullptr;
    if (record == TERMINATE_RECORD_TYPE) return nullptr;
    if (record == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(file.get(), &code, &block) != GIF_OK) return nullptr;
      // The last such extension before the image decides, even when it names no transparent index.
      if (code == GRAPHICS_EXT_FUNC_CODE) transparent = TransparentIndex(block);
      // The remaining sub-blocks must be read, or the next record type would be taken from the
      // middle of the extension.
      while (block) {
        if (DGifGetExtensionNext(file.get(), &block) != GIF_OK) return nullptr;
      }
      continue;
    }
    if (record != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(file.get()) != GIF_OK) return nullptr;
    break;
  }

  const GifImageDesc& desc = file->Image;
  const ColorMapObject* colors = desc.ColorMap ? desc.ColorMap : file->SColorMap;
  if (!colors || colors->ColorCount < 1 || colors->ColorCount > 256) return nullptr;
  if (!FitsLimits(desc.Width, desc.Height) || desc.Left < 0 || desc.Top < 0) return nullptr;
  // The picture is the logical screen when the first image lies within it,
  // else just the image.
  int64_t screen_w = file->SWidth, screen_h = file->SHeight;
  // An image 40 wide at left 70 on a screen 100 wide reaches 110, so the canvas becomes the image
  // alone, drawn at 0, 0.
  bool on_screen = FitsLimits(screen_w, screen_h) && int64_t(desc.Left) + desc.Width <= screen_w &&
                   int64_t(desc.Top) + desc.Height <= screen_h;
  int canvas_w = on_screen ? int(screen_w) : desc.Width;
  int canvas_h = on_screen ? int(screen_h) : desc.Height;
  if (!bounds.Admit(canvas_w, canvas_h)) return nullptr;
  DibPtr dib(CCA_Dib::Create(canvas_w, canvas_h, CA_DIB_INDEXED8));
  if (!bounds.Allocated(dib)) return nullptr;
  // Indices from the colour count up then read as 0, transparent black, in GetPixel.
  dib->SetPaletteSize(colors->ColorCount);
  for (int i = 0; i < colors->ColorCount; ++i) {
    const GifColorType& c = colors->Colors[i];
    uint32_t alpha = i == transparent ? 0 : 0xFF;
    dib->SetPaletteEntry(i, (alpha << 24) | (uint32_t(c.Red) << 16) | (uint32_t(c.Green) << 8) |
                                c.Blue);
  }
  if (canvas_w != desc.Width || canvas_h != desc.Height) {
    // Uncovered screen: transparent when the picture has a transparent
    // index, else the background colour.
    int fill = transparent >= 0 ? transparent : file->SBackGroundColor;
    for (int y = 0; y < canvas_h; ++y) {
      std::memset(dib->GetScanline(y), fill & 0xFF, std::size_t(canvas_w));
    }
  }
  int left = on_screen ? desc.Left : 0;
  int top = on_screen ? desc.Top : 0;
  if (!ReadRows(file.get(), *dib, left, top, desc.Width, desc.Height)) return nullptr;
  return dib;
}

}  // namespace image_decoders
