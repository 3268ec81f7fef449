/*
 * Checks the grey and black colour modes on each kind of bitmap they accept. Transforms are run
 * through a helper that hands over the raw pointer and takes back what is left in it, which lets
 * the tests tell recolouring in place from replacement. Direct 32-bit pixels and palettes keep
 * their bitmap, 24-bit and 16-bit pictures come back as a new 32-bit one, and a failed conversion
 * or a null pointer changes nothing.
 */
#include "effects/color_mode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "effects/dib_maker.h"
#include "platform/ca_object.h"
#include "platform/cca_dib.h"
#include "platform/cca_geometry.h"

namespace {

using effectstest::DibPtr;
using effectstest::MakeArgb;
using effectstest::MakeFilled;
using effectstest::Pixels;

// These wrappers give both modes one function pointer type, so the case tables can hold either.
void Gray(CCA_Dib*& bitmap) { varnel::ApplyGrayMode(bitmap); }
void Black(CCA_Dib*& bitmap) { varnel::ApplyBlackMode(bitmap); }

// Runs a transform through the by-reference interface and takes back
// whatever bitmap it leaves.
DibPtr Apply(void (*transform)(CCA_Dib*&), DibPtr bitmap) {
  // Released first because the transform may delete this bitmap and store another in raw; a smart
  // pointer still holding it would delete it a second time.
  CCA_Dib* raw = bitmap.release();
  transform(raw);
  return DibPtr(raw);
}

// Colours are written as 0xAARRGGBB; before fills the whole picture and after is expected in every
// pixel.
struct PixelCase {
  const char* name;
  void (*transform)(CCA_Dib*&);
  uint32_t before;
  uint32_t after;
};

// Pure red, green and blue give 87, 127 and 39, which add up to 253, yet white must stay 255. The
// weighted channels therefore have to be summed before the result is truncated. Black mode turns
// every listed colour except opaque white to black and keeps its alpha, so half-transparent white
// becomes 0x80000000.
TEST(ColorModeTest, PixelRules) {
  const PixelCase cases[] = {
      {"grey red", Gray, 0xFFFF0000, 0xFF575757},
      {"grey green", Gray, 0xFF00FF00, 0xFF7F7F7F},
      {"grey blue", Gray, 0xFF0000FF, 0xFF272727},
      {"grey white", Gray, 0xFFFFFFFF, 0xFFFFFFFF},
      {"grey keeps alpha", Gray, 0x40FF0000, 0x40575757},
      {"grey transparent black", Gray, 0x00000000, 0x00000000},
      {"black semi-transparent white", Black, 0x80FFFFFF, 0x80000000},
      {"black red", Black, 0xFFFF0000, 0xFF000000},
      {"black opaque white", Black, 0xFFFFFFFF, 0xFFFFFFFF},
      {"black transparent black", Black, 0x00000000, 0x00000000},
      {"black transparent colour", Black, 0x00123456, 0x00000000},
  };
  for (const PixelCase& c : cases) {
    SCOPED_TRACE(c.name);
    DibPtr bitmap = MakeArgb(2, 3, std::vector<uint32_t>(6, c.before));
    // Kept only to compare addresses; it is not dereferenced after the transform.
    const CCA_Dib* original = bitmap.get();
    bitmap = Apply(c.transform, std::move(bitmap));
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap.get(), original) << "a format-7 bitmap is recoloured in place";
    EXPECT_EQ(Pixels(*bitmap), std::vector<uint32_t>(6, c.after));
  }
}

// All six pixels differ, so a pixel that is skipped, repeated or written to the wrong place cannot
// go unnoticed as it could in a uniform picture.
TEST(ColorModeTest, EveryPixelOfAMixedPicture) {
  const std::vector<uint32_t> before = {0xFFFF0000, 0x00000000, 0xFFFFFFFF,
                                        0x80FFFFFF, 0xFF00FF00, 0x7F0000FF};
  DibPtr gray = Apply(Gray, MakeArgb(3, 2, before));
  EXPECT_EQ(Pixels(*gray), (std::vector<uint32_t>{0xFF575757, 0x00000000, 0xFFFFFFFF,
                                                  0x80FFFFFF, 0xFF7F7F7F, 0x7F272727}));
  DibPtr black = Apply(Black, MakeArgb(3, 2, before));
  EXPECT_EQ(Pixels(*black), (std::vector<uint32_t>{0xFF000000, 0x00000000, 0xFFFFFFFF,
                                                   0x80000000, 0xFF000000, 0x7F000000}));
}

TEST(ColorModeTest, IndexedBitmapsRecolourThePaletteOnly) {
  struct Case {
    const char* name;
    void (*transform)(CCA_Dib*&);
    std::vector<uint32_t> after;
  };
  const std::vector<uint32_t> palette = {0xFFFFFFFF, 0x00000000, 0xFFFF0000, 0x80FFFFFF};
  // Palettes follow a different rule for white in black mode: the opaque white entry becomes
  // 0xFF000000, while the same colour stored directly in a 32-bit pixel stays white. Grey gives
  // the same values as for direct pixels.
  const Case cases[] = {
      {"black", Black, {0xFF000000, 0x00000000, 0xFF000000, 0x80000000}},
      {"grey", Gray, {0xFFFFFFFF, 0x00000000, 0xFF575757, 0x80FFFFFF}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DibPtr bitmap(CCA_Dib::Create(2, 2, CA_DIB_INDEXED8));
    ASSERT_TRUE(bitmap);
    ASSERT_TRUE(bitmap->SetPaletteSize(int(palette.size())));
    for (size_t i = 0; i < palette.size(); ++i) bitmap->SetPaletteEntry(int(i), palette[i]);
    // Pixel i uses palette entry i.
    for (int i = 0; i < 4; ++i) bitmap->GetBuffer()[(i / 2) * bitmap->GetPitch() + i % 2] = i;
    // Taken before the transform to show that the pixel indices stay as they are and only the
    // palette entries change.
    const std::vector<unsigned char> indices = effectstest::RowBytes(*bitmap);
    const CCA_Dib* original = bitmap.get();

    bitmap = Apply(c.transform, std::move(bitmap));
    ASSERT_EQ(bitmap.get(), original);
    EXPECT_EQ(bitmap->GetFormat(), CA_DIB_INDEXED8);
    EXPECT_EQ(effectstest::RowBytes(*bitmap), indices);
    // Asserted before the loop below, which reads one entry for each expected colour.
    ASSERT_EQ(bitmap->GetPaletteSize(), int(palette.size()));
    for (size_t i = 0; i < palette.size(); ++i) {
      EXPECT_EQ(bitmap->GetPaletteEntry(int(i)), c.after[i]) << "entry " << i;
    }
  }
}

// Other formats come back as a new format-7 bitmap; the old one is deleted
// (the test main reports it if not).
TEST(ColorModeTest, OtherFormatsAreReplacedByFormat7) {
  struct Case {
    const char* name;
    CA_DibFormat format;
    void (*transform)(CCA_Dib*&);
    uint32_t before;
    uint32_t after;
  };
  // These sources store no alpha, so every expected result is opaque. The 16-bit cases use
  // channels at zero or full strength, which keeps the expected values free of the rounding that
  // middle tones suffer in five or six bits.
  const Case cases[] = {
      {"24-bit grey", CA_DIB_RGB24, Gray, 0xFFFF0000, 0xFF575757},
      {"24-bit black", CA_DIB_RGB24, Black, 0xFF00FF00, 0xFF000000},
      {"24-bit black keeps white", CA_DIB_RGB24, Black, 0xFFFFFFFF, 0xFFFFFFFF},
      {"16-bit grey", CA_DIB_RGB565, Gray, 0xFFFFFFFF, 0xFFFFFFFF},
      {"16-bit black", CA_DIB_RGB565, Black, 0xFFFF0000, 0xFF000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DibPtr bitmap = MakeFilled(3, 2, c.format, c.before);
    ASSERT_TRUE(bitmap);
    const CCA_Dib* original = bitmap.get();
    bitmap = Apply(c.transform, std::move(bitmap));
    ASSERT_TRUE(bitmap);
    EXPECT_NE(bitmap.get(), original);
    // The replacement must be the 32-bit format even for grey, whose result a 24-bit bitmap could
    // also have held.
    EXPECT_EQ(bitmap->GetFormat(), CA_DIB_ARGB32);
    EXPECT_EQ(bitmap->GetWidth(), 3);
    EXPECT_EQ(bitmap->GetHeight(), 2);
    EXPECT_EQ(Pixels(*bitmap), std::vector<uint32_t>(6, c.after));
  }
}

TEST(ColorModeTest, FailedConversionLeavesTheBitmap) {
  // Each mode gets its own new bitmap, so a change made by the first cannot hide one made by the
  // second.
  for (void (*transform)(CCA_Dib*&) : {Gray, Black}) {
    DibPtr bitmap = MakeFilled(4, 4, CA_DIB_RGB24, 0xFFFF0000);
    ASSERT_TRUE(bitmap);
    const std::vector<unsigned char> bytes = effectstest::RowBytes(*bitmap);
    const CCA_Dib* original = bitmap.get();
    // The bitmap and the copy of its bytes are made before failures begin, so the conversion
    // inside the transform is what fails. Normal allocation returns before the assertions, which
    // may end the test early.
    CA_SetAllocationFailAfter(0);
    bitmap = Apply(transform, std::move(bitmap));
    CA_SetAllocationFailAfter(-1);
    ASSERT_EQ(bitmap.get(), original);
    EXPECT_EQ(bitmap->GetFormat(), CA_DIB_RGB24);
    EXPECT_EQ(effectstest::RowBytes(*bitmap), bytes);
  }
}

// The modes take the pointer by reference, so the test passes a variable and checks that it is
// still null after both calls.
TEST(ColorModeTest, NullIsIgnored) {
  CCA_Dib* bitmap = nullptr;
  varnel::ApplyGrayMode(bitmap);
  varnel::ApplyBlackMode(bitmap);
  EXPECT_EQ(bitmap, nullptr);
}

}  // namespace
