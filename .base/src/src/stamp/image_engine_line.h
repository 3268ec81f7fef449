#ifndef VARNEL_STAMP_IMAGE_ENGINE_LINE_H_
#define VARNEL_STAMP_IMAGE_ENGINE_LINE_H_

#include "stamp/image_engine.h"

namespace varnel {

// Stamp text as one straight line, rotated by `angle` about the left end of
// its baseline. The em size follows from the line width: n units of size
// `fontSize` span `widthPercent` percent of the device width, and Draw stores
// that size in `fontSize`. The whole text goes to the device in one call.
//
// Draw returns whether the device drew the line; false without drawing for
// an empty text or a null font. A line whose matrix would not be finite (a
// non-finite `angle`) is not handed to the device and counts as a device
// failure: "Draw Line Error" to `errorCallback` and false.
class ImageEngine_Line : public ImageEngine {
 public:
  bool Draw(ICA_Device* device) override;
};

}  // namespace varnel

#endif  // VARNEL_STAMP_IMAGE_ENGINE_LINE_H_
