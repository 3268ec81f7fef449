#ifndef VARNEL_TESTS_EFFECTS_BLUR_REFERENCE_H_
#define VARNEL_TESTS_EFFECTS_BLUR_REFERENCE_H_

#include <vector>

namespace blurtest {

// The separable convolution written as plainly as the rule reads, the oracle
// of the fast one: a whole-picture working buffer of four doubles per pixel
// starting at 0.0; the rows pass adds (double)byte * weight tap by tap into
// it, the columns pass (column by column) sums working value * weight tap by
// tap from 0.0, limits to 255 and truncates. Samples beyond an edge repeat
// the edge pixel. `pixels` holds width * height pixels of 4 bytes, rows
// packed; `weights` has an odd size, the centre tap in the middle, and is
// scaled to sum 1 first unless its sum is within 1e-6 of 1.
void ReferenceConvolve(unsigned char* pixels, int width, int height, std::vector<double> weights);

// The box blur of `radius`: 2r + 1 weights of 1.0 / (2r + 1); nothing below 1.
void ReferenceBlur(unsigned char* pixels, int width, int height, int radius);

}  // namespace blurtest

#endif  // VARNEL_TESTS_EFFECTS_BLUR_REFERENCE_H_
