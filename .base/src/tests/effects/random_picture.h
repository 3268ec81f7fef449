#ifndef VARNEL_TESTS_EFFECTS_RANDOM_PICTURE_H_
#define VARNEL_TESTS_EFFECTS_RANDOM_PICTURE_H_

#include <cstdint>
#include <random>
#include <vector>

namespace blurtest {

// width * height pixels of 4 random bytes; the same seed gives the same
// bytes everywhere (the engine's output is fixed by the standard).
inline std::vector<unsigned char> RandomPicture(int width, int height, uint32_t seed) {
  std::mt19937 engine(seed);
  std::vector<unsigned char> bytes(size_t(width) * height * 4);
  for (unsigned char& b : bytes) b = static_cast<unsigned char>(engine() >> 24);
  return bytes;
}

}  // namespace blurtest

#endif  // VARNEL_TESTS_EFFECTS_RANDOM_PICTURE_H_
