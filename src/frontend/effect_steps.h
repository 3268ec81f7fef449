#ifndef VARNEL_FRONTEND_EFFECT_STEPS_H_
#define VARNEL_FRONTEND_EFFECT_STEPS_H_

#include "varnel/owners.h"

namespace varnel {

// One effect step each: clone the picture, drop the one it replaces and
// apply the effect to the clone. When no clone can be made the step is
// skipped and `picture` stays as it was.
void CrossOutStep(DibPtr& picture);
// Black when `black`, grey otherwise; the transform may hand back a
// converted bitmap, which `picture` then holds.
void ColorModeStep(DibPtr& picture, bool black);
void BlurStep(DibPtr& picture, int radius);

}  // namespace varnel

#endif  // VARNEL_FRONTEND_EFFECT_STEPS_H_
