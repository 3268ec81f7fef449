/*
 * Creates, edits and copies bitmaps in four pixel formats, with colours passed in and out as
 * 32-bit ARGB. Create, Clone and CloneConvert all lead to CreateUninitialized, which checks the
 * limits, allocates the pixels and, for an indexed bitmap, the palette, and returns null on
 * failure. Pixel access outside the bitmap reads 0 or does nothing. CloneConvert clips the area,
 * copies bytes where the formats match and otherwise takes each row through ARGB.
 */
#include "platform/cca_dib.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "dib_pixels.h"

namespace {

// Palettes are allocated at this full size whatever size is set later, so resizing never
// reallocates.
constexpr int kMaxPalette = 256;

int BitsPerPixel(CA_DibFormat format) {
  switch (format) {
    case CA_DIB_INDEXED8:
      return 8;
    case CA_DIB_RGB565:
      return 16;
    case CA_DIB_RGB24:
      return 24;
    case CA_DIB_ARGB32:
      return 32;
    default:
      return 0;
  }
}

// Squared distance over all four channels.
uint32_t ColorDistance(uint32_t x, uint32_t y) {
  // The sum peaks at 4 * 255 * 255 = 260100, below the UINT32_MAX that SetPixel starts from, so
  // the first palette entry tried is accepted.
  uint32_t sum = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    int d = int((x >> shift) & 0xFF) - int((y >> shift) & 0xFF);
    sum += uint32_t(d * d);
  }
  return sum;
}

#if defined(__linux__) && defined(MADV_HUGEPAGE)
// Pixel buffers from this size on ask for huge pages: the first touch of a
// fresh page-sized bitmap (35 MB for A4 at 300 dpi) then takes a few
// milliseconds instead of over twenty, faulting in 2 MB at a time.
constexpr std::size_t kHugePageBytes = std::size_t(4) << 20;
#endif

unsigned char* AllocatePixels(std::size_t bytes) {
  void* block = CA_AllocMemory(bytes);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  if (block && bytes >= kHugePageBytes) {
    const uintptr_t page = 4096;
    // madvise wants a page-aligned start, so the range shrinks inward to whole pages: a block at
    // 0x1010 of 0x400000 bytes gives 0x2000 to 0x401000.
    const uintptr_t start = (reinterpret_cast<uintptr_t>(block) + page - 1) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(block) + bytes) & ~(page - 1);
    // Advice only: where the system declines, the pages stay small.
    if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
  }
#endif
  return static_cast<unsigned char*>(block);
}

}  // namespace

CCA_Dib::CCA_Dib() = default;

CCA_Dib::~CCA_Dib() {
  CA_FreeMemory(buffer_);
  CA_FreeMemory(palette_);
}

CCA_Dib* CCA_Dib::Create(int width, int height, CA_DibFormat format) {
  CCA_Dib* dib = CreateUninitialized(width, height, format);
  if (dib) std::memset(dib->buffer_, 0, std::size_t(dib->pitch_) * std::size_t(dib->height_));
  return dib;
}

// The caller owns the result and has to write the pixels before reading them, as nothing here
// clears them; the palette does start at zero.
CCA_Dib* CCA_Dib::CreateUninitialized(int width, int height, CA_DibFormat format) {
  int bpp = BitsPerPixel(format);
  if (bpp == 0 || width <= 0 || height <= 0) return nullptr;
  if (width > CA_DIB_MAX_SIDE || height > CA_DIB_MAX_SIDE) return nullptr;
  if (int64_t(width) * height > CA_DIB_MAX_PIXELS) return nullptr;
  // ARGB rows are packed; the others keep the customary 4-byte row alignment.
  int64_t row_bytes = int64_t(width) * (bpp / 8);
  // Five RGB24 pixels take 15 bytes and get a pitch of (15 + 3) / 4 * 4 = 16; five ARGB pixels
  // keep 20.
  int64_t pitch = format == CA_DIB_ARGB32 ? row_bytes : (row_bytes + 3) / 4 * 4;
  int64_t bytes = pitch * height;
  // The pitch is stored as an int, and the byte count has to fit size_t, which is the narrower
  // type on 32-bit builds.
  if (pitch > INT32_MAX || uint64_t(bytes) > SIZE_MAX) return nullptr;

  CCA_Dib* dib = new (std::nothrow) CCA_Dib;
  if (!dib) return nullptr;
  dib->buffer_ = AllocatePixels(std::size_t(bytes));
  if (!dib->buffer_) {
    delete dib;
    return nullptr;
  }
  if (format == CA_DIB_INDEXED8) {
    dib->palette_ = static_cast<uint32_t*>(CA_AllocMemory(sizeof(uint32_t) * kMaxPalette));
    if (!dib->palette_) {
      // The destructor also frees the pixel buffer allocated above.
      delete dib;
      return nullptr;
    }
    std::memset(dib->palette_, 0, sizeof(uint32_t) * kMaxPalette);
    dib->palette_size_ = kMaxPalette;
  }
  dib->width_ = width;
  dib->height_ = height;
  dib->pitch_ = int(pitch);
  dib->bpp_ = bpp;
  dib->format_ = format;
  return dib;
}

bool CCA_Dib::SetPaletteSize(int size) {
  if (format_ != CA_DIB_INDEXED8 || size < 1 || size > kMaxPalette) return false;
  // Shrinking leaves the old entries in memory, so growing again clears them: going from 256 to 16
  // to 32 gives zeros in 16 to 31, not the earlier colours.
  for (int i = palette_size_; i < size; ++i) palette_[i] = 0;
  palette_size_ = size;
  return true;
}

uint32_t CCA_Dib::GetPaletteEntry(int index) const {
  if (index < 0 || index >= palette_size_) return 0;
  return palette_[index];
}

void CCA_Dib::SetPaletteEntry(int index, uint32_t argb) {
  if (index < 0 || index >= palette_size_) return;
  palette_[index] = argb;
}

uint32_t CCA_Dib::GetPixel(const CCA_Point& point) const {
  if (point.x < 0 || point.y < 0 || point.x >= width_ || point.y >= height_) return 0;
  const unsigned char* row = GetScanline(point.y);
  if (format_ == CA_DIB_INDEXED8) return GetPaletteEntry(row[point.x]);
  return dib_pixels::ReadDirect(format_, row, point.x);
}

void CCA_Dib::SetPixel(const CCA_Point& point, uint32_t argb) {
  if (point.x < 0 || point.y < 0 || point.x >= width_ || point.y >= height_) return;
  unsigned char* row = GetScanline(point.y);
  if (format_ != CA_DIB_INDEXED8) {
    dib_pixels::WriteDirect(format_, row, point.x, argb);
    return;
  }
  // Indexed pixels take the nearest palette entry by a linear search that stops at an exact match;
  // on a tie the lowest index stays. The palette itself is not changed.
  int best = 0;
  uint32_t best_distance = UINT32_MAX;
  for (int i = 0; i < palette_size_ && best_distance != 0; ++i) {
    uint32_t distance = ColorDistance(palette_[i], argb);
    if (distance < best_distance) {
      best_distance = distance;
      best = i;
    }
  }
  row[point.x] = static_cast<unsigned char>(best);
}

CCA_Dib* CCA_Dib::Clone(const CCA_Rect* area) const { return CloneConvert(format_, area); }

// A null area means the whole bitmap. A given area is clipped: on a 100 x 50 bitmap, left -10, top
// 10, right 30, bottom 80 becomes a 30 x 40 copy that starts at (0, 10). The caller owns the
// result.
CCA_Dib* CCA_Dib::CloneConvert(CA_DibFormat format, const CCA_Rect* area) const {
  if (!buffer_) return nullptr;
  CCA_Rect box(0, 0, width_, height_);
  if (area) {
    box.left = area->left > 0 ? area->left : 0;
    box.top = area->top > 0 ? area->top : 0;
    box.right = area->right < width_ ? area->right : width_;
    box.bottom = area->bottom < height_ ? area->bottom : height_;
  }
  if (box.right <= box.left || box.bottom <= box.top) return nullptr;
  // Indexed targets have no colour reduction: only indexed sources qualify.
  if (format == CA_DIB_INDEXED8 && format_ != CA_DIB_INDEXED8) return nullptr;

  // Every byte of the copy is written below, except the padding at the end
  // of rows that are not packed, which starts cleared.
  const bool whole = format == format_ && box.left == 0 && box.Width() == width_;
  std::unique_ptr<CCA_Dib> copy(whole || format == CA_DIB_ARGB32
                                    ? CreateUninitialized(box.Width(), box.Height(), format)
                                    : Create(box.Width(), box.Height(), format));
  if (!copy) return nullptr;
  if (format == CA_DIB_INDEXED8) {
    std::memcpy(copy->palette_, palette_, sizeof(uint32_t) * kMaxPalette);
    copy->palette_size_ = palette_size_;
  }
  int bytes_per_pixel = bpp_ / 8;
  // The same format over whole rows with the same pitch: one block.
  if (whole && copy->pitch_ == pitch_) {
    // Only full width matters here, not full height: the rows from box.top on lie in one piece,
    // padding included, so the copy's padding is filled as well.
    std::memcpy(copy->buffer_, GetScanline(box.top), std::size_t(pitch_) * std::size_t(copy->height_));
    return copy.release();
  }
  // Indices past the palette read as 0, as in GetPixel.
  uint32_t lookup[kMaxPalette] = {0};
  // The table has an entry for each value a byte can hold, so the row loop below needs no bounds
  // check.
  if (format_ == CA_DIB_INDEXED8) std::memcpy(lookup, palette_, sizeof(uint32_t) * palette_size_);
  // Scratch for one row, reused for the next. If this throws, the unique_ptr frees the copy.
  std::vector<uint32_t> argb(std::size_t(copy->width_));
  for (int y = 0; y < copy->height_; ++y) {
    const unsigned char* src = GetScanline(box.top + y) + int64_t(box.left) * bytes_per_pixel;
    unsigned char* dst = copy->GetScanline(y);
    if (format == format_) {
      std::memcpy(dst, src, std::size_t(copy->width_) * bytes_per_pixel);
      continue;
    }
    if (format_ == CA_DIB_INDEXED8) {
      for (int x = 0; x < copy->width_; ++x) argb[x] = lookup[src[x]];
    } else {
      dib_pixels::ReadDirectRow(format_, src, copy->width_, argb.data());
    }
    dib_pixels::WriteDirectRow(format, argb.data(), copy->width_, dst);
  }
  return copy.release();
}
