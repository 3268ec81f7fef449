#ifndef VARNEL_TESTS_PLATFORM_IMAGING_IMAGE_FIXTURES_H_
#define VARNEL_TESTS_PLATFORM_IMAGING_IMAGE_FIXTURES_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/cca_dib.h"

// Decoding helpers and the patterns that tests/fixtures/images/make_images.py
// draws (see its docstring).
namespace imagetest {

using DibPtr = std::unique_ptr<CCA_Dib>;

struct Decoded {
  DibPtr dib;
  int detected = -1;  // -1: not reported
};

std::vector<unsigned char> FixtureBytes(const std::string& name);
Decoded DecodeBytes(const std::vector<unsigned char>& bytes, int format = 0);
Decoded DecodeFixture(const std::string& name);

uint32_t Argb(unsigned a, unsigned r, unsigned g, unsigned b);
uint32_t PatternPalette(int i);  // opaque
int PatternIndex(int x, int y, int colours);
uint32_t PatternColour(int x, int y);  // opaque
unsigned PatternAlpha(int x, int y);
unsigned PatternGrey(int x, int y);

constexpr int kWidth = 7;
constexpr int kHeight = 5;

// Every pixel of `dib` against `expected`, reporting the first mismatches.
void ExpectPixels(const CCA_Dib& dib, const std::function<uint32_t(int, int)>& expected);

}  // namespace imagetest

#endif  // VARNEL_TESTS_PLATFORM_IMAGING_IMAGE_FIXTURES_H_
