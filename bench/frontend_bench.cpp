// RenderSealImageWithStamp end to end: a PNG seal and an OFD seal, each with
// round stamp text and every effect; and the 40 mm OFD seal with 20 CJK
// glyphs of round stamp text in an installed font, whole and in its parts
// (the seal's decoding at 300 dpi, the stamp drawing alone on a device of the
// seal's size).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "api/test_text_param.h"
#include "platform/cca_font.h"
#include "platform/ica_device.h"
#include "varnel/varnel.h"

namespace {

std::string SourcePath(const std::string& relative) {
  const char* env = std::getenv("VARNEL_SOURCE_DIR");
  return std::string(env && *env ? env : VARNEL_DEFAULT_SOURCE_DIR) + "/" + relative;
}

std::vector<unsigned char> ReadSource(const std::string& relative) {
  std::ifstream in(SourcePath(relative), std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

void RenderWithStamp(benchmark::State& state, const char* fixture, int blurRadius) {
  CCA_Context::Create();
  varnel::SetDeviceCreator(CA_CreateRasterDevice, nullptr);
  CCA_Context::Get()->RegisterFontFile(
      CCA_WString::FromUTF8("Varnel Test"),
      SourcePath("tests/fixtures/fonts/VarnelTest.ttf").c_str());
  std::vector<unsigned char> data = ReadSource(fixture);

  varnel::RenderSealParam::ImageParam image = {0, 1, blurRadius > 0, blurRadius, 1};
  varnel::RenderSealParam::TextParam text =
      testsupport::StampText("中国测试印章公司专用合同财务电子", 1, 40, 0xFFC00000);
  text.verticalAlign = 0;
  varnel::RenderSealParam param{&image, &text};

  for (auto _ : state) {
    std::unique_ptr<CCA_Dib> picture(varnel::RenderSealImageWithStamp(
        data.data(), static_cast<unsigned int>(data.size()), param));
    if (!picture) {
      state.SkipWithError("no picture");
      break;
    }
    benchmark::DoNotOptimize(picture.get());
  }
  varnel::SetDeviceCreator(nullptr, nullptr);
  CCA_Context::Destroy();
}

// The shipped 400-pixel raster seal and the 40 mm OFD seal (472 pixels at 300 dpi).
void BM_PngSealRoundText(benchmark::State& state) {
  RenderWithStamp(state, "examples/seal.png", static_cast<int>(state.range(0)));
}
void BM_OfdSealRoundText(benchmark::State& state) {
  RenderWithStamp(state, "tests/fixtures/ofd/seal-40mm.ofd", static_cast<int>(state.range(0)));
}

BENCHMARK(BM_PngSealRoundText)->Arg(0)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OfdSealRoundText)->Arg(0)->Arg(5)->Unit(benchmark::kMillisecond);

// Arg 0: the whole call; 1: decoding the seal alone; 2: the stamp alone.
// Arg 1: 0 an installed CJK font, 1 the small test font (its file
// registered), whose glyphs cost next to nothing, so that what the whole
// call adds shows.
void BM_OfdSealCjkStamp(benchmark::State& state) {
  CCA_Context::Create();
  varnel::SetDeviceCreator(CA_CreateRasterDevice, nullptr);
  std::vector<unsigned char> data = ReadSource("tests/fixtures/ofd/seal-40mm.ofd");
  varnel::RenderSealParam::TextParam text =
      testsupport::StampText("中国测试印章公司专用合同财务电子印章专用", 1, 40, 0xFFC00000);
  const bool testFont = state.range(1) == 1;
  if (testFont) {
    CCA_Context::Get()->RegisterFontFile(
        CCA_WString::FromUTF8("Varnel Test"),
        SourcePath("tests/fixtures/fonts/VarnelTest.ttf").c_str());
    text.fontName = CCA_WString(u"Varnel Test");
  } else {
    text.fontName = CCA_WString(u"AR PL UKai CN");
  }
  text.verticalAlign = 0;
  varnel::RenderSealParam param{nullptr, &text};
  const int part = static_cast<int>(state.range(0));
  std::unique_ptr<ICA_Device> device(
      CA_CreateRasterDevice(472, 472, CA_DIB_ARGB32, 0x00FFFFFF, nullptr));
  for (auto _ : state) {
    if (part == 0) {
      std::unique_ptr<CCA_Dib> picture(varnel::RenderSealImageWithStamp(
          data.data(), static_cast<unsigned int>(data.size()), param));
      if (!picture) {
        state.SkipWithError("no picture (is the CJK font installed?)");
        break;
      }
      benchmark::DoNotOptimize(picture.get());
    } else if (part == 1) {
      bool isOfd = false;
      std::unique_ptr<CCA_Dib> picture(varnel::ParseSealImage(
          data.data(), static_cast<unsigned int>(data.size()), 0, 0, 300, isOfd));
      benchmark::DoNotOptimize(picture.get());
    } else if (!device || !varnel::AddStampOnDevice(device.get(), text)) {
      state.SkipWithError("no stamp (is the CJK font installed?)");
      break;
    }
  }
  state.SetLabel(std::string(part == 0 ? "whole" : part == 1 ? "seal" : "stamp") +
                 (testFont ? ", test font" : ""));
  device.reset();
  varnel::SetDeviceCreator(nullptr, nullptr);
  CCA_Context::Destroy();
}
BENCHMARK(BM_OfdSealCjkStamp)
    ->ArgNames({"part", "font"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
