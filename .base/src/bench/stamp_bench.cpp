// Stamp text: 16 units straight and round on a 472 x 472 raster device (a
// 40 mm seal at 300 dpi), and the text rectangles of a seal annotation.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/cca_font.h"
#include "platform/cofd_annotationseal.h"
#include "platform/ica_device.h"
#include "varnel/varnel.h"

namespace {

using varnel::RenderSealParam;

const char16_t kSixteen[] = u"中国测试印章公司专用合同财务电子";

// The test font registered in a fresh context for the benchmark's lifetime.
class Context {
 public:
  // A failed registration is kept in ok_ instead of thrown, so a benchmark can report it as
  // skipped.
  Context() {
    CCA_Context* context = CCA_Context::Create();
    const std::string path =
        std::string(VARNEL_DEFAULT_SOURCE_DIR) + "/tests/fixtures/fonts/VarnelTest.ttf";
    ok_ = context->RegisterFontFile(CCA_WString(u"Varnel Test"), path.c_str());
  }
  ~Context() { CCA_Context::Destroy(); }
  bool ok() const { return ok_; }

 private:
  bool ok_ = false;
};

// Layout 0 gets size 12 with vertical alignment 2, and layout 1 gets size 40 with 0. The braces
// zero the members not set here, such as the angle and the offsets.
RenderSealParam::TextParam Param(int layout) {
  RenderSealParam::TextParam param{};
  param.widthPercent = 80;
  param.fontSize = layout ? 40 : 12;
  param.layout = layout;
  param.verticalAlign = layout ? 0 : 2;
  param.horizontalAlign = 2;
  param.color = 0xFFCC0000u;
  param.text = CCA_WString(kSixteen);
  param.fontName = CCA_WString(u"Varnel Test");
  return param;
}

void StampOnDevice(benchmark::State& state) {
  Context context;
  ICA_Device* device = CA_CreateRasterDevice(472, 472, CA_DIB_ARGB32, 0xFFFFFFFFu, nullptr);
  // Either half may have failed, and deleting a null device does nothing. On both ways out the
  // device goes before the context, which is destroyed at the end of the scope.
  if (!context.ok() || !device) {
    delete device;
    state.SkipWithError("no test font or device");
    return;
  }
  const RenderSealParam::TextParam param = Param(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // The device is not cleared between passes, so each stamp is drawn over the ones before it.
    benchmark::DoNotOptimize(varnel::AddStampOnDevice(device, param));
  }
  delete device;
}
BENCHMARK(StampOnDevice)->ArgName("layout")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void SealImageTextRect(benchmark::State& state) {
  Context context;
  if (!context.ok()) {
    state.SkipWithError("no test font");
    return;
  }
  COFD_AnnotationSeal seal;
  // Left, top, right, bottom: a square of 40 by 40 units.
  seal.SetBoundary(CCA_GRect(20, 30, 60, 70));
  const RenderSealParam::TextParam param = Param(static_cast<int>(state.range(0)));
  std::vector<varnel::TextObject> objects;
  for (auto _ : state) {
    // Emptying the vector keeps its capacity, so later passes can reuse the storage.
    objects.clear();
    benchmark::DoNotOptimize(varnel::GetSealImageTextRect(&seal, param, objects));
  }
}
BENCHMARK(SealImageTextRect)->ArgName("layout")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
