/*
 * Draws a signature's seal from a parsed page onto a device and checks the pixels, the calls the
 * plug-in receives and the cached picture. Render is the common route: the page, its seal
 * annotation, a fake plug-in and the options go into RenderSignature, and the device's bitmap
 * comes back. The cache belongs to the TestVarnel object, so renders share a picture only while
 * they use the same one. Picture and text are governed by separate option records, and either can
 * be left out.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "frontend/platform_scope.h"
#include "api/test_text_param.h"
#include "frontend/test_varnel.h"
#include "platform/cofd_annotationseal.h"
#include "platform/cofd_multimedia.h"
#include "platform/cofd_page.h"
#include "sealsource/fake_oes_plugin.h"
#include "sealsource/holder_document.h"

namespace {

using testsupport::DibPtr;
using testsupport::FakeOesPlugin;
using testsupport::TestVarnel;

// sig-basic.ofd: a 100 mm page with one seal at 30,40 40x40 mm (clip 5 5 30
// 30), whose SignedValue holds an 8 x 8 blue PNG and whose seal file is text.
// Drawn at 2 pixels per millimetre: the seal covers (60,80)-(140,160) and
// the clip (70,90)-(130,150).
class RenderSignatureTest : public testsupport::PlatformTest {
 protected:
  // The platform context must exist before the document is loaded and the font registered.
  void SetUp() override {
    PlatformTest::SetUp();
    Load("ofd/sig-basic.ofd");
    // The seal file is no picture: the plug-in answers from the SignedValue.
    plugin_.secondStatus = 1;
    testsupport::RegisterVarnelTestFont();
    text_ = testsupport::StampText("中国测试印章公司专用合同", 0, 12, 0xFF00A000);
  }
  // The first page of a fixture and its only seal annotation.
  void Load(const char* fixture) {
    // The old page goes first because it belongs to the document that the next line replaces. From
    // here until the end of Load, seal_ must not be used.
    page_.reset();
    holder_.reset(new testsupport::HolderDocument(fixture));
    ASSERT_NE(holder_->GetDocument(), nullptr);
    page_.reset(holder_->GetDocument()->LoadPage(0, 1));
    ASSERT_NE(page_, nullptr);
    ASSERT_NE(page_->ParseContents(), 0);
    ASSERT_EQ(page_->GetSealAnnotationCount(), 1);
    // Borrowed from the page, and valid only as long as page_ is.
    seal_ = page_->GetSealAnnotation(0);
  }
  void TearDown() override {
    // Page, then document, then platform context: each is released before what it was made from.
    page_.reset();
    holder_.reset();
    PlatformTest::TearDown();
  }

  // Renders onto a new white 200 x 200 device and returns its bitmap.
  DibPtr Render(varnel::Varnel& varnel, varnel::RenderSealParam::ImageParam* image,
                varnel::RenderSealParam::TextParam* text) {
    // A fresh white device for each call, so ink in the result comes from this render alone.
    std::unique_ptr<ICA_Device> device(
        CA_CreateRasterDevice(200, 200, CA_DIB_ARGB32, 0xFFFFFFFFu, nullptr));
    varnel::RenderSealParam param{image, text};
    // The address of datum_ serves as plug-in data, which lets a test recognise it in the recorded
    // calls.
    varnel.RenderSignature(page_.get(), &plugin_, &datum_, seal_, param, device.get(),
                           CCA_Matrix(2, 0, 0, 2, 0, 0));
    // TakeBitmap hands the bitmap over, so it outlives the device destroyed at the end of this
    // function.
    return DibPtr(device->TakeBitmap());
  }

  // Any channel below 0xE0 counts, so the faint fringe of smoothed edges on white is ignored.
  static bool Ink(const CCA_Dib& dib, int x, int y) {
    uint32_t argb = dib.GetPixel(CCA_Point(x, y));
    return ((argb >> 16) & 0xFF) < 0xE0 || ((argb >> 8) & 0xFF) < 0xE0 || (argb & 0xFF) < 0xE0;
  }
  // Tests for strong blue with little red; green and alpha are not looked at.
  static bool Blue(const CCA_Dib& dib, int x, int y) {
    uint32_t argb = dib.GetPixel(CCA_Point(x, y));
    return (argb & 0xFF) > 0xC0 && ((argb >> 16) & 0xFF) < 0x40;
  }
  // Ink outside the rectangle (x0,y0)-(x1,y1), and inside it.
  static void CountInk(const CCA_Dib& dib, int x0, int y0, int x1, int y1, int& outside,
                       int& inside) {
    outside = inside = 0;
    for (int y = 0; y < dib.GetHeight(); ++y) {
      for (int x = 0; x < dib.GetWidth(); ++x) {
        if (!Ink(dib, x, y)) continue;
        // The right and bottom limits are excluded. With 0, 0, 200, 200 the whole bitmap is
        // inside, and the inside count becomes the total ink.
        bool in = x >= x0 && x < x1 && y >= y0 && y < y1;
        (in ? inside : outside) += 1;
      }
    }
  }

  // A new object on each call. The cache still finds its entry with it, so the lookup cannot
  // depend on the address of the media object.
  static std::unique_ptr<COFD_MultiMedia> SignedValueMedia() {
    return std::unique_ptr<COFD_MultiMedia>(
        new COFD_MultiMedia(nullptr, "/Doc_0/Signs/Sign_0/SignedValue.dat", ""));
  }

  // Declared before page_, so that page_ is destroyed first should TearDown not have released it.
  std::unique_ptr<testsupport::HolderDocument> holder_;
  std::unique_ptr<COFD_Page> page_;
  COFD_AnnotationSeal* seal_ = nullptr;
  FakeOesPlugin plugin_;
  int datum_ = 0;
  varnel::RenderSealParam::TextParam text_;
};

TEST_F(RenderSignatureTest, RasterSealIsAskedForOnceAndCached) {
  TestVarnel varnel(holder_->GetDocument());
  varnel::RenderSealParam::ImageParam image = {0, 0, 0, 0, 0};
  // The first round asks the plug-in and stores the picture; the second must draw the same from
  // the cache.
  for (int round = 0; round < 2; ++round) {
    DibPtr drawn = Render(varnel, &image, nullptr);
    ASSERT_NE(drawn, nullptr);
    EXPECT_TRUE(Blue(*drawn, 100, 120));
    // Two pixels in from the seal's top left corner at (60, 80), which shows that the picture
    // fills its rectangle. (50, 120) lies to its left.
    EXPECT_TRUE(Blue(*drawn, 62, 82));
    EXPECT_FALSE(Ink(*drawn, 50, 120));
  }
  EXPECT_EQ(plugin_.Count("First"), 1);
  EXPECT_EQ(plugin_.calls[0].pluginData, &datum_);
  const CCA_Dib* cached = varnel.GetCachedSealImage(SignedValueMedia().get());
  ASSERT_NE(cached, nullptr);
  // The cache keeps the decoded 8 x 8 picture, not the 80 x 80 pixels it covers on the device.
  EXPECT_EQ(cached->GetWidth(), 8);
  // Dropping it makes the next render ask again.
  varnel.RemoveSealImageCache(SignedValueMedia().get());
  Render(varnel, &image, nullptr);
  EXPECT_EQ(plugin_.Count("First"), 2);
}

TEST_F(RenderSignatureTest, NonZeroRenderModeBypassesTheCache) {
  for (int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    // The plug-in is shared by both modes while the Varnel object is new, so the record of the
    // previous mode has to go.
    plugin_.calls.clear();
    TestVarnel varnel(holder_->GetDocument());
    varnel::RenderSealParam::ImageParam image = {mode, 0, 0, 0, 0};
    Render(varnel, &image, nullptr);
    DibPtr drawn = Render(varnel, &image, nullptr);
    EXPECT_TRUE(Blue(*drawn, 100, 120));
    // Two renders, two requests: a non-zero mode neither reads the cache nor fills it, and it is
    // handed on to the plug-in.
    EXPECT_EQ(plugin_.Count("First"), 2);
    EXPECT_EQ(plugin_.calls[1].renderMode, mode);
    EXPECT_EQ(varnel.GetCachedSealImage(SignedValueMedia().get()), nullptr);
  }
}

TEST_F(RenderSignatureTest, OfdSealIsRenderedEveryTimeAndNeverCached) {
  // The SignedValue is the 40 mm OFD seal: a red ring and star.
  Load("seal/signed-ofd-seal.ofd");
  TestVarnel varnel(holder_->GetDocument());
  varnel::RenderSealParam::ImageParam image = {0, 0, 0, 0, 0};
  for (int round = 0; round < 2; ++round) {
    DibPtr drawn = Render(varnel, &image, nullptr);
    // The middle of the seal, halfway between (60, 80) and (140, 160), where the star is.
    uint32_t centre = drawn->GetPixel(CCA_Point(100, 120));
    EXPECT_GT((centre >> 16) & 0xFF, 0xC0u);
    EXPECT_LT(centre & 0xFF, 0x40u);
  }
  EXPECT_EQ(plugin_.Count("First"), 2);
  EXPECT_EQ(varnel.GetCachedSealImage(SignedValueMedia().get()), nullptr);
}

TEST_F(RenderSignatureTest, EffectsOnAHitLeaveTheCachedPictureAlone) {
  TestVarnel varnel(holder_->GetDocument());
  varnel::RenderSealParam::ImageParam plain = {0, 0, 0, 0, 0};
  Render(varnel, &plain, nullptr);
  const CCA_Dib* cached = varnel.GetCachedSealImage(SignedValueMedia().get());
  ASSERT_NE(cached, nullptr);
  // A copy is needed because cached points at the cache's own picture, which would change along
  // with any damage done to it.
  DibPtr before(cached->Clone());

  // Black, crossed out, and blur asked for: the page path never blurs.
  varnel::RenderSealParam::ImageParam effects = {0, 1, 1, 3, 2};
  DibPtr drawn = Render(varnel, &effects, nullptr);
  EXPECT_EQ(plugin_.Count("First"), 1);
  uint32_t centre = drawn->GetPixel(CCA_Point(100, 120));
  EXPECT_LT((centre >> 16) & 0xFF, 0x40u);
  EXPECT_LT(centre & 0xFF, 0x40u);
  // The same pointer as before, so the entry was not replaced by a recoloured one either.
  ASSERT_EQ(varnel.GetCachedSealImage(SignedValueMedia().get()), cached);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      EXPECT_EQ(cached->GetPixel(CCA_Point(x, y)), before->GetPixel(CCA_Point(x, y)));
    }
  }
}

// The render that stores the picture draws it with its effects, yet the
// cache keeps it without them, for renders with other options.
TEST_F(RenderSignatureTest, StoringRenderCachesThePictureBeforeEffects) {
  TestVarnel varnel(holder_->GetDocument());
  varnel::RenderSealParam::ImageParam effects = {0, 1, 0, 0, 2};
  DibPtr drawn = Render(varnel, &effects, nullptr);
  EXPECT_FALSE(Blue(*drawn, 100, 120));
  const CCA_Dib* cached = varnel.GetCachedSealImage(SignedValueMedia().get());
  ASSERT_NE(cached, nullptr);
  // One black or red pixel here would mean that the effects were applied to the stored picture
  // instead of a copy.
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) EXPECT_TRUE(Blue(*cached, x, y)) << x << "," << y;
  }
  varnel::RenderSealParam::ImageParam plain = {0, 0, 0, 0, 0};
  // A plain render from the cache is blue again, and the request count stays at 1.
  EXPECT_TRUE(Blue(*Render(varnel, &plain, nullptr), 100, 120));
  EXPECT_EQ(plugin_.Count("First"), 1);
}

TEST_F(RenderSignatureTest, GreyForEveryOtherNonZeroColourMode) {
  for (int mode : {1, 3, -1}) {
    SCOPED_TRACE(mode);
    // A new object per mode starts with an empty cache, so the colour is applied on the render
    // that also stores the picture.
    TestVarnel varnel(holder_->GetDocument());
    varnel::RenderSealParam::ImageParam image = {0, 0, 0, 0, mode};
    DibPtr drawn = Render(varnel, &image, nullptr);
    uint32_t centre = drawn->GetPixel(CCA_Point(100, 120));
    int r = (centre >> 16) & 0xFF, g = (centre >> 8) & 0xFF, b = centre & 0xFF;
    EXPECT_NEAR(r, g, 2);
    EXPECT_NEAR(g, b, 2);
    // The white page has equal channels as well; this makes sure that the seal was drawn there.
    EXPECT_LT(r, 0xE0);
  }
}

TEST_F(RenderSignatureTest, NullRecordsDrawOnlyWhatTheyName) {
  TestVarnel varnel(holder_->GetDocument());
  // Unlike RenderSealImageWithStamp, a null image record here means that no picture is drawn at
  // all.
  DibPtr nothing = Render(varnel, nullptr, nullptr);
  int outside = 0, inside = 0;
  CountInk(*nothing, 0, 0, 200, 200, outside, inside);
  EXPECT_EQ(inside, 0);

  DibPtr textOnly = Render(varnel, nullptr, &text_);
  CountInk(*textOnly, 0, 0, 200, 200, outside, inside);
  EXPECT_GT(inside, 0);
  EXPECT_FALSE(Blue(*textOnly, 62, 82));
  // Without an image record the plug-in is not asked, not even when text is drawn.
  EXPECT_TRUE(plugin_.calls.empty());
}

TEST_F(RenderSignatureTest, OnlyRoundTextIsClipped) {
  TestVarnel varnel(holder_->GetDocument());
  int outside = 0, inside = 0;

  text_.layout = 1;
  DibPtr round = Render(varnel, nullptr, &text_);
  // The clip in device pixels: 30 + 5 mm and 40 + 5 mm, doubled, give (70, 90), and its 30 mm
  // sides give 60 pixels.
  CountInk(*round, 70, 90, 130, 150, outside, inside);
  EXPECT_EQ(outside, 0);
  EXPECT_GT(inside, 0);

  // Straight text is never clipped: this one is wider than the clip.
  text_.layout = 0;
  DibPtr straight = Render(varnel, nullptr, &text_);
  CountInk(*straight, 70, 90, 130, 150, outside, inside);
  EXPECT_GT(outside, 0);
}

TEST_F(RenderSignatureTest, ClipIsUndoneAfterTheText) {
  TestVarnel varnel(holder_->GetDocument());
  text_.layout = 2;
  // Built by hand instead of through Render, because the device has to be drawn on again after
  // RenderSignature returns.
  std::unique_ptr<ICA_Device> device(
      CA_CreateRasterDevice(200, 200, CA_DIB_ARGB32, 0xFFFFFFFFu, nullptr));
  varnel::RenderSealParam param{nullptr, &text_};
  varnel.RenderSignature(page_.get(), &plugin_, nullptr, seal_, param, device.get(),
                         CCA_Matrix(2, 0, 0, 2, 0, 0));
  DibPtr red(CCA_Dib::Create(4, 4, CA_DIB_ARGB32));
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) red->SetPixel(CCA_Point(x, y), 0xFFFF0000u);
  }
  // The red square lands on (2, 2) to (5, 5), far outside the clip that starts at (70, 90), so a
  // clip left in force would keep it from showing.
  ASSERT_TRUE(device->DrawBitmap(red.get(), 2, 2));
  DibPtr drawn(device->TakeBitmap());
  EXPECT_EQ(drawn->GetPixel(CCA_Point(3, 3)), 0xFFFF0000u);
}

TEST_F(RenderSignatureTest, UnobtainablePictureStillDrawsTheText) {
  // Together with secondStatus from SetUp, each of the three ways to ask the plug-in now fails.
  plugin_.firstStatus = 1;
  plugin_.bothStatus = 1;
  TestVarnel varnel(holder_->GetDocument());
  varnel::RenderSealParam::ImageParam image = {0, 0, 0, 0, 0};
  DibPtr drawn = Render(varnel, &image, &text_);
  EXPECT_FALSE(Blue(*drawn, 62, 82));
  int outside = 0, inside = 0;
  CountInk(*drawn, 0, 0, 200, 200, outside, inside);
  EXPECT_GT(inside, 0);
  // The failure leaves no cache entry behind, so a later render can ask again.
  EXPECT_EQ(varnel.GetCachedSealImage(SignedValueMedia().get()), nullptr);
}

}  // namespace
