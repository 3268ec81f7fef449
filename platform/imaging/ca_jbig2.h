#ifndef VARNEL_PLATFORM_IMAGING_CA_JBIG2_H_
#define VARNEL_PLATFORM_IMAGING_CA_JBIG2_H_

// The one place that includes jbig2dec. It reports errors through a
// callback, which the decoder keeps silent, and by status.
#include <cstddef>
#include <cstdint>

#include <jbig2.h>

// jbig2.h defines `inline` away for old C compilers, which breaks every C++
// header included after it.
#ifdef inline
#undef inline
#endif

#endif  // VARNEL_PLATFORM_IMAGING_CA_JBIG2_H_
