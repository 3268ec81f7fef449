/*
 * Decodes seal bytes, applies the requested image effects, draws the result on a working device of
 * the same pixel size, renders the optional text over it and returns the device's bitmap. A failed
 * decode, device creation or text rendering gives null.
 */
#include "varnel/varnel.h"

#include "frontend/device_creator.h"
#include "frontend/effect_steps.h"
#include "varnel/owners.h"
#include "stamp/stamp_renderer.h"

namespace varnel {

CCA_Dib* RenderSealImageWithStamp(unsigned char* data, unsigned int length,
                                  const RenderSealParam& param) {
  if (!GetDeviceCreator()) return nullptr;
  bool isOfd = false;
  DibPtr picture(ParseSealImage(data, length, 0, 0, 300, isOfd));
  if (!picture) return nullptr;
  if (const RenderSealParam::ImageParam* options = param.imageParam) {
    if (options->crossOut) CrossOutStep(picture);
    // Only 1 and 2 recolour here; other values keep the picture's colours.
    if (options->colorMode == 1 || options->colorMode == 2) {
      ColorModeStep(picture, options->colorMode == 2);
    }
    if (options->blur) BlurStep(picture, options->blurRadius);
  }

  DevicePtr device(CreateWorkingDevice(picture->GetWidth(), picture->GetHeight()));
  if (!device) return nullptr;
  device->DrawBitmap(picture.get(), 0, 0);
  // The device now has the pixels, so the picture is released before text rendering.
  picture.reset();

  if (param.textParam) {
    StampRenderer renderer;
    // Non-zero means failure; the picture is not returned without its text.
    if (renderer.Render(device.get(), *param.textParam) != 0) return nullptr;
  }
  return device->TakeBitmap();
}

}  // namespace varnel
