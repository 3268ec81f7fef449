#ifndef VARNEL_EFFECTS_FILTER_CONVOLVE_ISA_H_
#define VARNEL_EFFECTS_FILTER_CONVOLVE_ISA_H_

#include "effects/filter/filter_t.h"
#include "effects/filter/image_t.h"

namespace filter {

// The instruction sets convolve_separable can run on; all give the same bytes.
enum class ConvolveIsa {
  kPortable,
  kSse2,
  kAvx,
};

// Whether this build and this processor can run `isa`.
bool ConvolveIsaAvailable(ConvolveIsa isa);
// The fastest available one, which convolve_separable uses.
ConvolveIsa BestConvolveIsa();

// convolve_separable on the given instruction set. True when the pixels were
// convolved; false when `isa` is unavailable or for the reasons that leave
// convolve_separable's pixels unchanged.
bool ConvolveSeparableOn(ConvolveIsa isa, image_t& image, filter_t& filter);

}  // namespace filter

#endif  // VARNEL_EFFECTS_FILTER_CONVOLVE_ISA_H_
