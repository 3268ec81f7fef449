#ifndef VARNEL_STAMP_STAMP_MATH_H_
#define VARNEL_STAMP_STAMP_MATH_H_

namespace varnel {

// Rounds toward zero through a 32-bit integer and back to float. Values
// outside the 32-bit range saturate and NaN gives 0, where a plain cast would
// be undefined.
float TruncToInt32(float value);

// The metric of a glyph (thousandths of the em) at em size `size`, as the
// layouts form it: (float)metric * size / 1000 in single precision.
float GlyphMetricAt(int metric, float size);

}  // namespace varnel

#endif  // VARNEL_STAMP_STAMP_MATH_H_
