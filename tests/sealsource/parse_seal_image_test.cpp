/*
 * Checks how seal pictures are decoded from memory, either as a raster image or as an OFD page
 * that is drawn to a bitmap. Most tests load a fixture and pass it through one helper, which
 * captures standard output, and then compare the picture, the OFD flag and the captured text. The
 * flag is set to the opposite of the expected value beforehand where a test must prove that it was
 * written. Drawing an OFD seal depends on a device creator registered before the call, and some
 * tests replace it. The last test covers the conversion from millimetres to pixels on its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/platform_scope.h"
#include "sealsource/render_ofd_seal.h"
#include "varnel/varnel.h"

namespace {

using testsupport::DibPtr;

class ParseSealImageTest : public testsupport::PlatformTest {
 protected:
  // Decodes with stdout captured; `printed` receives what was written.
  static DibPtr Decode(std::vector<unsigned char>& data, int width, int height, int dpi,
                       bool& isOfd, std::string& printed) {
    // Capturing cannot be nested in GoogleTest, so a test must not have its own capture of
    // standard output open when it calls this helper. Tests that need the raw call capture for
    // themselves.
    testing::internal::CaptureStdout();
    DibPtr result(varnel::ParseSealImage(data.empty() ? nullptr : data.data(),
                                         static_cast<unsigned int>(data.size()), width, height,
                                         dpi, isOfd));
    printed = testing::internal::GetCapturedStdout();
    return result;
  }
};

TEST_F(ParseSealImageTest, EmptyDataGivesNullSilentlyAndLeavesIsOfd) {
  unsigned char byte = 0x89;
  // Both starting values are tried because one alone could not tell an untouched flag from one
  // that was set to that same value.
  for (bool initial : {false, true}) {
    bool isOfd = initial;
    testing::internal::CaptureStdout();
    EXPECT_EQ(varnel::ParseSealImage(nullptr, 10, 0, 0, 300, isOfd), nullptr);
    // The pointer is valid here and only the length is zero, the reverse of the call above; either
    // one alone must be enough for the silent null result.
    EXPECT_EQ(varnel::ParseSealImage(&byte, 0, 0, 0, 300, isOfd), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(isOfd, initial);
  }
}

// The library prints nothing (standard output may be the caller's picture):
// the unknown kind reaches the caller through the report.
TEST_F(ParseSealImageTest, UnknownKindIsReportedNotPrintedAndLeavesIsOfd) {
  std::vector<unsigned char> data = Fixture("seal/unknown.bin");
  for (bool initial : {false, true}) {
    bool isOfd = initial;
    std::string printed;
    EXPECT_EQ(Decode(data, 100, 100, 300, isOfd, printed), nullptr);
    EXPECT_EQ(printed, "");
    EXPECT_EQ(isOfd, initial);
    varnel::SealImageReport report;
    // The second call passes a report and watches standard error, so the unknown kind must show up
    // in the status and not as a message there.
    testing::internal::CaptureStderr();
    EXPECT_EQ(varnel::ParseSealImage(data.data(), static_cast<unsigned int>(data.size()), 100, 100,
                                     300, isOfd, &report),
              nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(report.status, varnel::SealImageStatus::kUnknownKind);
  }
}

TEST_F(ParseSealImageTest, RasterKeepsItsOwnSizeWhateverIsAsked) {
  struct Case {
    const char* file;
    int width, height, dpi;
  };
  const Case cases[] = {
      {"seal/seal-red.png", 0, 0, 300},   {"seal/seal-red.png", 500, 20, 0},
      {"seal/seal-red.png", -1, -1, 0},   {"seal/seal-red.png", 7, 9, 72},
      {"seal/polyglot.png", 120, 80, 0},  // passes the OFD test too: raster first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::vector<unsigned char> data = Fixture(c.file);
    // Starts as true so that the check for false proves the raster path wrote it.
    bool isOfd = true;
    std::string printed;
    DibPtr picture = Decode(data, c.width, c.height, c.dpi, isOfd, printed);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetWidth(), 60);
    EXPECT_EQ(picture->GetHeight(), 40);
    EXPECT_FALSE(isOfd);
    EXPECT_EQ(printed, "");
    // The ring is red, the middle transparent.
    EXPECT_EQ(picture->GetPixel(CCA_Point(1, 20)), 0xFFFF0000u);
    // Only the alpha byte is compared, since the colour stored under a fully transparent pixel
    // does not matter.
    EXPECT_EQ(picture->GetPixel(CCA_Point(30, 20)) >> 24, 0u);
  }
}

// Damaged data of a known raster kind still counts as raster: the flag is cleared although no
// picture results. This differs from an unknown kind, which leaves the flag as it was.
TEST_F(ParseSealImageTest, CorruptRasterGivesNullAsRaster) {
  std::vector<unsigned char> data = Fixture("seal/seal-truncated.png");
  bool isOfd = true;
  std::string printed;
  EXPECT_EQ(Decode(data, 0, 0, 300, isOfd, printed), nullptr);
  EXPECT_FALSE(isOfd);
  EXPECT_EQ(printed, "");
}

TEST_F(ParseSealImageTest, OfdSealSizes) {
  struct Case {
    int width, height, dpi;
    int expectWidth, expectHeight;
  };
  const Case cases[] = {
      {0, 0, 300, 472, 472},     // 12000 / 25.4 = 472.44, truncated
      {120, 80, 0, 120, 80},     // no dpi: the size asked for
      {-5, -5, 300, 472, 472},   // a positive dpi overrides the size
      {10, 10, 96, 151, 151},    // 3840 / 25.4 = 151.18
      {1, 1, 1, 1, 1},           // 40 / 25.4 = 1.57
  };
  // Loaded once and decoded for every row, which relies on decoding leaving the caller's bytes
  // unchanged; a separate test pins that.
  std::vector<unsigned char> data = Fixture("ofd/seal-40mm.ofd");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.dpi);
    bool isOfd = false;
    std::string printed;
    DibPtr picture = Decode(data, c.width, c.height, c.dpi, isOfd, printed);
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(isOfd);
    EXPECT_EQ(picture->GetWidth(), c.expectWidth);
    EXPECT_EQ(picture->GetHeight(), c.expectHeight);
    EXPECT_EQ(picture->GetFormat(), CA_DIB_ARGB32);
  }
}

TEST_F(ParseSealImageTest, OfdSealIsDrawnOverTheWholeArea) {
  std::vector<unsigned char> data = Fixture("ofd/seal-40mm.ofd");
  bool isOfd = false;
  std::string printed;
  DibPtr picture = Decode(data, 120, 80, 0, isOfd, printed);
  ASSERT_NE(picture, nullptr);
  // The ring (r 18.5 of 20 mm) runs close to every edge of the stretched
  // page; the centre holds the star; a corner stays background.
  auto red = [&](int x, int y) {
    uint32_t argb = picture->GetPixel(CCA_Point(x, y));
    // Accepts strong red that is more than half opaque, leaving room for smoothed edges.
    return (argb >> 24) > 0x80 && ((argb >> 16) & 0xFF) > 0xC0 && ((argb >> 8) & 0xFF) < 0x60;
  };
  EXPECT_TRUE(red(60, 40));
  int ringLeft = 0;
  for (int x = 0; x < 10; ++x) ringLeft += red(x, 40);
  int ringTop = 0;
  for (int y = 0; y < 8; ++y) ringTop += red(60, y);
  // At 120 by 80 the 40 mm page has 3 pixels per mm across and 2 down. The ring lies 1.5 mm from
  // the edge, so about 4.5 pixels in from the left and 3 from the top, inside the 10 and 8 pixels
  // scanned.
  EXPECT_GT(ringLeft, 0);
  EXPECT_GT(ringTop, 0);
  EXPECT_FALSE(red(0, 0));
}

// Each failure comes after the data was recognised as OFD, so the flag must turn true even though
// the result is null.
TEST_F(ParseSealImageTest, OfdSealFailuresReportOfd) {
  struct Case {
    const char* file;
    int width, height, dpi;
  };
  const Case cases[] = {
      {"ofd/seal-40mm.ofd", -1, 80, 0},         // negative size, no dpi
      {"ofd/seal-40mm.ofd", 120, -1, 0},
      {"ofd/empty-document.ofd", 0, 0, 300},    // first document has no pages
      {"ofd/malformed-content.ofd", 0, 0, 300}, // page cannot be parsed
      {"ofd/no-document-xml.ofd", 0, 0, 300},   // document does not load
      {"seal/huge-page.ofd", 0, 0, 300},        // no pixel size exists
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::vector<unsigned char> data = Fixture(c.file);
    bool isOfd = false;
    std::string printed;
    EXPECT_EQ(Decode(data, c.width, c.height, c.dpi, isOfd, printed), nullptr);
    EXPECT_TRUE(isOfd);
    EXPECT_EQ(printed, "");
  }
}

TEST_F(ParseSealImageTest, OfdSealNeedsADeviceCreator) {
  std::vector<unsigned char> data = Fixture("ofd/seal-40mm.ofd");
  varnel::SetDeviceCreator(nullptr, nullptr);
  bool isOfd = false;
  std::string printed;
  EXPECT_EQ(Decode(data, 0, 0, 300, isOfd, printed), nullptr);
  EXPECT_TRUE(isOfd);
  // A raster picture needs none.
  std::vector<unsigned char> png = Fixture("seal/seal-red.png");
  EXPECT_NE(Decode(png, 0, 0, 300, isOfd, printed), nullptr);
}

TEST_F(ParseSealImageTest, CreatorYieldingNoDeviceGivesNull) {
  // A static member of a local struct serves as a plain function pointer, so it cannot capture
  // anything; the count reaches it through the user data pointer.
  struct Counter {
    static ICA_Device* None(int, int, CA_DibFormat, unsigned int, void* userData) {
      ++*static_cast<int*>(userData);
      return nullptr;
    }
  };
  int calls = 0;
  varnel::SetDeviceCreator(&Counter::None, &calls);
  std::vector<unsigned char> data = Fixture("ofd/seal-40mm.ofd");
  bool isOfd = false;
  std::string printed;
  EXPECT_EQ(Decode(data, 0, 0, 300, isOfd, printed), nullptr);
  EXPECT_TRUE(isOfd);
  // Proves that the null came from the creator and not from an earlier failure. How often it is
  // called is left open.
  EXPECT_GE(calls, 1);
}

TEST_F(ParseSealImageTest, CreatorReceivesWorkingFormatWhiteAndUserData) {
  struct Seen {
    int width = 0, height = 0;
    CA_DibFormat format = CA_DIB_INVALID;
    unsigned int color = 0;
  };
  struct Recorder {
    static ICA_Device* Make(int w, int h, CA_DibFormat f, unsigned int c, void* userData) {
      Seen* seen = static_cast<Seen*>(userData);
      // A width of zero marks the record as unused, so only the first device requested is kept and
      // later ones cannot overwrite it.
      if (seen->width == 0) *seen = Seen{w, h, f, c};
      // Returns a real device so that decoding can finish and the picture can be checked too.
      return CA_CreateRasterDevice(w, h, f, c, nullptr);
    }
  };
  Seen seen;
  varnel::SetDeviceCreator(&Recorder::Make, &seen);
  std::vector<unsigned char> data = Fixture("ofd/seal-40mm.ofd");
  bool isOfd = false;
  std::string printed;
  DibPtr picture = Decode(data, 0, 0, 300, isOfd, printed);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(seen.width, 472);
  EXPECT_EQ(seen.height, 472);
  EXPECT_EQ(seen.format, CA_DIB_ARGB32);
  EXPECT_EQ(seen.color, 0xFFFFFFu);
}

TEST_F(ParseSealImageTest, CallerDataIsNotModified) {
  for (const char* file : {"seal/seal-red.png", "ofd/seal-40mm.ofd", "seal/unknown.bin"}) {
    std::vector<unsigned char> data = Fixture(file);
    std::vector<unsigned char> before = data;
    bool isOfd = false;
    std::string printed;
    // The result is ignored on purpose: the unknown file gives null, yet its bytes must stay the
    // same as well.
    Decode(data, 0, 0, 300, isOfd, printed);
    EXPECT_EQ(data, before) << file;
  }
}

TEST(SealPixelsAtDpiTest, SinglePrecisionProductDoublePrecisionQuotient) {
  struct Case {
    int dpi;
    float millimetres;
    bool ok;
    int pixels;
  };
  // The result is truncated, not rounded. For 72 dpi and 60.325 mm the float product falls just
  // under 4343.4, so dividing by 25.4 gives slightly less than 171 and yields 170. Zero
  // millimetres succeeds with 0 pixels, while a negative length or a result too large for an int
  // fails.
  const Case cases[] = {
      {300, 40.0f, true, 472},   {300, 25.4f, true, 300},   {96, 210.0f, true, 793},
      {1, 0.0f, true, 0},        {300, -1.0f, false, 0},    {300, 1e30f, false, 0},
      {300, 7e6f, true, 82677165},
      // The product rounded to float decides: in double these would give
      // 171 and 14.
      {72, 60.325f, true, 170},  {300, 1.27f, true, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dpi << " dpi, " << c.millimetres << " mm");
    // A value no successful row produces, so a failing call can be seen to leave the output alone.
    int pixels = -7;
    EXPECT_EQ(varnel::SealPixelsAtDpi(c.dpi, c.millimetres, pixels), c.ok);
    EXPECT_EQ(pixels, c.ok ? c.pixels : -7);
  }
}

}  // namespace
