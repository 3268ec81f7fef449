#ifndef VARNEL_STAMP_ALIGNMENT_H_
#define VARNEL_STAMP_ALIGNMENT_H_

#include <string>

namespace varnel {

// The engines keep alignments as strings and compare them exactly.
// 0 "Left", 1 "Right", 2 "Center"; any other code the empty string.
std::string HorizontalAlignName(int code);
// 0 "Top", 1 "Bottom", 2 "Center"; any other code the empty string.
std::string VerticalAlignName(int code);

}  // namespace varnel

#endif  // VARNEL_STAMP_ALIGNMENT_H_
