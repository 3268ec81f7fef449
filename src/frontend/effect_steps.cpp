#include "frontend/effect_steps.h"

#include "effects/blur_image.h"
#include "effects/color_mode.h"
#include "effects/cross_out.h"
#include "platform/cca_dib.h"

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
  picture.reset(working);
}

}  // namespace

void CrossOutStep(DibPtr& picture) {
  OnCopy(picture, [](CCA_Dib*& bitmap) {
    // The line routine cannot draw into an indexed picture (GIF, palette
    // PNG): without 32 bits first, a seal that must show crossed out would
    // show intact.
    if (bitmap->GetBPP() < 24) {
      CCA_Dib* converted = bitmap->CloneConvert(CA_DIB_ARGB32);
      if (converted) {
        delete bitmap;
        bitmap = converted;
      }
    }
    CrossOut(bitmap);
  });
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
