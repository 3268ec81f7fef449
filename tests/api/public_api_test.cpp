/*
 * Checks the library through its public header: the version strings, the memory layout of the
 * parameter records, and how the device creator governs drawing. The header tests need no
 * platform, while the PublicApiTest cases run inside a platform context made for each test. The
 * creator is state shared by all calls, so a test that draws installs one first and TearDown
 * clears it again. Without a creator a render gives null.
 */
#include <gtest/gtest.h>

#include <string>

#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include "api/test_text_param.h"
#include "platform/ca_object.h"
#include "platform/cca_font.h"
#include "platform/ica_device.h"
#include "support/fixtures.h"
#include "varnel/varnel.h"

namespace apitest {
int HeaderAloneFirst();
int HeaderAloneSecond();
}  // namespace apitest

namespace {

using ImageParam = varnel::RenderSealParam::ImageParam;

TEST(PublicHeaderTest, StandsAloneInTwoUnits) {
  EXPECT_EQ(apitest::HeaderAloneFirst(), 2);
  EXPECT_EQ(apitest::HeaderAloneSecond(), 1);
}

// The header's version, the library's and the build's are one.
TEST(PublicHeaderTest, VersionIsTheBuildsInHeaderAndLibrary) {
  EXPECT_STREQ(varnel::Version(), VARNEL_VERSION_STRING);
  EXPECT_STREQ(VARNEL_VERSION_STRING, VARNEL_BUILD_VERSION);
  // Joined from the three numbers, so 1, 2 and 3 must give "1.2.3": raising one macro and
  // forgetting the string fails here.
  const std::string parts = std::to_string(VARNEL_VERSION_MAJOR) + "." +
                            std::to_string(VARNEL_VERSION_MINOR) + "." +
                            std::to_string(VARNEL_VERSION_PATCH);
  EXPECT_EQ(parts, VARNEL_VERSION_STRING);
}

// Five fields of 4 bytes without padding make 20. Moving a field would silently change the meaning
// of positional initialisers such as {0, 1, 1, 2, 1}, and break callers built against the old
// layout.
TEST(PublicHeaderTest, RecordsKeepTheirOrder) {
  EXPECT_EQ(offsetof(ImageParam, renderMode), 0u);
  EXPECT_EQ(offsetof(ImageParam, crossOut), 4u);
  EXPECT_EQ(offsetof(ImageParam, blur), 8u);
  EXPECT_EQ(offsetof(ImageParam, blurRadius), 12u);
  EXPECT_EQ(offsetof(ImageParam, colorMode), 16u);
  EXPECT_EQ(sizeof(ImageParam), 20u);
  EXPECT_EQ(offsetof(varnel::RenderSealParam, imageParam), 0u);
  EXPECT_EQ(offsetof(varnel::RenderSealParam, textParam), sizeof(void*));
}

class PublicApiTest : public testing::Test {
 protected:
  void SetUp() override { CCA_Context::Create(); }
  // Clears the creator because it would outlive the test, and WithoutCreatorNothingIsReadOrDrawn
  // relies on none being set.
  void TearDown() override {
    varnel::SetDeviceCreator(nullptr, nullptr);
    CCA_Context::Destroy();
  }
  static std::vector<unsigned char> Fixture(const char* relative) {
    return testsupport::ReadFile(testsupport::SourcePath(std::string("tests/fixtures/") + relative));
  }
};

TEST_F(PublicApiTest, WithoutCreatorNothingIsReadOrDrawn) {
  // One byte behind a length of 4096: reading it would be caught by the
  // address sanitizer.
  std::unique_ptr<unsigned char[]> byte(new unsigned char[1]);
  ImageParam image = {0, 1, 1, 2, 1};
  varnel::RenderSealParam param{&image, nullptr};
  EXPECT_EQ(varnel::RenderSealImageWithStamp(byte.get(), 4096, param), nullptr);

  std::vector<unsigned char> seal = Fixture("ofd/seal-40mm.ofd");
  ASSERT_FALSE(seal.empty());
  bool isOfd = false;
  EXPECT_EQ(varnel::ParseSealImage(seal.data(), static_cast<unsigned int>(seal.size()), 0, 0,
                                   300, isOfd),
            nullptr);
  // The flag began as false, so the data was recognised as OFD before the lack of a creator ended
  // the call.
  EXPECT_TRUE(isOfd);
}

TEST_F(PublicApiTest, ANullCreatorReplacesTheOldOne) {
  std::vector<unsigned char> seal = Fixture("ofd/seal-40mm.ofd");
  ImageParam image = {0, 0, 0, 0, 0};
  varnel::RenderSealParam param{&image, nullptr};
  varnel::SetDeviceCreator(CA_CreateRasterDevice, nullptr);
  std::unique_ptr<CCA_Dib> picture(varnel::RenderSealImageWithStamp(
      seal.data(), static_cast<unsigned int>(seal.size()), param));
  ASSERT_NE(picture, nullptr);
  // 40 mm at 300 dpi is 300 * 40 / 25.4 = 472.4, cut to 472.
  EXPECT_EQ(picture->GetWidth(), 472);
  varnel::SetDeviceCreator(nullptr, nullptr);
  // The same bytes and record drew a picture a moment ago, so only the null creator can explain
  // this null.
  EXPECT_EQ(varnel::RenderSealImageWithStamp(seal.data(), static_cast<unsigned int>(seal.size()),
                                             param),
            nullptr);
}

TEST_F(PublicApiTest, RecordsAreOnlyRead) {
  varnel::SetDeviceCreator(CA_CreateRasterDevice, nullptr);
  testsupport::RegisterVarnelTestFont();
  std::vector<unsigned char> seal = Fixture("seal/seal-red.png");
  ImageParam image = {0, 1, 1, 1, 2};
  // A byte comparison is enough for this record, which has no padding. The text record holds a
  // string object and is checked field by field instead.
  ImageParam imageBefore = image;
  varnel::RenderSealParam::TextParam text = testsupport::StampText("测试", 0, 20, 0xFF123456);
  // Values other than zero, so that a field reset during the call would show.
  text.bold = 1;
  text.angle = 15;
  text.offsetX = 1;
  text.offsetY = 2;
  varnel::RenderSealParam param{&image, &text};
  std::unique_ptr<CCA_Dib> picture(varnel::RenderSealImageWithStamp(
      seal.data(), static_cast<unsigned int>(seal.size()), param));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(std::memcmp(&image, &imageBefore, sizeof image), 0);
  EXPECT_EQ(param.imageParam, &image);
  EXPECT_EQ(param.textParam, &text);
  EXPECT_EQ(text.color, 0xFF123456u);
  EXPECT_EQ(text.angle, 15.0f);
  EXPECT_EQ(text.offsetX, 1);
  EXPECT_EQ(text.offsetY, 2);
  EXPECT_TRUE(text.text == CCA_WString::FromUTF8("测试"));
}

}  // namespace
