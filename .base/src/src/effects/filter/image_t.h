#ifndef VARNEL_EFFECTS_FILTER_IMAGE_T_H_
#define VARNEL_EFFECTS_FILTER_IMAGE_T_H_

#include <cstdint>

namespace filter {

// A view of pixels it does not own: 4 bytes per pixel, rows packed end to
// end, pixel (x, y) at byte (y * width + x) * 4. `count` is the number of
// pixels; 0 stands for width * height.
struct image_t {
  unsigned char* data = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  int32_t count = 0;
};

}  // namespace filter

#endif  // VARNEL_EFFECTS_FILTER_IMAGE_T_H_
