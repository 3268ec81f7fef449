#ifndef VARNEL_EFFECTS_FILTER_CONVOLVE_SEPARABLE_H_
#define VARNEL_EFFECTS_FILTER_CONVOLVE_SEPARABLE_H_

#include "effects/filter/filter_t.h"
#include "effects/filter/image_t.h"

namespace filter {

// Convolves the view in place with `filter`, first along rows, then along
// columns, samples beyond an edge repeating the edge pixel. The filter is
// normalised first. Each output byte is the tap-by-tap double sum of the
// weighted samples, limited to 255 and truncated; kernels with negative
// weights can make sums below 0, which give 0, and a NaN gives 255.
// `count` 0 becomes width * height.
//
// The pixels stay unchanged when the view is unusable (no data, a side not
// positive, more than 2^31 - 1 pixels, or a `count` other than 0 or
// width * height), when the filter has no weights or its size is not
// 2 * radius + 1, and when working memory cannot be had. Working memory is
// at most 32 bytes per pixel: a ring of up to 2 * radius + 8 rows of sums,
// never more rows than the picture has.
void convolve_separable(image_t& image, filter_t& filter);

}  // namespace filter

#endif  // VARNEL_EFFECTS_FILTER_CONVOLVE_SEPARABLE_H_
