// Decoding seal-sized pictures (472 x 472, a 40 mm seal at 300 dpi) in each
// format the platform reads, and the conversions the effects start from.
// The PNG pictures are made by the platform's own encoder at start-up; the
// BMP one is assembled in place.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/cca_binarybuf.h"
#include "platform/cca_dib.h"
#include "platform/ica_streamreader.h"

namespace {

// 40 mm / 25.4 * 300 dpi = 472.4, cut to whole pixels.
constexpr int kSide = 472;

using DibPtr = std::unique_ptr<CCA_Dib>;

// A red ring on transparency with a soft edge: alpha varies, like a seal.
DibPtr SealPicture(CA_DibFormat format) {
  DibPtr argb(CCA_Dib::Create(kSide, kSide, CA_DIB_ARGB32));
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      int dx = x - kSide / 2, dy = y - kSide / 2;
      int d2 = dx * dx + dy * dy;
      // Squared distances from the centre (236, 236) spare a square root. 210 pixels to the right,
      // d2 = 44100 lies between 40000 and 48400, so the pixel is opaque; at the centre d2 = 0 is
      // divisible by 7, which gives 0x40; 10 pixels to the right, 100 % 7 = 2 gives 0. The outer
      // radius of 220 stays inside the 236-pixel half side.
      unsigned alpha = (d2 > 200 * 200 && d2 < 220 * 220) ? 0xFF : (d2 % 7 == 0 ? 0x40 : 0);
      argb->SetPixel(CCA_Point(x, y), (alpha << 24) | 0xD01010);
    }
  }
  if (format == CA_DIB_ARGB32) return argb;
  if (format != CA_DIB_INDEXED8) return DibPtr(argb->CloneConvert(format));
  DibPtr indexed(CCA_Dib::Create(kSide, kSide, CA_DIB_INDEXED8));
  // One entry for each of the three alpha levels drawn above: 0, 0x40 and 0xFF. Another level
  // there would need its own entry here and its own case in the loop below, or it would fall into
  // entry 1.
  indexed->SetPaletteSize(3);
  indexed->SetPaletteEntry(0, 0x00000000);
  indexed->SetPaletteEntry(1, 0x40D01010);
  indexed->SetPaletteEntry(2, 0xFFD01010);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      unsigned alpha = argb->GetPixel(CCA_Point(x, y)) >> 24;
      indexed->GetScanline(y)[x] = alpha == 0xFF ? 2 : alpha ? 1 : 0;
    }
  }
  return indexed;
}

// Encodes the seal in the given format and copies the result out, because the encoder's buffer
// ends with this function.
std::vector<unsigned char> Png(CA_DibFormat format) {
  DibPtr dib = SealPicture(format);
  CCA_BinaryBuf out;
  CA_EncodePng(dib.get(), out);
  return std::vector<unsigned char>(out.GetBuffer(), out.GetBuffer() + out.GetSize());
}

// Writes v lowest byte first, as BMP headers need: 472 = 0x1D8 becomes D8 01 00 00. The caller
// must leave four bytes from `at`, since the index is not checked.
void Put32(std::vector<unsigned char>& b, std::size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

// 24-bit bottom-up BMP of the seal.
std::vector<unsigned char> Bmp() {
  DibPtr dib = SealPicture(CA_DIB_RGB24);
  // BMP rows are padded to a multiple of four bytes. Here 472 * 3 = 1416 already is one, so no
  // padding is added; another side could need it.
  std::size_t stride = (kSide * 3 + 3) / 4 * 4;
  // 54 is the 14-byte file header plus the 40-byte info header. The zero fill matters: fields not
  // set below stay 0, among them the compression field, where 0 means uncompressed.
  std::vector<unsigned char> b(54 + stride * kSide, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, uint32_t(b.size()));
  Put32(b, 10, 54);
  Put32(b, 14, 40);
  Put32(b, 18, kSide);
  // A positive height marks the rows as stored bottom-up, which the copy loop below has to match.
  Put32(b, 22, kSide);
  b[26] = 1;
  b[28] = 24;
  for (int y = 0; y < kSide; ++y) {
    // Row 0 of the picture goes last, at 54 + 1416 * 471 = 666990, and row 471 directly after the
    // headers.
    std::memcpy(&b[54 + stride * (kSide - 1 - y)], dib->GetScanline(y), kSide * 3);
  }
  return b;
}

void Decode(benchmark::State& state, const std::vector<unsigned char>& bytes) {
  for (auto _ : state) {
    ICA_StreamReader* reader =
        ICA_StreamReader::CreateMemoryStreamReader(bytes.data(), bytes.size(), 0);
    DibPtr dib(CA_LoadBitmapFromStream(reader, 0, nullptr, nullptr, nullptr));
    // Released before the result is checked, so a failed decode gives up its reader as well.
    reader->Release();
    if (!dib) state.SkipWithError("decoding failed");
    benchmark::DoNotOptimize(dib.get());
  }
  // Counts encoded bytes, not pixels, so PNG and BMP throughputs are not comparable for the same
  // picture; compare their times instead.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

void BM_DecodePngRgba(benchmark::State& state) {
  // Static because the library may call this function several times while it settles the iteration
  // count; the picture is drawn and encoded once, outside the timed loop.
  static const std::vector<unsigned char> bytes = Png(CA_DIB_ARGB32);
  Decode(state, bytes);
}
BENCHMARK(BM_DecodePngRgba);

void BM_DecodePngIndexed(benchmark::State& state) {
  static const std::vector<unsigned char> bytes = Png(CA_DIB_INDEXED8);
  Decode(state, bytes);
}
BENCHMARK(BM_DecodePngIndexed);

void BM_DecodeBmp24(benchmark::State& state) {
  static const std::vector<unsigned char> bytes = Bmp();
  Decode(state, bytes);
}
BENCHMARK(BM_DecodeBmp24);

void BM_CloneConvert(benchmark::State& state) {
  // The argument is the source format itself. The ARGB32 case asks for a conversion to the format
  // the picture already has.
  DibPtr source = SealPicture(CA_DibFormat(state.range(0)));
  for (auto _ : state) {
    DibPtr out(source->CloneConvert(CA_DIB_ARGB32));
    benchmark::DoNotOptimize(out.get());
  }
}
BENCHMARK(BM_CloneConvert)->Arg(CA_DIB_INDEXED8)->Arg(CA_DIB_RGB24)->Arg(CA_DIB_ARGB32);

void BM_EncodePng(benchmark::State& state) {
  DibPtr dib = SealPicture(CA_DIB_ARGB32);
  for (auto _ : state) {
    // A fresh buffer per pass, so its allocation is part of the measured time.
    CCA_BinaryBuf out;
    CA_EncodePng(dib.get(), out);
    benchmark::DoNotOptimize(out.GetBuffer());
  }
}
BENCHMARK(BM_EncodePng);

// What a cache hit of a seal picture costs: a copy of the cached bitmap,
// against malloc + memcpy + free of the same bytes.
void BM_CloneArgb(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  DibPtr source(CCA_Dib::Create(side, side, CA_DIB_ARGB32));
  // Widened to size_t before multiplying; a side of 1024 gives 4194304 bytes. The fill relies on
  // rows of side * 4 bytes lying without gaps.
  std::memset(source->GetBuffer(), 0x5A, std::size_t(side) * side * 4);
  for (auto _ : state) {
    DibPtr copy(source->Clone());
    benchmark::DoNotOptimize(copy->GetBuffer());
  }
}
BENCHMARK(BM_CloneArgb)->ArgName("side")->Arg(472)->Arg(1024);

void BM_MallocMemcpyFree(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const std::size_t bytes = std::size_t(side) * side * 4;
  std::vector<unsigned char> source(bytes, 0x5A);
  for (auto _ : state) {
    void* copy = std::malloc(bytes);
    std::memcpy(copy, source.data(), bytes);
    // Lets the copy's address escape, so that the compiler cannot drop the malloc, memcpy and free
    // as having no effect.
    benchmark::DoNotOptimize(copy);
    std::free(copy);
  }
}
BENCHMARK(BM_MallocMemcpyFree)->ArgName("side")->Arg(472)->Arg(1024);

}  // namespace

BENCHMARK_MAIN();
