/*
 * Runs each effect on a clone that takes the picture's place; when no clone can be had, the
 * picture stays as it was and the effect is skipped.
 */
#include "frontend/effect_steps.h"

#include "effects/blur_image.h"
#include "effects/color_mode.h"
#include "effects/cross_out.h"

namespace varnel {

namespace {

template <class Effect>
void OnCopy(DibPtr& picture, Effect effect) {
  DibPtr copy(picture->Clone());
  if (!copy) return;
  picture.reset();
  // The effects take the bitmap by reference and may replace it.
  CCA_Dib* working = copy.release();
  effect(working);
  // Takes back whichever pointer the effect left, since the released one may already have been
  // deleted.
  picture.reset(working);
}

}  // namespace

void CrossOutStep(DibPtr& picture) {
  OnCopy(picture, [](CCA_Dib*& bitmap) { CrossOut(bitmap); });
}

void ColorModeStep(DibPtr& picture, bool black) {
  OnCopy(picture, [black](CCA_Dib*& bitmap) {
    if (black) {
      ApplyBlackMode(bitmap);
    } else {
      ApplyGrayMode(bitmap);
    }
  });
}

void BlurStep(DibPtr& picture, int radius) {
  OnCopy(picture, [radius](CCA_Dib*& bitmap) { BlurImage(bitmap, radius); });
}

}  // namespace varnel
