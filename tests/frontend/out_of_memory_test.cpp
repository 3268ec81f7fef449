// Every allocation that fails on the way must leave nothing behind: the
// result is null or std::bad_alloc leaves the call, and every platform object
// made so far is released.
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "api/test_text_param.h"
#include "frontend/platform_scope.h"
#include "frontend/test_varnel.h"
#include "platform/ca_object.h"
#include "platform/cofd_annotationseal.h"
#include "platform/cofd_multimedia.h"
#include "platform/cofd_page.h"
#include "sealsource/fake_oes_plugin.h"
#include "sealsource/holder_document.h"
#include "support/allocation_walk.h"

namespace {

using testsupport::DibPtr;
using testsupport::TestVarnel;

// Every run leaves the live count as it was; 5000 runs is plenty.
template <class Call>
void WalkAllocationFailures(Call call) {
  testsupport::WalkAllocationFailures(call, nullptr, 5000);
}

class OutOfMemoryTest : public testsupport::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    testsupport::RegisterVarnelTestFont();
  }
};

TEST_F(OutOfMemoryTest, RenderSealImageWithStamp) {
  for (const char* fixture : {"seal/seal-red.png", "ofd/seal-40mm.ofd"}) {
    SCOPED_TRACE(fixture);
    std::vector<unsigned char> data = Fixture(fixture);
    varnel::RenderSealParam::ImageParam image = {0, 1, 1, 2, 1};
    varnel::RenderSealParam::TextParam text = testsupport::StampText("测试", 1, 20, 0xFF0000FF);
    varnel::RenderSealParam param{&image, &text};
    WalkAllocationFailures([&] {
      DibPtr result(varnel::RenderSealImageWithStamp(
          data.data(), static_cast<unsigned int>(data.size()), param));
      return result != nullptr;
    });
  }
}

TEST_F(OutOfMemoryTest, SealPictureThroughThePlugIn) {
  testsupport::HolderDocument holder("seal/holder.ofd");
  ASSERT_NE(holder.GetDocument(), nullptr);
  testsupport::FakeOesPlugin plugin;
  for (const char* location : {"Seals/seal-red.png", "Seals/seal-40mm.ofd"}) {
    SCOPED_TRACE(location);
    std::unique_ptr<COFD_MultiMedia> media = holder.Media(location, "");
    WalkAllocationFailures([&] {
      bool isOfd = false;
      DibPtr picture(varnel::ParseSealImage(media.get(), 0, &plugin, nullptr, 50, 50, 0, isOfd));
      return picture != nullptr;
    });
  }
}

TEST_F(OutOfMemoryTest, RenderSignatureWithItsCache) {
  testsupport::HolderDocument holder("ofd/sig-basic.ofd");
  ASSERT_NE(holder.GetDocument(), nullptr);
  std::unique_ptr<COFD_Page> page(holder.GetDocument()->LoadPage(0, 1));
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->ParseContents(), 0);
  testsupport::FakeOesPlugin plugin;
  plugin.secondStatus = 1;
  varnel::RenderSealParam::ImageParam image = {0, 1, 0, 0, 2};
  varnel::RenderSealParam::TextParam text = testsupport::StampText("测试", 1, 12, 0xFF0000FF);
  varnel::RenderSealParam param{&image, &text};
  std::unique_ptr<ICA_Device> device(
      CA_CreateRasterDevice(200, 200, CA_DIB_ARGB32, 0xFFFFFFFFu, nullptr));
  ASSERT_NE(device, nullptr);
  // Whether the cache ends up filled is the cache's business: each run uses
  // a fresh object, whose destruction must release what it kept.
  WalkAllocationFailures([&] {
    testsupport::TestVarnel varnel(holder.GetDocument());
    varnel.RenderSignature(page.get(), &plugin, nullptr, page->GetSealAnnotation(0), param,
                           device.get(), CCA_Matrix(2, 0, 0, 2, 0, 0));
    return varnel.GetCachedSealImage(
               std::unique_ptr<COFD_MultiMedia>(
                   new COFD_MultiMedia(nullptr, "/Doc_0/Signs/Sign_0/SignedValue.dat", ""))
                   .get()) != nullptr;
  });
}

// Every allocation failure on the way to a seal's picture is reported: the
// seal is drawn, or the report says why not, or std::bad_alloc leaves the
// call; never a seal silently missing.
TEST_F(OutOfMemoryTest, RenderSignatureReportsEveryFailure) {
  testsupport::HolderDocument holder("ofd/sig-basic.ofd");
  ASSERT_NE(holder.GetDocument(), nullptr);
  std::unique_ptr<COFD_Page> page(holder.GetDocument()->LoadPage(0, 1));
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->ParseContents(), 0);
  testsupport::FakeOesPlugin plugin;
  plugin.secondStatus = 1;
  varnel::RenderSealParam::ImageParam image = {0, 1, 0, 0, 1};
  varnel::RenderSealParam param{&image, nullptr};
  std::unique_ptr<ICA_Device> device(
      CA_CreateRasterDevice(200, 200, CA_DIB_ARGB32, 0xFFFFFFFFu, nullptr));
  ASSERT_NE(device, nullptr);
  long silent = 0;
  long otherCause = 0;
  testsupport::AllocationWalk walk = testsupport::WalkAllocationFailures([&] {
    testsupport::TestVarnel varnel(holder.GetDocument());
    varnel::SealImageReport report;
    varnel.RenderSignature(page.get(), &plugin, nullptr, page->GetSealAnnotation(0), param,
                           device.get(), CCA_Matrix(2, 0, 0, 2, 0, 0), &report);
    const bool drawn = report.status == varnel::SealImageStatus::kOk && report.picturePixels > 0;
    if (!drawn && report.status == varnel::SealImageStatus::kOk) ++silent;
    // Only allocations fail here: any other cause would be said wrongly.
    if (!drawn && report.status != varnel::SealImageStatus::kOk &&
        report.status != varnel::SealImageStatus::kOutOfMemory) {
      ++otherCause;
    }
    return drawn;
  }, nullptr, 5000);
  EXPECT_GT(walk.failedRuns, 0);
  EXPECT_EQ(silent, 0);
  EXPECT_EQ(otherCause, 0);
}

// A copy that runs out of memory half-way must not keep its source's
// pictures, which the source still releases itself.
TEST(CacheCopyOutOfMemoryTest, SourcePicturesStayTheSources) {
  TestVarnel source(nullptr);
  std::vector<std::unique_ptr<COFD_MultiMedia>> media;
  // More entries than one block holds, so that copying can fail in between.
  for (int i = 0; i < 25; ++i) {
    std::string key = "/Doc_0/Signs/Sign_" + std::to_string(i) + "/SignedValue.dat";
    media.emplace_back(new COFD_MultiMedia(nullptr, key.c_str(), ""));
    ASSERT_TRUE(source.AddSealImageToCache(media.back().get(),
                                           CCA_Dib::Create(i + 1, 2, CA_DIB_ARGB32)));
  }
  std::unique_ptr<COFD_MultiMedia> own(new COFD_MultiMedia(nullptr, "own", ""));
  // Walked each way: what a run leaves must be only what it made.
  WalkAllocationFailures([&] {
    TestVarnel copy(source);
    return copy.GetCachedSealImage(media.back().get()) != nullptr;
  });
  WalkAllocationFailures([&] {
    TestVarnel target(nullptr);
    DibPtr picture(CCA_Dib::Create(1, 1, CA_DIB_ARGB32));
    if (!picture || !target.AddSealImageToCache(own.get(), picture.get())) return false;
    picture.release();
    target = source;
    return target.GetCachedSealImage(media.back().get()) != nullptr;
  });
  for (int i = 0; i < 25; ++i) {
    const CCA_Dib* picture = source.GetCachedSealImage(media[i].get());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetWidth(), i + 1);
  }
}

}  // namespace
