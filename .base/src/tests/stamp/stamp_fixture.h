#ifndef VARNEL_TESTS_STAMP_STAMP_FIXTURE_H_
#define VARNEL_TESTS_STAMP_STAMP_FIXTURE_H_

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/cca_font.h"
#include "platform/cca_matrix.h"
#include "varnel/varnel.h"

namespace stamptest {

// "Varnel Test" (tests/fixtures/fonts/README.md): CJK glyphs advance 1000,
// height 800, ink from -100 to 800; 'A' 700/700; 'i' 250/750; 'a' 500/600;
// 'b' 500/610; 'm' 800 regular, 900 bold, 850 italic; 乙 has no glyph.
extern const char16_t kFamily[];
extern const char16_t kTenCjk[];   // ten full-width glyphs
extern const char16_t kFourCjk[];  // 中国测试
extern const char16_t kNoGlyph;    // 乙

// Stamp text in the test family, black, straight, left/bottom, no offsets.
varnel::RenderSealParam::TextParam Param(const char16_t* text);

// The process context with the three "Varnel Test" faces registered; gone
// again after each test.
class StampTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// What an ErrorCallback received, in order. Cleared by StampTest.
std::vector<std::pair<int, std::string>>& Reports();
void RecordReport(int code, const std::string& message);

// A placement matrix's rotation, in degrees (-180, 180].
double RotationOf(const CCA_Matrix& m);
// The centre of a glyph run of advance `w` placed by `m`: the middle of its
// baseline.
void BaselineCentre(const CCA_Matrix& m, float w, double& x, double& y);

}  // namespace stamptest

#endif  // VARNEL_TESTS_STAMP_STAMP_FIXTURE_H_
