// The raster device at seal and page sizes: 16 CJK units of stamp text,
// a 472 x 472 seal picture (a 40 mm seal at 300 dpi) drawn 1:1 and as an
// image multiplied onto the page, a filled ring, and taking the bitmap of an
// A4 page at 300 dpi.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/cca_dib.h"
#include "platform/cca_font.h"
#include "platform/cca_path.h"
#include "platform/ica_device.h"

namespace {

constexpr int kSeal = 472;
constexpr int kPageWidth = 2480;
constexpr int kPageHeight = 3508;

using DevicePtr = std::unique_ptr<ICA_Device>;
using DibPtr = std::unique_ptr<CCA_Dib>;

const char16_t kSixteen[] = u"中国测试印章公司专用合同财务电子";

DevicePtr Device(int width, int height, unsigned int color = 0xFFFFFFFFu) {
  return DevicePtr(CA_CreateRasterDevice(width, height, CA_DIB_ARGB32, color, nullptr));
}

// The seal's ring: two circles, the inner one cut out by the even-odd rule.
CCA_Path Ring() {
  const float centre = kSeal / 2.0f;
  CCA_Path ring;
  for (float r : {220.0f, 200.0f}) {
    ring.MoveTo(centre + r, centre);
    ring.ArcTo(r, r, 0, false, true, centre - r, centre);
    ring.ArcTo(r, r, 0, false, true, centre + r, centre);
    ring.Close();
  }
  return ring;
}

// The ring drawn by the device itself on transparency: opaque inside,
// anti-aliased edges, like a decoded seal.
DibPtr SealPicture() {
  DevicePtr device = Device(kSeal, kSeal, 0x00FFFFFFu);
  if (!device || !device->FillPath(Ring(), CCA_Matrix(), 0xFFD01010u, CA_FILL_EVENODD)) {
    return nullptr;
  }
  return DibPtr(device->TakeBitmap());
}

// Arg 0: the test font (one rectangle per glyph); 1: an installed CJK font
// with real outlines.
std::unique_ptr<CCA_Font> Font(int which) {
  std::unique_ptr<CCA_Font> font(new CCA_Font);
  bool ok = which == 0
                ? font->LoadFontFile((std::string(VARNEL_DEFAULT_SOURCE_DIR) +
                                      "/tests/fixtures/fonts/VarnelTest.ttf")
                                         .c_str())
                : font->LoadFont(CCA_WString(u"AR PL UKai CN"), CCA_WString(u"AR PL UKai CN"),
                                 CA_FONT_CHARSET_GB, 400, 0) != 0;
  if (!ok) font.reset();
  return font;
}

void BM_DrawText(benchmark::State& state) {
  std::unique_ptr<CCA_Font> font = Font(static_cast<int>(state.range(0)));
  // Large enough for the whole 640-pixel line at any angle.
  constexpr int kSide = 720;
  DevicePtr device = Device(kSide, kSide);
  if (!font || !device) {
    state.SkipWithError("no font or device");
    return;
  }
  // Turned 30 degrees about the device's centre, the line centred on it.
  const float radians = 30.0f * static_cast<float>(M_PI) / 180.0f;
  const float c = std::cos(radians), s = std::sin(radians);
  const float half = 16 * 40 / 2.0f;
  const CCA_Matrix matrix(c, s, -s, c, kSide / 2.0f - half * c, kSide / 2.0f - half * s);
  for (auto _ : state) {
    benchmark::DoNotOptimize(device->DrawText(kSixteen, 16, font.get(), 40, &matrix, 0xFFCC0000u));
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * 16);
}
BENCHMARK(BM_DrawText)->ArgName("cjk_font")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Small CJK text on a small device, on several threads at once: Arg 0 a
// font per thread, Arg 1 one font shared by all, whose face lock the glyph
// loads then queue on. Items per second across threads tell what sharing
// costs.
void BM_DrawTextThreads(benchmark::State& state) {
  static CCA_Font* const shared = Font(1).release();  // lives to the end
  std::unique_ptr<CCA_Font> own;
  CCA_Font* font = shared;
  if (state.range(0) == 0) {
    own = Font(1);
    font = own.get();
  }
  DevicePtr device = Device(200, 24);
  if (!font || !device) {
    state.SkipWithError("no font or device");
    return;
  }
  const CCA_Matrix matrix(1, 0, 0, 1, 4, 18);
  for (auto _ : state) {
    benchmark::DoNotOptimize(device->DrawText(kSixteen, 16, font, 12, &matrix, 0xFFCC0000u));
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * 16);
}
BENCHMARK(BM_DrawTextThreads)
    ->ArgName("shared")
    ->Arg(0)
    ->Arg(1)
    ->Threads(1)
    ->Threads(8)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

void BM_DrawBitmap(benchmark::State& state) {
  DibPtr picture = SealPicture();
  DevicePtr device = Device(1000, 1000);
  if (!picture || !device) {
    state.SkipWithError("no picture or device");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(device->DrawBitmap(picture.get(), 264, 264));
  }
}
BENCHMARK(BM_DrawBitmap)->Unit(benchmark::kMicrosecond);

// Arg 0: 1:1 at a whole-pixel offset; 1: 1.5 times and turned 30 degrees,
// so that every pixel is resampled.
void BM_DrawImageMultiply(benchmark::State& state) {
  DibPtr picture = SealPicture();
  DevicePtr device = Device(1000, 1000);
  if (!picture || !device) {
    state.SkipWithError("no picture or device");
    return;
  }
  CCA_Matrix matrix(kSeal, 0, 0, kSeal, 264, 264);
  if (state.range(0) == 1) {
    const float radians = 30.0f * static_cast<float>(M_PI) / 180.0f;
    const float scale = 1.5f * kSeal;
    const float c = std::cos(radians) * scale, s = std::sin(radians) * scale;
    matrix = CCA_Matrix(c, s, -s, c, 500 - (c - s) / 2, 500 - (s + c) / 2);
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(device->DrawImage(picture.get(), matrix, 1.0f, CA_BLEND_MULTIPLY));
  }
}
BENCHMARK(BM_DrawImageMultiply)->ArgName("turned")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_FillRing(benchmark::State& state) {
  DevicePtr device = Device(kSeal, kSeal);
  if (!device) {
    state.SkipWithError("no device");
    return;
  }
  const CCA_Path ring = Ring();
  const CCA_Matrix identity;
  for (auto _ : state) {
    benchmark::DoNotOptimize(device->FillPath(ring, identity, 0xFFCC0000u, CA_FILL_EVENODD));
  }
}
BENCHMARK(BM_FillRing)->Unit(benchmark::kMicrosecond);

// An A4 page at 300 dpi with a seal on it; making the device is not timed.
// Arg: the page's colour, opaque white or transparent white.
void BM_TakePageBitmap(benchmark::State& state) {
  DibPtr picture = SealPicture();
  if (!picture) {
    state.SkipWithError("no picture");
    return;
  }
  const unsigned int color = static_cast<unsigned int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    DevicePtr device = Device(kPageWidth, kPageHeight, color);
    if (!device) {
      state.SkipWithError("no device");
      break;
    }
    device->DrawBitmap(picture.get(), 1800, 2800);
    state.ResumeTiming();
    DibPtr page(device->TakeBitmap());
    benchmark::DoNotOptimize(page.get());
    state.PauseTiming();
    page.reset();
    device.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kPageWidth * kPageHeight * 4);
}
// A fresh A4 page device at 300 dpi, filled, touched by one fill and taken:
// what a page render pays for its memory before drawing anything else.
void BM_FreshPageDevice(benchmark::State& state) {
  const CCA_Path dot = Ring();
  const CCA_Matrix identity;
  for (auto _ : state) {
    DevicePtr device = Device(kPageWidth, kPageHeight, 0xFFFFFFFFu);
    if (!device) {
      state.SkipWithError("no device");
      break;
    }
    device->FillPath(dot, identity, 0xFFCC0000u, CA_FILL_EVENODD);
    DibPtr page(device->TakeBitmap());
    benchmark::DoNotOptimize(page.get());
  }
}
BENCHMARK(BM_FreshPageDevice)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_TakePageBitmap)
    ->ArgName("color")
    ->Arg(0xFFFFFFFF)
    ->Arg(0x00FFFFFF)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
