#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "device_images.h"
#include "platform/cca_font.h"
#include "platform/cca_matrix.h"
#include "support/fixtures.h"

namespace {

using devicetest::At;
using devicetest::DevicePtr;
using devicetest::DibPtr;
using devicetest::InkBox;

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlue = 0xFF0000FFu;
// Anti-aliasing may tint the pixel row or column just outside an edge.
constexpr int kMargin = 1;

// The test font, registered with a context of its own and loaded as the
// library loads fonts. Metrics (tests/fixtures/fonts/README.md): 中 advances
// 1000 with ink (100, -100)-(900, 800); A advances 700 with ink
// (50, 0)-(650, 700); 乙 has no glyph.
class DeviceText : public testing::Test {
 protected:
  void SetUp() override {
    CCA_Context* context = CCA_Context::Create();
    ASSERT_TRUE(context);
    const std::string path = testsupport::SourcePath("tests/fixtures/fonts/VarnelTest.ttf");
    const CCA_WString family = CCA_WString::FromUTF8("Varnel Test");
    ASSERT_TRUE(context->RegisterFontFile(family, path.c_str()));
    font_.reset(new CCA_Font(nullptr));
    ASSERT_NE(font_->LoadFont(family, family, CA_FONT_CHARSET_GB, 400, 0), 0);
  }
  void TearDown() override {
    font_.reset();
    CCA_Context::Destroy();
  }

  // Draws `text` in blue on a white device and returns the bitmap.
  DibPtr Draw(const char16_t* text, int count, float size, const CCA_Matrix& matrix,
              int* result = nullptr) {
    DevicePtr device = devicetest::NewDevice(120, 120, kWhite);
    if (!device) return nullptr;
    const int drawn = device->DrawText(text, count, font_.get(), size, &matrix, kBlue);
    if (result) *result = drawn;
    return devicetest::Take(*device);
  }

  // Ink lies within [left, right) x [top, bottom) widened by kMargin, and
  // reaches its edges to within kMargin.
  static void ExpectInkBox(const CCA_Dib& dib, int left, int top, int right, int bottom) {
    InkBox ink = devicetest::FindInk(dib, kWhite, 8);
    ASSERT_FALSE(ink.empty());
    EXPECT_NEAR(ink.left, left, kMargin);
    EXPECT_NEAR(ink.top, top, kMargin);
    EXPECT_NEAR(ink.right, right, kMargin);
    EXPECT_NEAR(ink.bottom, bottom, kMargin);
  }

  std::unique_ptr<CCA_Font> font_;
};

TEST_F(DeviceText, FullWidthGlyphInkFillsItsBoxInTheColour) {
  const char16_t text[] = {0x4E2D};  // 中
  int result = 0;
  // Size 40 at (20, 60): ink x 20+4..20+36, y 60-32..60+4.
  DibPtr dib = Draw(text, 1, 40, CCA_Matrix(1, 0, 0, 1, 20, 60), &result);
  ASSERT_TRUE(dib);
  EXPECT_NE(result, 0);
  ExpectInkBox(*dib, 24, 28, 56, 64);
  // Pixel-aligned edges: the inside is the exact colour.
  for (int y = 28; y < 64; y += 5) {
    for (int x = 24; x < 56; x += 5) ASSERT_EQ(At(*dib, x, y), kBlue) << x << ", " << y;
  }
}

TEST_F(DeviceText, GlyphsAdvanceByTheirOwnWidthsAndMissingOnesTakeNoRoom) {
  const char16_t text[] = {0x4E59, 0x4E2D, 0x4E59, u'A'};  // 乙中乙A
  DibPtr dib = Draw(text, 4, 40, CCA_Matrix(1, 0, 0, 1, 10, 60));
  ASSERT_TRUE(dib);
  // 中 at 10 (ink 14..46); A at 10 + 40 (ink 52..76, 60-28..60).
  ExpectInkBox(*dib, 14, 28, 76, 64);
  EXPECT_EQ(At(*dib, 48, 40), kWhite);  // between the glyphs
  EXPECT_EQ(At(*dib, 60, 30), kWhite);  // above A, beside 中
  EXPECT_EQ(At(*dib, 60, 40), kBlue);
}

TEST_F(DeviceText, MatrixTurnsAndScalesTheRun) {
  struct Case {
    const char* name;
    CCA_Matrix matrix;
    float size;
    InkBox box;
  };
  // (u, v) of text space maps to (a*u + c*v + e, b*u + d*v + f); 中 at size
  // 40 has ink u 4..36, v -32..4.
  const Case cases[] = {
      {"turned 90 degrees clockwise", CCA_Matrix(0, 1, -1, 0, 60, 20), 40, {56, 24, 92, 56}},
      {"turned 180 degrees", CCA_Matrix(-1, 0, 0, -1, 100, 60), 40, {64, 56, 96, 92}},
      {"size from the matrix", CCA_Matrix(2, 0, 0, 2, 10, 80), 20, {14, 48, 46, 84}},
      {"size 4 millimetres on a 10 px/mm page",
       CCA_Matrix(10, 0, 0, 10, 20, 60),
       4,
       {24, 28, 56, 64}},
  };
  const char16_t text[] = {0x4E2D};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DibPtr dib = Draw(text, 1, c.size, c.matrix);
    ASSERT_TRUE(dib);
    ExpectInkBox(*dib, c.box.left, c.box.top, c.box.right, c.box.bottom);
  }
}

TEST_F(DeviceText, AdvanceFollowsTheMatrixXAxis) {
  const char16_t text[] = {u'A', u'A'};
  // Turned 90 degrees: the second A sits 28 pixels below the first.
  DibPtr dib = Draw(text, 2, 40, CCA_Matrix(0, 1, -1, 0, 60, 10));
  ASSERT_TRUE(dib);
  // A: u 2..26 then 30..54; v -28..0 -> x 60..88.
  ExpectInkBox(*dib, 60, 12, 88, 64);
  EXPECT_EQ(At(*dib, 70, 38), kWhite);  // the gap between the two
}

TEST_F(DeviceText, RefusesNonFiniteSizesAndMatrices) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    float size;
    CCA_Matrix matrix;
  };
  const Case cases[] = {
      {"NaN size", nan, CCA_Matrix(1, 0, 0, 1, 20, 60)},
      {"infinite size", inf, CCA_Matrix(1, 0, 0, 1, 20, 60)},
      {"negative infinite size", -inf, CCA_Matrix(1, 0, 0, 1, 20, 60)},
      {"NaN offset", 40, CCA_Matrix(1, 0, 0, 1, nan, 60)},
      {"infinite scale", 40, CCA_Matrix(inf, 0, 0, 1, 20, 60)},
      {"NaN rotation", 40, CCA_Matrix(nan, nan, nan, nan, 20, 60)},
  };
  const char16_t text[] = {0x4E2D};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int result = 1;
    DibPtr dib = Draw(text, 1, c.size, c.matrix, &result);
    ASSERT_TRUE(dib);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(devicetest::FindInk(*dib, kWhite, 0).empty());
  }
}

TEST_F(DeviceText, DrawsNothingForNothingToDraw) {
  const char16_t text[] = {0x4E2D, 0x4E59};
  const CCA_Matrix place(1, 0, 0, 1, 20, 60);
  const CCA_Matrix flat(0, 0, 0, 0, 20, 60);
  struct Case {
    const char* name;
    const char16_t* text;
    int count;
    float size;
    const CCA_Matrix* matrix;
    bool succeeds;
  };
  const Case cases[] = {
      {"size 0", text, 1, 0, &place, true},
      {"no units", text, 0, 40, &place, true},
      {"only a unit without a glyph", text + 1, 1, 40, &place, true},
      {"a matrix that flattens everything", text, 1, 40, &flat, true},
      {"no matrix", text, 1, 40, nullptr, false},
      {"no text", nullptr, 1, 40, &place, false},
      {"negative count", text, -1, 40, &place, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DevicePtr device = devicetest::NewDevice(120, 120, kWhite);
    ASSERT_TRUE(device);
    const int result = device->DrawText(c.text, c.count, font_.get(), c.size, c.matrix, kBlue);
    EXPECT_EQ(result != 0, c.succeeds);
    DibPtr dib = devicetest::Take(*device);
    EXPECT_TRUE(devicetest::FindInk(*dib, kWhite, 0).empty());
  }
}

TEST_F(DeviceText, RefusesAFontWithoutFace) {
  CCA_Font unloaded(nullptr);
  DevicePtr device = devicetest::NewDevice(10, 10, kWhite);
  ASSERT_TRUE(device);
  const char16_t text[] = {u'A'};
  const CCA_Matrix matrix;
  EXPECT_EQ(device->DrawText(text, 1, &unloaded, 10, &matrix, kBlue), 0);
  EXPECT_EQ(device->DrawText(text, 1, nullptr, 10, &matrix, kBlue), 0);
}

TEST_F(DeviceText, TranslucentColourIsStraightAlpha) {
  const char16_t text[] = {0x4E2D};
  DevicePtr device = devicetest::NewDevice(120, 120, 0x00FFFFFFu);
  ASSERT_TRUE(device);
  const CCA_Matrix matrix(1, 0, 0, 1, 20, 60);
  ASSERT_NE(device->DrawText(text, 1, font_.get(), 40, &matrix, 0x80FF0000u), 0);
  DibPtr dib = devicetest::Take(*device);
  EXPECT_LE(devicetest::ChannelDiff(At(*dib, 40, 40), 0x80FF0000u), 1);
  EXPECT_EQ(At(*dib, 5, 5), 0x00FFFFFFu);
}

}  // namespace
