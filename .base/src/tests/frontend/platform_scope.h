#ifndef VARNEL_TESTS_FRONTEND_PLATFORM_SCOPE_H_
#define VARNEL_TESTS_FRONTEND_PLATFORM_SCOPE_H_

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/cca_font.h"
#include "platform/ica_device.h"
#include "support/fixtures.h"
#include "varnel/varnel.h"

namespace testsupport {

// What a host sets up before drawing: the platform context and the raster
// device creator. Per test, so that the leak check sees a clean slate.
class PlatformTest : public testing::Test {
 protected:
  void SetUp() override {
    CCA_Context::Create();
    varnel::SetDeviceCreator(CA_CreateRasterDevice, nullptr);
  }
  void TearDown() override {
    varnel::SetDeviceCreator(nullptr, nullptr);
    CCA_Context::Destroy();
  }

  // A fixture file's bytes; the test fails when it is missing.
  static std::vector<unsigned char> Fixture(const std::string& relative) {
    std::vector<unsigned char> bytes = ReadFile(SourcePath("tests/fixtures/" + relative));
    EXPECT_FALSE(bytes.empty()) << "missing fixture " << relative;
    return bytes;
  }
};

using DibPtr = std::unique_ptr<CCA_Dib>;

}  // namespace testsupport

#endif  // VARNEL_TESTS_FRONTEND_PLATFORM_SCOPE_H_
