// Stamp text from arbitrary parameters: every integer member, the angle's
// raw bits (NaN and infinities included), the boundary's raw bits, the
// device size, and the text units from the rest. Drawn on a small raster
// device and laid out over a seal annotation.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/cca_font.h"
#include "platform/cofd_annotationseal.h"
#include "platform/ica_device.h"
#include "varnel/varnel.h"

// Fontconfig leaks a few hundred bytes once while reading its configuration.
extern "C" __attribute__((used, visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}

namespace {

// Little-endian fields; zeros once the input runs out.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint32_t U32() {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= uint32_t(Byte()) << (8 * i);
    return value;
  }
  int I32() { return static_cast<int>(U32()); }
  float F32() {
    uint32_t bits = U32();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  size_t Left() const { return size_ - at_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// Longer text only repeats what the layouts do per unit.
constexpr size_t kMaxUnits = 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = [] {
    CCA_Context* context = CCA_Context::Create();
    for (const char* file : {"VarnelTest.ttf", "VarnelTest-Bold.ttf", "VarnelTest-Italic.ttf"}) {
      const std::string path = std::string(VARNEL_FONT_DIR) + "/" + file;
      if (!context->RegisterFontFile(CCA_WString(u"Varnel Test"), path.c_str())) __builtin_trap();
    }
    varnel::SetDeviceCreator(CA_CreateRasterDevice, nullptr);
    return true;
  }();
  (void)ready;

  Reader in(data, size);
  varnel::RenderSealParam::TextParam param{};
  param.widthPercent = in.U32();
  param.fontSize = in.U32();
  param.outside = in.I32();
  param.italic = in.I32();
  param.bold = in.I32();
  param.layout = in.I32();
  param.verticalAlign = in.I32();
  param.horizontalAlign = in.I32();
  param.color = in.U32();
  param.angle = in.F32();
  param.offsetX = in.I32();
  param.offsetY = in.I32();
  CCA_GRect boundary;
  boundary.left = in.F32();
  boundary.top = in.F32();
  boundary.right = in.F32();
  boundary.bottom = in.F32();
  const int width = 1 + in.Byte() % 128;
  const int height = 1 + in.Byte() % 128;
  std::vector<CA_WCHAR> units;
  while (in.Left() >= 2 && units.size() < kMaxUnits) {
    units.push_back(static_cast<CA_WCHAR>(in.Byte() | in.Byte() << 8));
  }
  param.text = CCA_WString(units.data(), static_cast<int>(units.size()));
  param.fontName = CCA_WString(u"Varnel Test");

  std::unique_ptr<ICA_Device> device(
      CA_CreateRasterDevice(width, height, CA_DIB_ARGB32, 0xFFFFFF, nullptr));
  if (device) varnel::AddStampOnDevice(device.get(), param);
  COFD_AnnotationSeal seal;
  seal.SetBoundary(boundary);
  std::vector<varnel::TextObject> objects;
  varnel::GetSealImageTextRect(&seal, param, objects);
  return 0;
}
