#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <thread>
#include <vector>

#include "deflate_runs.h"
#include "dib_pixels.h"
#include "platform/cca_binarybuf.h"
#include "platform/cca_dib.h"
#include "png_checksums.h"
#include "png_rows.h"

namespace {

using png_rows::Layout;

// Rows per piece when the caller leaves it open: a quarter of a megabyte of
// filtered bytes stays in the core's cache between filtering and
// compressing, and an A4 page at 150 dpi gives two dozen pieces to share.
constexpr std::size_t kStripBytes = 256 * 1024;

// Every alpha byte of the 32-bit rows is 0xFF.
bool IsOpaque(const CCA_Dib& bitmap) {
  const std::size_t words = std::size_t(bitmap.GetWidth());
  for (int y = 0; y < bitmap.GetHeight(); ++y) {
    const unsigned char* row = bitmap.GetScanline(y);
    uint32_t all = 0xFF000000u;
    for (std::size_t x = 0; x < words; ++x) {
      uint32_t pixel;
      std::memcpy(&pixel, row + x * 4, 4);
      all &= pixel;
    }
    if (all != 0xFF000000u) return false;
  }
  return true;
}

struct Strip {
  int firstRow = 0;
  int rows = 0;
  std::size_t rawSize = 0;  // filtered bytes
  uint32_t adler = 1;
  // Room for the worst case, written only as far as `deflatedSize`: the
  // rest is never touched, so the system never maps it in.
  std::unique_ptr<unsigned char[]> deflated;
  std::size_t deflatedSize = 0;
};

// One thread's buffers, kept from piece to piece.
class StripWorker {
 public:
  StripWorker(const CCA_Dib& bitmap, Layout layout, int stripRows)
      : bitmap_(bitmap),
        layout_(layout),
        rowBytes_(png_rows::RowBytes(layout, bitmap.GetWidth())),
        filtered_(new unsigned char[rowBytes_ * std::size_t(stripRows)]),
        rowScratch_(std::size_t(bitmap.GetWidth()) * 4 + 16) {}

  void Encode(Strip& strip, bool last) {
    unsigned char* out = filtered_.get();
    for (int y = strip.firstRow; y < strip.firstRow + strip.rows; ++y) {
      png_rows::WritePaethRow(layout_, bitmap_.GetScanline(y),
                              y > 0 ? bitmap_.GetScanline(y - 1) : nullptr, bitmap_.GetWidth(),
                              rowScratch_.data(), out);
      out += rowBytes_;
    }
    strip.rawSize = rowBytes_ * std::size_t(strip.rows);
    strip.adler = png_checksums::Adler32(1, filtered_.get(), strip.rawSize);
    strip.deflated.reset(new unsigned char[deflate_runs::CompressBound(strip.rawSize)]);
    strip.deflatedSize =
        compressor_.Compress(filtered_.get(), strip.rawSize, last, strip.deflated.get());
  }

 private:
  const CCA_Dib& bitmap_;
  Layout layout_;
  std::size_t rowBytes_;
  std::unique_ptr<unsigned char[]> filtered_;  // one strip, every byte written
  std::vector<unsigned char> rowScratch_;
  deflate_runs::Compressor compressor_;
};

// Encodes every strip on up to options.threads threads. False when a
// thread ran out of memory or the caller cancelled.
bool EncodeStrips(const CCA_Dib& bitmap, Layout layout, int stripRows,
                  const CA_PngEncodeOptions& options, std::vector<Strip>& strips) {
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  auto work = [&]() noexcept {
    try {
      StripWorker worker(bitmap, layout, stripRows);
      for (std::size_t i; !failed && (i = next++) < strips.size();) {
        if (options.cancelled && options.cancelled(options.context)) {
          failed = true;
          break;
        }
        worker.Encode(strips[i], i + 1 == strips.size());
      }
    } catch (...) {
      failed = true;
    }
  };
  std::vector<std::thread> helpers;
  const std::size_t wanted = options.threads > 1 ? std::size_t(options.threads) : 1;
  const std::size_t threads = wanted < strips.size() ? wanted : strips.size();
  try {
    helpers.reserve(threads - 1);
    for (std::size_t i = 1; i < threads; ++i) helpers.emplace_back(work);
  } catch (...) {
    // Fewer threads than asked for: the ones running share the rest.
  }
  work();
  for (std::thread& helper : helpers) helper.join();
  return !failed;
}

class ChunkWriter {
 public:
  explicit ChunkWriter(std::vector<unsigned char>& out) : out_(out) {}

  void Begin(const char type[4], std::size_t size) {
    PutBigEndian(uint32_t(size));
    start_ = out_.size();
    out_.insert(out_.end(), type, type + 4);
  }
  void Add(const void* data, std::size_t size) {
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    out_.insert(out_.end(), bytes, bytes + size);
  }
  void AddBigEndian(uint32_t value) { PutBigEndian(value); }
  void End() {
    PutBigEndian(png_checksums::Crc32(0, out_.data() + start_, out_.size() - start_));
  }

 private:
  void PutBigEndian(uint32_t value) {
    const unsigned char bytes[4] = {uint8_t(value >> 24), uint8_t(value >> 16),
                                    uint8_t(value >> 8), uint8_t(value)};
    out_.insert(out_.end(), bytes, bytes + 4);
  }

  std::vector<unsigned char>& out_;
  std::size_t start_ = 0;
};

void WriteHeader(const CCA_Dib& bitmap, Layout layout, ChunkWriter& chunks) {
  chunks.Begin("IHDR", 13);
  chunks.AddBigEndian(uint32_t(bitmap.GetWidth()));
  chunks.AddBigEndian(uint32_t(bitmap.GetHeight()));
  const unsigned char colourType = layout == Layout::kIndexed ? 3 : layout == Layout::kRgb ? 2 : 6;
  // Depth 8, deflate, adaptive filtering, no interlace.
  const unsigned char rest[5] = {8, colourType, 0, 0, 0};
  chunks.Add(rest, 5);
  chunks.End();
  if (layout != Layout::kIndexed) return;

  const int entries = bitmap.GetPaletteSize();
  std::vector<unsigned char> colours;
  std::vector<unsigned char> alpha;
  std::size_t translucent = 0;
  for (int i = 0; i < entries; ++i) {
    const uint32_t argb = bitmap.GetPaletteEntry(i);
    colours.push_back(uint8_t(dib_pixels::Red(argb)));
    colours.push_back(uint8_t(dib_pixels::Green(argb)));
    colours.push_back(uint8_t(dib_pixels::Blue(argb)));
    alpha.push_back(uint8_t(dib_pixels::Alpha(argb)));
    if (alpha.back() != 0xFF) translucent = alpha.size();
  }
  chunks.Begin("PLTE", colours.size());
  chunks.Add(colours.data(), colours.size());
  chunks.End();
  // Entries past the last translucent one are opaque without being listed.
  if (translucent) {
    chunks.Begin("tRNS", translucent);
    chunks.Add(alpha.data(), translucent);
    chunks.End();
  }
}

// One IDAT a strip: the zlib header goes before the first, the Adler-32 of
// all filtered bytes after the last.
void WriteImageData(const std::vector<Strip>& strips, ChunkWriter& chunks) {
  // Deflate with a 32 KiB window, compressed the fastest way.
  const unsigned char zlibHeader[2] = {0x78, 0x01};
  uint32_t adler = 1;
  for (std::size_t i = 0; i < strips.size(); ++i) {
    const Strip& strip = strips[i];
    adler = i ? png_checksums::CombineAdler32(adler, strip.adler, strip.rawSize) : strip.adler;
    const bool first = i == 0;
    const bool last = i + 1 == strips.size();
    chunks.Begin("IDAT", strip.deflatedSize + (first ? 2 : 0) + (last ? 4 : 0));
    if (first) chunks.Add(zlibHeader, 2);
    chunks.Add(strip.deflated.get(), strip.deflatedSize);
    if (last) chunks.AddBigEndian(adler);
    chunks.End();
  }
}

bool WritePng(const CCA_Dib& bitmap, Layout layout, const CA_PngEncodeOptions& options,
              std::vector<unsigned char>& png) {
  const int height = bitmap.GetHeight();
  const std::size_t rowBytes = png_rows::RowBytes(layout, bitmap.GetWidth());
  int stripRows = options.stripRows > 0 ? options.stripRows
                                        : int(kStripBytes / rowBytes ? kStripBytes / rowBytes : 1);
  if (stripRows > height) stripRows = height;
  std::vector<Strip> strips(std::size_t((height + stripRows - 1) / stripRows));
  for (std::size_t i = 0; i < strips.size(); ++i) {
    strips[i].firstRow = int(i) * stripRows;
    strips[i].rows = std::min(stripRows, height - strips[i].firstRow);
  }
  if (!EncodeStrips(bitmap, layout, stripRows, options, strips)) return false;

  std::size_t size = 8 + 25 + 12 + 12 + 256 * 4 + 2 + 4;
  for (const Strip& strip : strips) size += 12 + strip.deflatedSize;
  png.reserve(size);
  const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  png.insert(png.end(), signature, signature + 8);
  ChunkWriter chunks(png);
  WriteHeader(bitmap, layout, chunks);
  WriteImageData(strips, chunks);
  chunks.Begin("IEND", 0);
  chunks.End();
  return true;
}

}  // namespace

bool CA_EncodePngWith(const CCA_Dib* bitmap, CCA_BinaryBuf& out,
                      const CA_PngEncodeOptions& options) {
  if (!bitmap || !bitmap->GetBuffer() || bitmap->GetWidth() <= 0 || bitmap->GetHeight() <= 0) {
    return false;
  }
  try {
    // The rows are read as they lie: 32-bit pixels or 8-bit indices.
    const CA_DibFormat format = bitmap->GetFormat();
    std::unique_ptr<CCA_Dib> converted;
    if (format != CA_DIB_INDEXED8 && format != CA_DIB_ARGB32) {
      converted.reset(bitmap->CloneConvert(CA_DIB_ARGB32));
      if (!converted) return false;
      bitmap = converted.get();
    }
    const Layout layout = bitmap->GetFormat() == CA_DIB_INDEXED8 ? Layout::kIndexed
                          : IsOpaque(*bitmap)                    ? Layout::kRgb
                                                                 : Layout::kRgba;
    std::vector<unsigned char> png;
    if (!WritePng(*bitmap, layout, options, png)) return false;
    return out.AppendBuf(png.data(), png.size());
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool CA_EncodePng(const CCA_Dib* bitmap, CCA_BinaryBuf& out) {
  return CA_EncodePngWith(bitmap, out, CA_PngEncodeOptions());
}
