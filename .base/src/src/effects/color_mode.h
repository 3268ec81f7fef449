#ifndef VARNEL_EFFECTS_COLOR_MODE_H_
#define VARNEL_EFFECTS_COLOR_MODE_H_

class CCA_Dib;

namespace varnel {

// The colour modes recolour a seal picture in place. An indexed bitmap keeps
// its pixels and format and has every non-zero palette entry recoloured. Any
// other format but 7 is replaced by its conversion to format 7: the old
// bitmap is deleted and `bitmap` holds the new one, which the caller owns;
// when the conversion fails `bitmap` is left as it was. Null is ignored.

// Grey: each non-zero pixel keeps its alpha and gets g = (11 red + 16 green
// + 5 blue) >> 5 in red, green and blue.
void ApplyGrayMode(CCA_Dib*& bitmap);

// Black: each pixel other than 0 and opaque white keeps its alpha and turns
// black; in a palette opaque white turns black as well.
void ApplyBlackMode(CCA_Dib*& bitmap);

}  // namespace varnel

#endif  // VARNEL_EFFECTS_COLOR_MODE_H_
