/*
 * Checks how a seal picture is fetched through a plugin and decoded, using a fake plugin that
 * records its requests and answers with preset statuses or a preset reply. Two package locations
 * become a media object, and ParseSealImage asks the plugin for the second stream, then the first,
 * then both, stopping at the first zero status. The tests compare the recorded calls, the picture
 * and the isOfd flag. RequestSealPicture and IsRasterPicture are also called directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/platform_scope.h"
#include "platform/cca_binarybuf.h"
#include "sealsource/fake_oes_plugin.h"
#include "sealsource/holder_document.h"
#include "sealsource/request_seal_picture.h"
#include "varnel/varnel.h"

namespace {

using testsupport::DibPtr;
using testsupport::FakeOesPlugin;

class MediaSealImageTest : public testsupport::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    holder_.reset(new testsupport::HolderDocument("seal/holder.ofd"));
    ASSERT_NE(holder_->GetDocument(), nullptr);
  }
  void TearDown() override {
    // The document goes before the platform it was opened on.
    holder_.reset();
    PlatformTest::TearDown();
  }

  // An empty location stands for an absent part. The media object lives only for this call, so
  // callers use the picture after its source is gone.
  DibPtr Parse(const char* first, const char* second, int width, int height, bool& isOfd,
               int renderMode = 0) {
    std::unique_ptr<COFD_MultiMedia> media = holder_->Media(first, second);
    return DibPtr(varnel::ParseSealImage(media.get(), renderMode, &plugin_, &datum_, width,
                                         height, 0, isOfd));
  }

  std::unique_ptr<testsupport::HolderDocument> holder_;
  FakeOesPlugin plugin_;
  // Only its address matters: it is compared with the pluginData that reached the plugin.
  int datum_ = 0;
};

TEST_F(MediaSealImageTest, OnlyFirstLocationAsksSecondWithEmptyBytesFirst) {
  // A refusal need not be 1: with 3 the search still moves on to the first stream.
  plugin_.secondStatus = 3;
  bool isOfd = true;
  DibPtr picture = Parse("Seals/seal-red.png", "", 10, 10, isOfd, 2);
  ASSERT_NE(picture, nullptr);
  // A raster reply keeps its own width of 60, although 10 was asked for.
  EXPECT_EQ(picture->GetWidth(), 60);
  EXPECT_FALSE(isOfd);
  ASSERT_EQ(plugin_.calls.size(), 2u);
  EXPECT_EQ(plugin_.calls[0].op, "Second");
  EXPECT_EQ(plugin_.calls[0].first, "");
  EXPECT_EQ(plugin_.calls[0].pluginData, &datum_);
  EXPECT_EQ(plugin_.calls[0].renderMode, 2);
  EXPECT_EQ(plugin_.calls[1].op, "First");
  std::vector<unsigned char> png = Fixture("seal/seal-red.png");
  EXPECT_EQ(plugin_.calls[1].first, std::string(png.begin(), png.end()));
  EXPECT_EQ(plugin_.calls[1].renderMode, 2);
  EXPECT_EQ(plugin_.imageCheck, &varnel::IsRasterPicture);
}

TEST_F(MediaSealImageTest, RequestOrderStopsAtFirstSuccess) {
  struct Case {
    int second, first, both;
    std::vector<std::string> ops;
    bool found;
  };
  // Both locations name the same raster, so whether a picture is found depends on the statuses
  // alone. With {1, 0, 0} the second stream is refused and the first accepted, so the combined
  // request is not made.
  const Case cases[] = {
      {0, 0, 0, {"Second"}, true},
      {1, 0, 0, {"Second", "First"}, true},
      {1, 1, 0, {"Second", "First", "Both"}, true},
      {1, 1, 1, {"Second", "First", "Both"}, false},
  };
  for (const Case& c : cases) {
    FakeOesPlugin plugin;
    plugin.secondStatus = c.second;
    plugin.firstStatus = c.first;
    plugin.bothStatus = c.both;
    std::unique_ptr<COFD_MultiMedia> media =
        holder_->Media("Seals/seal-red.png", "Seals/seal-red.png");
    // Starts true so that a raster success, which sets false, can be told from a flag left alone.
    bool isOfd = true;
    DibPtr picture(varnel::ParseSealImage(media.get(), 0, &plugin, nullptr, 0, 0, 0, isOfd));
    std::vector<std::string> ops;
    for (const FakeOesPlugin::Call& call : plugin.calls) ops.push_back(call.op);
    EXPECT_EQ(ops, c.ops);
    EXPECT_EQ(picture != nullptr, c.found);
    // Untouched when every request fails.
    EXPECT_EQ(isOfd, !c.found);
  }
}

TEST_F(MediaSealImageTest, NoStreamMeansNoPluginCall) {
  struct Case {
    const char* first;
    const char* second;
  };
  // No location at all, a name the package lacks, and a path that climbs out of it.
  const Case cases[] = {{"", ""}, {"Seals/absent.png", ""}, {"", "../../outside.png"}};
  for (const Case& c : cases) {
    plugin_.calls.clear();
    bool isOfd = true;
    EXPECT_EQ(Parse(c.first, c.second, 0, 0, isOfd), nullptr);
    EXPECT_TRUE(plugin_.calls.empty()) << c.first << " / " << c.second;
    EXPECT_TRUE(isOfd);
  }
}

TEST_F(MediaSealImageTest, BothStreamsReachTheCombinedRequest) {
  plugin_.secondStatus = 1;
  plugin_.firstStatus = 1;
  bool isOfd = false;
  DibPtr picture = Parse("Seals/unknown.bin", "Seals/seal-red.png", 0, 0, isOfd);
  ASSERT_NE(picture, nullptr);
  ASSERT_EQ(plugin_.calls.size(), 3u);
  EXPECT_EQ(plugin_.calls[2].op, "Both");
  EXPECT_EQ(plugin_.calls[2].first.size(), Fixture("seal/unknown.bin").size());
  EXPECT_EQ(plugin_.calls[2].second.size(), Fixture("seal/seal-red.png").size());
}

// An entry that exists but is empty is still a stream, unlike an absent one: all three requests go
// out, the first-stream one with zero bytes.
TEST_F(MediaSealImageTest, EmptyPartGivesEmptyBytes) {
  plugin_.secondStatus = 1;
  plugin_.firstStatus = 1;
  plugin_.bothStatus = 1;
  bool isOfd = true;
  EXPECT_EQ(Parse("Seals/empty.dat", "", 0, 0, isOfd), nullptr);
  ASSERT_EQ(plugin_.calls.size(), 3u);
  EXPECT_EQ(plugin_.calls[1].first, "");
}

// Unlike a raster, an OFD reply takes the requested 90 by 60. isOfd starts false because success
// must set it to true.
TEST_F(MediaSealImageTest, OfdReplyIsRenderedAtTheRequestedSize) {
  bool isOfd = false;
  DibPtr picture = Parse("Seals/seal-40mm.ofd", "", 90, 60, isOfd);
  ASSERT_NE(picture, nullptr);
  EXPECT_TRUE(isOfd);
  EXPECT_EQ(picture->GetWidth(), 90);
  EXPECT_EQ(picture->GetHeight(), 60);
}

TEST_F(MediaSealImageTest, UndecodableReplyGivesNull) {
  struct Case {
    std::string reply;
    const char* printed;
  };
  // Nothing printed either way: the library writes nothing of its own.
  const Case cases[] = {{"", ""}, {"plain words", ""}};
  for (const Case& c : cases) {
    plugin_.useReply = true;
    plugin_.reply = c.reply;
    bool isOfd = true;
    testing::internal::CaptureStdout();
    EXPECT_EQ(Parse("Seals/seal-red.png", "", 0, 0, isOfd), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
    EXPECT_TRUE(isOfd);
  }
}

TEST_F(MediaSealImageTest, ReplyBytesMayHoldZeros) {
  std::vector<unsigned char> png = Fixture("seal/seal-red.png");
  plugin_.useReply = true;
  plugin_.reply.assign(png.begin(), png.end());
  // Guards the premise: a PNG has zeros right after its 8-byte signature, in the first chunk
  // length 00 00 00 0D, so a reply handled as a C string would be cut there.
  ASSERT_NE(plugin_.reply.find('\0'), std::string::npos);
  bool isOfd = true;
  EXPECT_NE(Parse("Seals/unknown.bin", "", 0, 0, isOfd), nullptr);
  EXPECT_FALSE(isOfd);
}

TEST_F(MediaSealImageTest, RequestCopiesPictureAndTypeAndFailsWithoutStreams) {
  CCA_BinaryBuf picture;
  CCA_String type;
  int out1 = 0, out2 = 0;
  EXPECT_FALSE(varnel::RequestSealPicture(nullptr, nullptr, 0, &plugin_, nullptr, picture, type,
                                          &out1, &out2));
  EXPECT_TRUE(plugin_.calls.empty());

  ICA_StreamReader* stream = holder_->package()->LoadRawStream(
      holder_->GetDocument(), CCA_String("Seals/unknown.bin"), 1);
  ASSERT_NE(stream, nullptr);
  // Bytes already in the buffer show that the reply is appended: the final size is 4 plus the
  // fixture's, with "kept" still in front.
  ASSERT_TRUE(picture.AppendBuf("kept", 4));
  plugin_.secondStatus = 1;
  EXPECT_TRUE(varnel::RequestSealPicture(nullptr, stream, 0, &plugin_, nullptr, picture, type,
                                         &out1, &out2));
  // Released before the picture is read, so the buffer must hold its own copy.
  stream->Release();
  std::string bytes(reinterpret_cast<const char*>(picture.GetBuffer()), picture.GetSize());
  EXPECT_EQ(bytes.substr(0, 4), "kept");
  EXPECT_EQ(bytes.size(), 4 + Fixture("seal/unknown.bin").size());
  EXPECT_STREQ(type.c_str(), "png");
}

TEST_F(MediaSealImageTest, RasterCheck) {
  std::vector<unsigned char> png = Fixture("seal/seal-red.png");
  std::vector<unsigned char> broken = Fixture("seal/seal-truncated.png");
  std::vector<unsigned char> ofd = Fixture("ofd/seal-40mm.ofd");
  EXPECT_TRUE(varnel::IsRasterPicture(png.data(), static_cast<int>(png.size())));
  EXPECT_FALSE(varnel::IsRasterPicture(broken.data(), static_cast<int>(broken.size())));
  EXPECT_FALSE(varnel::IsRasterPicture(ofd.data(), static_cast<int>(ofd.size())));
  EXPECT_FALSE(varnel::IsRasterPicture(png.data(), 0));
  EXPECT_FALSE(varnel::IsRasterPicture(png.data(), -1));
  EXPECT_FALSE(varnel::IsRasterPicture(nullptr, 10));
}

// A plain TEST, so no fixture has set up the platform. The same bytes pass in RasterCheck; here
// the missing context makes the answer false.
TEST(RasterCheckWithoutContextTest, IsFalse) {
  std::vector<unsigned char> png =
      testsupport::ReadFile(testsupport::SourcePath("tests/fixtures/seal/seal-red.png"));
  ASSERT_FALSE(png.empty());
  ASSERT_EQ(CCA_Context::Get(), nullptr);
  EXPECT_FALSE(varnel::IsRasterPicture(png.data(), static_cast<int>(png.size())));
}

}  // namespace
