#ifndef VARNEL_EFFECTS_BLUR_IMAGE_H_
#define VARNEL_EFFECTS_BLUR_IMAGE_H_

class CCA_Dib;

namespace varnel {

// Softens the picture with a box filter of `radius` (all four channels,
// alpha included, samples beyond an edge repeating the edge pixel), bit for
// bit the tap-by-tap double-precision box blur. A radius below 1 and null
// leave `bitmap` unchanged.
//
// A bitmap of 32 bits per pixel with rows of exactly width * 4 bytes is
// blurred in place and never replaced. Any other bitmap (indexed, 16 or 24
// bits) is not read as if it had that layout: its conversion to format 7 is
// blurred, the old bitmap is deleted and `bitmap` holds the new one, which
// the caller owns. When the conversion or the working memory cannot be had,
// `bitmap` stays as it was.
void BlurImage(CCA_Dib*& bitmap, int radius);

}  // namespace varnel

#endif  // VARNEL_EFFECTS_BLUR_IMAGE_H_
