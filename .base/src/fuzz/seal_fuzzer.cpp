// Raw seal data through ParseSealImage: raster, OFD package or neither.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/cca_font.h"
#include "platform/ica_device.h"
#include "varnel/varnel.h"

// Fontconfig leaks once while reading its configuration.
extern "C" __attribute__((used, visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = [] {
    CCA_Context::Create();
    varnel::SetDeviceCreator(CA_CreateRasterDevice, nullptr);
    return true;
  }();
  (void)ready;
  std::vector<unsigned char> bytes(data, data + size);
  bool isOfd = false;
  // Both size rules, at a low resolution so that every run stays quick.
  int dpi = size % 2 ? 24 : 0;
  std::unique_ptr<CCA_Dib> picture(varnel::ParseSealImage(
      bytes.data(), static_cast<unsigned int>(bytes.size()), 64, 48, dpi, isOfd));
  return 0;
}
