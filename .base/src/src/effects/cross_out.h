#ifndef VARNEL_EFFECTS_CROSS_OUT_H_
#define VARNEL_EFFECTS_CROSS_OUT_H_

class CCA_Dib;

namespace varnel {

// Crosses the seal out in place: both diagonals, three pixels wide, in opaque
// red, replacing alpha too. Bitmaps of fewer than 24 or more than 32 bits
// per pixel (the brush has no bytes for those) and null are left alone.
void CrossOut(CCA_Dib* bitmap);

// The cross-out's line: a Bresenham walk from (x0, y0) towards (x1, y1),
// the end point itself not drawn, stamping a 3 x 3 brush clipped to the
// bitmap at every step. A pixel of B bytes receives the last B bytes of the
// little-endian 0xFFFF0000 (24 bits per pixel: 00 FF FF).
void DrawThickLine(CCA_Dib* bitmap, int x0, int y0, int x1, int y1);

}  // namespace varnel

#endif  // VARNEL_EFFECTS_CROSS_OUT_H_
