// One loaded document drawn from many threads: every page, with its seals
// through one Varnel, must come out byte for byte as a single-threaded
// render of the same page draws it.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "frontend/platform_scope.h"
#include "platform/crf_referenceoesplugin.h"
#include "platform/cofd_document.h"
#include "platform/cofd_page.h"
#include "varnel/host_document.h"
#include "platform/cofd_annotationseal.h"
#include "platform/cofd_multimedia.h"
#include "platform/cofd_render.h"

namespace {

using testsupport::DibPtr;

constexpr int kThreads = 8;

struct Document {
  const char* name;
  std::string path;  // "" when the file is not there
  int dpi;
};

// Our own fixtures always; the published samples when they are present.
Document Find(const std::string& name) {
  if (name == "sealed_pages") {
    return {"sealed_pages", testsupport::SourcePath("tests/fixtures/ofd/sealed-pages.ofd"), 72};
  }
  if (name == "features") {
    return {"features", testsupport::SourcePath("fuzz/corpus/ofd/features.ofd"), 96};
  }
  if (name.rfind("signed_", 0) == 0) {
    return {"signed", testsupport::SourcePath("tests/fixtures/sign/" + name.substr(7) + ".ofd"), 96};
  }
  const std::string published = name.substr(name.find('_') + 1);
  return {"published", testsupport::SamplesPath("documents/" + published + ".ofd"), 48};
}

// What a viewer asks of the seal layer: the options of one test case.
struct SealOptions {
  const char* name;
  varnel::RenderSealParam::ImageParam image;
  bool stampText;
};

const SealOptions kSealOptions[] = {
    {"cached", {0, 0, 0, 0, 0}, false},
    {"cross-out-gray-text", {0, 1, 0, 0, 1}, true},
    {"uncached-black", {2, 0, 0, 0, 2}, false},
};

class ConcurrentPagesTest : public testsupport::PlatformTest,
                            public testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    text_.fontSize = 9;
    text_.layout = 1;
    text_.verticalAlign = 2;
    text_.horizontalAlign = 2;
    text_.color = 0xFF2040C0u;
    text_.text = CCA_WString::FromUTF8("测试印章专用 VARNEL");
    text_.fontName = CCA_WString::FromUTF8("宋体");
  }

  // False when the document is not there.
  bool Open(const Document& document) {
    if (document.path.empty() || testsupport::ReadFile(document.path).empty()) return false;
    varnel::host::Error error;
    std::shared_ptr<varnel::host::Package> package =
        varnel::host::Package::Open(document.path, error);
    EXPECT_NE(package, nullptr) << error.message;
    loaded_ = package ? package->LoadDocument(0, error) : nullptr;
    EXPECT_NE(loaded_, nullptr) << error.message;
    document_ = loaded_ ? &loaded_->platform() : nullptr;
    return document_ != nullptr;
  }

  void TearDown() override {
    document_ = nullptr;
    loaded_.reset();
    PlatformTest::TearDown();
  }

  // Page `index` at `dpi`: contents, then every seal through `seals`, onto a
  // white device, the way a viewer draws a signed page. Each call loads its
  // own page: pages are one thread's at a time, the document is shared.
  DibPtr RenderPage(varnel::Varnel& seals, int index, int dpi, const SealOptions& options) {
    std::unique_ptr<COFD_Page> page(document_->LoadPage(index, 1));
    if (!page || page->ParseContents() == 0) return nullptr;
    int width = static_cast<int>(page->GetWidth() * dpi / 25.4f + 0.5f);
    int height = static_cast<int>(page->GetHeight() * dpi / 25.4f + 0.5f);
    if (width < 1 || height < 1) return nullptr;
    std::unique_ptr<ICA_Device> device(
        CA_CreateRasterDevice(width, height, CA_DIB_ARGB32, 0xFFFFFFFFu, nullptr));
    if (!device) return nullptr;
    CCA_Matrix matrix = page->GetDisplayMatrix(0, 0, width, height, 0);
    {
      COFD_RenderContext context(0);
      context.AppendPage(page.get(), &matrix, 1);
      OFD_ClipPageArea(device.get(), page.get(), &matrix);
      COFD_ProgressiveRender renderer(page.get(), CA_CreateRasterDevice, nullptr, 0, 0, 0);
      if (renderer.StartRender(&context, device.get()) == 0) return nullptr;
      while (renderer.Continue() != 0) {
      }
    }
    varnel::RenderSealParam::ImageParam image = options.image;
    varnel::RenderSealParam::TextParam text = text_;
    varnel::RenderSealParam param{&image, options.stampText ? &text : nullptr};
    for (int i = 0; i < page->GetSealAnnotationCount(); ++i) {
      seals.RenderSignature(page.get(), &plugin_, nullptr, page->GetSealAnnotation(i), param,
                            device.get(), matrix);
    }
    return DibPtr(device->TakeBitmap());
  }

  static bool SameBytes(const CCA_Dib& a, const CCA_Dib& b) {
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight() ||
        a.GetPitch() != b.GetPitch() || a.GetFormat() != b.GetFormat()) {
      return false;
    }
    const std::size_t row = static_cast<std::size_t>(a.GetWidth()) * 4;
    for (int y = 0; y < a.GetHeight(); ++y) {
      if (std::memcmp(a.GetBuffer() + static_cast<std::size_t>(y) * a.GetPitch(),
                      b.GetBuffer() + static_cast<std::size_t>(y) * b.GetPitch(), row) != 0) {
        return false;
      }
    }
    return true;
  }

  // Renders every page `rounds` times on kThreads threads through `seals`
  // and counts the renders that differ from `expected` (null: not drawn).
  // `between`, when set, runs on one more thread until the renders end.
  int CountMismatches(varnel::Varnel& seals, const std::vector<DibPtr>& expected, int dpi,
                      const SealOptions& options, int rounds,
                      const std::function<void()>& between = nullptr) {
    const int pages = static_cast<int>(expected.size());
    std::atomic<int> next{0};
    std::atomic<int> mismatches{0};
    std::atomic<bool> done{false};
    auto work = [&] {
      for (int job = next++; job < pages * rounds; job = next++) {
        // Neighbouring threads start on different pages and meet on the same.
        int index = (job * 5 + job / pages) % pages;
        DibPtr drawn = RenderPage(seals, index, dpi, options);
        bool same = expected[index] ? drawn && SameBytes(*drawn, *expected[index]) : !drawn;
        if (!same) ++mismatches;
      }
    };
    std::vector<std::thread> threads;
    std::thread side;
    if (between) {
      side = std::thread([&] {
        while (!done) between();
      });
    }
    for (int t = 0; t < kThreads; ++t) threads.emplace_back(work);
    for (std::thread& thread : threads) thread.join();
    done = true;
    if (side.joinable()) side.join();
    return mismatches;
  }

  std::vector<DibPtr> Reference(int dpi, const SealOptions& options) {
    varnel::Varnel seals(document_);
    std::vector<DibPtr> expected;
    for (int i = 0; i < document_->GetPageCount(); ++i) {
      expected.push_back(RenderPage(seals, i, dpi, options));
    }
    return expected;
  }

  std::shared_ptr<varnel::host::Document> loaded_;
  COFD_Document* document_ = nullptr;  // loaded_'s
  CRF_ReferenceOESPlugin plugin_;
  varnel::RenderSealParam::TextParam text_ = {};
};

TEST_P(ConcurrentPagesTest, EveryPageOnEightThreadsMatchesOneThread) {
  const Document document = Find(GetParam());
  if (!Open(document)) GTEST_SKIP() << document.path << " is not present";
  for (const SealOptions& options : kSealOptions) {
    SCOPED_TRACE(options.name);
    std::vector<DibPtr> expected = Reference(document.dpi, options);
    ASSERT_FALSE(expected.empty());
    int drawn = 0;
    for (const DibPtr& page : expected) drawn += page ? 1 : 0;
    EXPECT_GT(drawn, 0);
    varnel::Varnel seals(document_);
    EXPECT_EQ(CountMismatches(seals, expected, document.dpi, options, 3), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Documents, ConcurrentPagesTest,
                         testing::Values("sealed_pages", "features", "published_999",
                                         "published_v4signed"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

// Every published document and every signed fixture, sealed or not.
INSTANTIATE_TEST_SUITE_P(
    AllDocuments, ConcurrentPagesTest,
    testing::Values("published_6.2.001_正常文件结构", "published_draw_param_ref", "published_helloworld",
                    "published_n", "published_SESV4SignDoc", "published_test",
                    "published_透明度文字", "signed_signed-2014", "signed_signed-2020-raw-rs",
                    "signed_signed-two", "signed_signed-pkcs7", "signed_signed-invoice",
                    "signed_tampered-page", "signed_bad-signature", "signed_missing-part"),
    [](const testing::TestParamInfo<const char*>& info) { return std::to_string(info.index); });

class ConcurrentCacheTest : public ConcurrentPagesTest {};

// A host dropping a seal's cached picture while other threads draw it: every
// render still shows the seal exactly (fetched again, or from the cache).
TEST_F(ConcurrentCacheTest, RemovingTheCachedSealWhileRendering) {
  ASSERT_TRUE(Open(Find("sealed_pages")));
  const SealOptions& options = kSealOptions[0];
  std::vector<DibPtr> expected = Reference(72, options);
  varnel::Varnel seals(document_);
  COFD_MultiMedia media(nullptr, "/Doc_0/Signs/Sign_0/SignedValue.dat", "");
  EXPECT_EQ(CountMismatches(seals, expected, 72, options, 2,
                            [&] {
                              seals.RemoveSealImageCache(&media);
                              std::this_thread::yield();
                            }),
            0);
}

}  // namespace
