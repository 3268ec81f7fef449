/*
 * Runs RenderSealImageWithStamp from encoded bytes to finished bitmap, for raster and OFD seals,
 * with image effects, stamp text, both or neither. Effects are judged against a plain render of
 * the same fixture, against known pixels, or against a reference blur. Image records are filled by
 * position: renderMode, crossOut, blur, blurRadius, colorMode. Where a test compares live
 * allocation counts, the result must be released before the second reading, or it would count as a
 * leak.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "api/test_text_param.h"
#include "effects/blur_reference.h"
#include "effects/random_picture.h"
#include "frontend/platform_scope.h"
#include "platform/ca_object.h"
#include "platform/cca_binarybuf.h"

namespace {

using testsupport::DibPtr;
using ImageParam = varnel::RenderSealParam::ImageParam;
using TextParam = varnel::RenderSealParam::TextParam;

class RenderSealImageWithStampTest : public testsupport::PlatformTest {
 protected:
  // The font is registered for every test because a stamp whose font cannot load makes the whole
  // render null. The text record is rebuilt here too, so a test may change it freely.
  void SetUp() override {
    PlatformTest::SetUp();
    testsupport::RegisterVarnelTestFont();
    text_ = testsupport::StampText("中国测试印章公司专用", 1, 40, 0xFF0000FF);
    text_.verticalAlign = 0;
  }

  // Either record may be null, which leaves out the effects or the text. The file's bytes live
  // only until this returns, so the result must not depend on them.
  DibPtr Run(const char* fixture, ImageParam* image, TextParam* text) {
    std::vector<unsigned char> data = Fixture(fixture);
    varnel::RenderSealParam param{image, text};
    return DibPtr(varnel::RenderSealImageWithStamp(data.data(),
                                                   static_cast<unsigned int>(data.size()), param));
  }

  static uint32_t Pixel(const DibPtr& dib, int x, int y) {
    return dib->GetPixel(CCA_Point(x, y));
  }
  // Counts pixels that differ in any channel, alpha included. The loops follow the size of `a`, so
  // `b` must be at least as large, and neither may be null.
  static int Differences(const DibPtr& a, const DibPtr& b) {
    int count = 0;
    for (int y = 0; y < a->GetHeight(); ++y) {
      for (int x = 0; x < a->GetWidth(); ++x) count += Pixel(a, x, y) != Pixel(b, x, y);
    }
    return count;
  }
  // Allows for rounding in the grey conversion: neighbouring channels may differ by 2, so (100,
  // 102, 104) passes and (255, 0, 0) does not. Alpha is ignored.
  static bool Grey(uint32_t argb) {
    int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return std::abs(r - g) <= 2 && std::abs(g - b) <= 2;
  }

  TextParam text_;
};

TEST_F(RenderSealImageWithStampTest, RasterSealWithEveryEffectLeavesOnlyTheResult) {
  ImageParam image = {0, 1, 1, 2, 1};
  // Read after SetUp, so the font and the platform's own objects are already in the count.
  long before = CA_GetLiveAllocationCount();
  DibPtr result = Run("seal/seal-red.png", &image, &text_);
  ASSERT_NE(result, nullptr);
  // A raster seal keeps its own pixel size, unlike an OFD seal, whose size comes from millimetres
  // and dpi.
  EXPECT_EQ(result->GetWidth(), 60);
  EXPECT_EQ(result->GetHeight(), 40);
  EXPECT_EQ(result->GetFormat(), CA_DIB_ARGB32);
  result.reset();
  EXPECT_EQ(CA_GetLiveAllocationCount(), before);
}

TEST_F(RenderSealImageWithStampTest, OfdSealAt300Dpi) {
  ImageParam image = {0, 1, 1, 3, 2};
  long before = CA_GetLiveAllocationCount();
  DibPtr result = Run("ofd/seal-40mm.ofd", &image, &text_);
  ASSERT_NE(result, nullptr);
  // 300 * 40 / 25.4 = 472.4; the fraction is dropped, not rounded.
  EXPECT_EQ(result->GetWidth(), 472);
  EXPECT_EQ(result->GetHeight(), 472);
  result.reset();
  EXPECT_EQ(CA_GetLiveAllocationCount(), before);
}

TEST_F(RenderSealImageWithStampTest, FontThatCannotLoadGivesNull) {
  text_.fontName = CCA_WString::FromUTF8("No Such Family Anywhere 7f3c");
  ImageParam image = {0, 1, 0, 0, 2};
  // Both layouts are tried. In each, a missing font must fail the whole call and release the seal
  // already made, not return it without its text.
  for (int layout : {0, 1}) {
    text_.layout = layout;
    long before = CA_GetLiveAllocationCount();
    EXPECT_EQ(Run("seal/seal-red.png", &image, &text_), nullptr);
    EXPECT_EQ(CA_GetLiveAllocationCount(), before);
  }
}

TEST_F(RenderSealImageWithStampTest, NullRecordsMeanNoEffectsAndNoText) {
  ImageParam none = {0, 0, 0, 0, 0};
  DibPtr plain = Run("seal/seal-red.png", &none, nullptr);
  DibPtr noImageParam = Run("seal/seal-red.png", nullptr, nullptr);
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(noImageParam, nullptr);
  EXPECT_EQ(Differences(plain, noImageParam), 0);
  // The picture is drawn at (0, 0), one to one: the ring is red.
  EXPECT_EQ(Pixel(plain, 1, 20) & 0x00FFFFFF, 0xFF0000u);

  DibPtr withText = Run("seal/seal-red.png", nullptr, &text_);
  ASSERT_NE(withText, nullptr);
  // Text is drawn even when there is no image record: the two are independent.
  EXPECT_GT(Differences(plain, withText), 0);
}

TEST_F(RenderSealImageWithStampTest, BlurRadiusBelowOneChangesNothing) {
  ImageParam none = {0, 0, 0, 0, 0};
  DibPtr plain = Run("seal/seal-red.png", &none, nullptr);
  // Blur is switched on in both runs; only the radius, zero or negative, keeps it from acting.
  for (int radius : {0, -3}) {
    ImageParam image = {0, 0, 1, radius, 0};
    DibPtr blurred = Run("seal/seal-red.png", &image, nullptr);
    ASSERT_NE(blurred, nullptr);
    EXPECT_EQ(Differences(plain, blurred), 0) << radius;
  }
  ImageParam image = {0, 0, 1, 2, 0};
  DibPtr blurred = Run("seal/seal-red.png", &image, nullptr);
  // The counterpart to the loop: at radius 2 the same fixture does change, so the equality above
  // is not due to a picture that blurring leaves alone.
  EXPECT_GT(Differences(plain, blurred), 0);
}

// The blurred picture is returned as the blur formed it. Blurring opaque
// pixels at these radii leaves alpha at 254, and a device that keeps its
// pixels premultiplied in 8 bits gave back 128 where the blur gave 127.
TEST_F(RenderSealImageWithStampTest, BlurredPictureComesBackByteForByte) {
  struct Picture {
    const char* name;
    int width;
    int height;
    std::vector<unsigned char> bytes;  // straight 0xAARRGGBB, little-endian words
  };
  std::vector<Picture> pictures;
  {
    // A red square on white.
    Picture square{"red square", 40, 40, {}};
    // The square covers 10 to 29 both ways, leaving a white border of 10 pixels for the blur to
    // spread into.
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 40; ++x) {
        const bool red = x >= 10 && x < 30 && y >= 10 && y < 30;
        const unsigned char rgb[3] = {0xFF, static_cast<unsigned char>(red ? 0 : 0xFF),
                                      static_cast<unsigned char>(red ? 0 : 0xFF)};
        // Blue comes first in memory: a red pixel is stored as 00 00 FF FF, which reads as
        // 0xFFFF0000 in a little-endian word.
        square.bytes.insert(square.bytes.end(), {rgb[2], rgb[1], rgb[0], 0xFF});
      }
    }
    pictures.push_back(square);
  }
  {
    Picture opaque{"random opaque", 61, 47, blurtest::RandomPicture(61, 47, 11)};
    // Alpha is the fourth byte of each pixel, at 3, 7, 11 and so on.
    for (size_t i = 3; i < opaque.bytes.size(); i += 4) opaque.bytes[i] = 0xFF;
    pictures.push_back(opaque);
    pictures.push_back(Picture{"random translucent", 29, 40, blurtest::RandomPicture(29, 40, 12)});
  }
  for (const Picture& picture : pictures) {
    DibPtr dib(CCA_Dib::Create(picture.width, picture.height, CA_DIB_ARGB32));
    ASSERT_NE(dib, nullptr);
    // Copied row by row because the source rows are packed tight, while a bitmap's rows may be
    // padded.
    for (int y = 0; y < picture.height; ++y) {
      std::memcpy(dib->GetScanline(y), picture.bytes.data() + size_t(y) * picture.width * 4,
                  size_t(picture.width) * 4);
    }
    CCA_BinaryBuf png;
    // PNG is lossless, so the call under test decodes exactly the bytes that the reference blur
    // starts from.
    ASSERT_TRUE(CA_EncodePng(dib.get(), png));
    for (int radius : {1, 3, 10, 11, 16, 31}) {
      SCOPED_TRACE(std::string(picture.name) + " radius " + std::to_string(radius));
      ImageParam image = {0, 0, 1, radius, 0};
      varnel::RenderSealParam param{&image, nullptr};
      DibPtr result(varnel::RenderSealImageWithStamp(png.GetBuffer(),
                                                             static_cast<unsigned int>(png.GetSize()), param));
      ASSERT_NE(result, nullptr);
      // The reference blurs in place, so each radius needs a new copy of the original picture.
      std::vector<unsigned char> want = picture.bytes;
      blurtest::ReferenceBlur(want.data(), picture.width, picture.height, radius);
      for (int y = 0; y < picture.height; ++y) {
        // Compares all four channels, where a difference of one is a failure, but only width * 4
        // bytes, so row padding does not count.
        ASSERT_EQ(0, std::memcmp(result->GetScanline(y), want.data() + size_t(y) * picture.width * 4,
                                 size_t(picture.width) * 4))
            << "row " << y;
      }
    }
  }
}

TEST_F(RenderSealImageWithStampTest, CrossOutIsRecolouredWithTheSeal) {
  // The diagonal passes the transparent middle of the ring: red from the
  // cross-out, then grey from the colour mode.
  ImageParam crossed = {0, 1, 0, 0, 0};
  DibPtr red = Run("seal/seal-red.png", &crossed, nullptr);
  ASSERT_NE(red, nullptr);
  // (30, 20) is the centre of the 60 by 40 picture, a point that either diagonal crosses.
  EXPECT_EQ(Pixel(red, 30, 20) & 0x00FFFFFF, 0xFF0000u);

  ImageParam grey = {0, 1, 0, 0, 1};
  DibPtr greyed = Run("seal/seal-red.png", &grey, nullptr);
  ASSERT_NE(greyed, nullptr);
  EXPECT_TRUE(Grey(Pixel(greyed, 30, 20)));
  EXPECT_TRUE(Grey(Pixel(greyed, 1, 20)));
  // White would pass as grey too, so this shows that the line is really there.
  EXPECT_NE(Pixel(greyed, 30, 20) & 0x00FFFFFF, 0xFFFFFFu);
}

TEST_F(RenderSealImageWithStampTest, OtherColourModesKeepTheColours) {
  ImageParam none = {0, 0, 0, 0, 0};
  DibPtr plain = Run("seal/seal-red.png", &none, nullptr);
  // Values on either side of the modes 1 and 2 used elsewhere here; they must act like 0, not fail
  // the render.
  for (int mode : {3, -1}) {
    ImageParam image = {0, 0, 0, 0, mode};
    DibPtr result = Run("seal/seal-red.png", &image, nullptr);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(Pixel(result, 1, 20), Pixel(plain, 1, 20)) << mode;
  }
}

TEST_F(RenderSealImageWithStampTest, UndecodableDataGivesNull) {
  ImageParam image = {0, 1, 1, 2, 1};
  testing::internal::CaptureStdout();
  // The inputs fail at different depths, from bytes of no known format to an OFD package that
  // opens but has nothing to draw; each must end in null.
  for (const char* file : {"seal/unknown.bin", "seal/seal-truncated.png",
                           "ofd/malformed-content.ofd", "ofd/empty-document.ofd"}) {
    EXPECT_EQ(Run(file, &image, &text_), nullptr) << file;
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");  // the library prints nothing
  varnel::RenderSealParam param{&image, &text_};
  EXPECT_EQ(varnel::RenderSealImageWithStamp(nullptr, 0, param), nullptr);
}

TEST_F(RenderSealImageWithStampTest, NoDeviceMeansNoPicture) {
  struct Creators {
    static ICA_Device* None(int, int, CA_DibFormat, unsigned int, void*) { return nullptr; }
  };
  ImageParam image = {0, 1, 0, 0, 0};
  long before = CA_GetLiveAllocationCount();
  // First a creator that is called but yields no device, then no creator at all: both must give
  // null and leave no allocation behind.
  varnel::SetDeviceCreator(&Creators::None, nullptr);
  EXPECT_EQ(Run("seal/seal-red.png", &image, &text_), nullptr);
  varnel::SetDeviceCreator(nullptr, nullptr);
  EXPECT_EQ(Run("seal/seal-red.png", &image, &text_), nullptr);
  EXPECT_EQ(CA_GetLiveAllocationCount(), before);
}

TEST_F(RenderSealImageWithStampTest, DeviceStartsWhiteWithZeroAlpha) {
  struct Recorder {
    // A plain function pointer cannot capture, so the test's variable arrives through userData; it
    // must outlive the render.
    static ICA_Device* Make(int w, int h, CA_DibFormat f, unsigned int c, void* userData) {
      *static_cast<unsigned int*>(userData) = c;
      EXPECT_EQ(f, CA_DIB_ARGB32);
      return CA_CreateRasterDevice(w, h, f, c, nullptr);
    }
  };
  // Starts at a value other than the expected one, so the test also fails if the creator is never
  // called.
  unsigned int colour = 0;
  varnel::SetDeviceCreator(&Recorder::Make, &colour);
  DibPtr result = Run("seal/seal-red.png", nullptr, nullptr);
  ASSERT_NE(result, nullptr);
  // Read as 0xAARRGGBB this is alpha 00 with white: an untouched pixel is transparent but has
  // white colour channels.
  EXPECT_EQ(colour, 0xFFFFFFu);
}

}  // namespace
