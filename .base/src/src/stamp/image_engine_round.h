#ifndef VARNEL_STAMP_IMAGE_ENGINE_ROUND_H_
#define VARNEL_STAMP_IMAGE_ENGINE_ROUND_H_

#include <string>

#include "stamp/image_engine.h"

namespace varnel {

// Stamp text round the ellipse inscribed in the device, one unit per text
// call, clockwise at equal steps of polar angle, each glyph centred on its
// point of the ellipse with its top outward. The ellipse's semi-axes are the
// half device size less the offsets and two thirds of `fontSize` (the em in
// device pixels); the start point comes from the alignment pair.
//
// Draw returns true once every glyph went to the device (whatever the device
// answered) and false for an empty text. Degenerate ellipses draw nothing
// and return false, so that the device never receives an absurd or
// non-finite position: an offset larger than the half size (whose unsigned
// difference would wrap to a semi-axis of about 4e9 pixels), and a semi-axis
// of zero (which puts every glyph at a position that is not a number). A
// glyph whose matrix is not finite for any other reason is skipped.
class ImageEngine_Round : public ImageEngine {
 public:
  bool Draw(ICA_Device* device) override;

  // 0, 90, 180 or 270 degrees: where the first glyph sits (left end of the
  // horizontal axis, top, right end, bottom).
  static int StartAngle(const std::string& horizontalAlign, const std::string& verticalAlign);
};

}  // namespace varnel

#endif  // VARNEL_STAMP_IMAGE_ENGINE_ROUND_H_
