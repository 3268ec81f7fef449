#ifndef VARNEL_PLATFORM_IMAGING_JBIG2_SEGMENTS_H_
#define VARNEL_PLATFORM_IMAGING_JBIG2_SEGMENTS_H_

#include <cstddef>

namespace image_decoders {

// Reads the segment headers of a JBIG2 file or embedded stream, and the
// fields of each segment that size the work its decoding does: page and
// region sizes, symbol, instance and pattern counts. False when one is
// beyond what a real picture needs (jbig2dec would spend seconds or more on
// it). A stream cut short, or one whose last segment has no stated length,
// passes as far as it goes: its decoding stops there too.
bool Jbig2WithinLimits(const unsigned char* data, std::size_t size, bool embedded);

}  // namespace image_decoders

#endif  // VARNEL_PLATFORM_IMAGING_JBIG2_SEGMENTS_H_
