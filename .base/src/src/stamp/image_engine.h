#ifndef VARNEL_STAMP_IMAGE_ENGINE_H_
#define VARNEL_STAMP_IMAGE_ENGINE_H_

#include <memory>
#include <string>

#include "platform/cca_font.h"
#include "platform/cca_string.h"
#include "stamp/error_callback.h"

class ICA_Device;

namespace varnel {

// Draws one line of stamp text on a device; the two layouts derive from it.
// StampRenderer fills the members, loads `font` and stores the device size
// before it calls Draw.
class ImageEngine {
 public:
  // Gives the defaults below. `font` is null when the platform cannot
  // allocate a font object; such an engine never draws.
  ImageEngine();
  virtual ~ImageEngine();
  ImageEngine(const ImageEngine&) = delete;
  ImageEngine& operator=(const ImageEngine&) = delete;

  // Lays the text out on `device` (not owned) and draws it.
  virtual bool Draw(ICA_Device* device) = 0;

  CCA_WString fontName;
  float fontSize = 10.0f;
  unsigned int color = 0xFF000000u;
  int italic = 0;
  int bold = 0;
  int offsetX = 0;
  int offsetY = 0;
  float angle = 0.0f;
  CCA_WString text;
  std::unique_ptr<CCA_Font> font;
  std::string horizontalAlign = "Left";
  std::string verticalAlign = "Bottom";
  double degToRad = 0.017453292519943295;
  double radToDeg = 57.29577951308232;
  // Always set by StampRenderer::Setup before use; zero until then.
  unsigned int widthPercent = 0;
  unsigned int deviceWidth = 0;
  unsigned int deviceHeight = 0;
  ErrorCallback errorCallback = nullptr;
};

}  // namespace varnel

#endif  // VARNEL_STAMP_IMAGE_ENGINE_H_
