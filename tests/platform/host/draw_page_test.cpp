// A page drawn through the host layer: the caller's device gets what the
// host's own raster device gets, what is left out is a warning or, strict,
// the failure, and seals of signatures that are not valid are crossed out.
#include "varnel/host.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "platform/ca_object.h"
#include "platform/cofd_page.h"
#include "platform/ica_device.h"
#include "support/fixtures.h"
#include "support/recording_device.h"

namespace {

using varnel::host::DrawFailure;
using varnel::host::DrawOptions;
using varnel::host::PageDrawing;

// Fixture of the host drawing tests. `platform_` is built before a test body runs and destroyed
// after the body's locals are gone, so the documents, pages, devices and bitmaps a test holds are
// released while the platform scope is still in place.
class HostDrawTest : public testing::Test {
 protected:
  // Uses EXPECT rather than ASSERT because gtest's fatal checks return void and cannot stand in a
  // function that returns a value. A failed open is therefore recorded and comes back as null, and
  // each caller has to assert on the result before using it.
  std::shared_ptr<varnel::host::Document> Open(const std::string& fixture) {
    varnel::host::Error error;
    std::shared_ptr<varnel::host::Package> package =
        varnel::host::Package::Open(testsupport::SourcePath("tests/fixtures/" + fixture), error);
    EXPECT_NE(package, nullptr) << error.message;
    std::shared_ptr<varnel::host::Document> document =
        package ? package->LoadDocument(0, error) : nullptr;
    EXPECT_NE(document, nullptr) << error.message;
    return document;  // holds the package
  }

  // Compares sizes first, then pixels row by row. Each bitmap is stepped by its own pitch and only
  // width * 4 bytes are compared, so padding at the end of a row never counts as a difference.
  // Both bitmaps must have four bytes per pixel; the format itself is not checked here.
  static bool SamePixels(const CCA_Dib& a, const CCA_Dib& b) {
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight()) return false;
    for (int y = 0; y < a.GetHeight(); ++y) {
      // The row number is widened before the multiplication, so the offset into a large bitmap is
      // not computed in int.
      if (std::memcmp(a.GetBuffer() + static_cast<std::size_t>(y) * a.GetPitch(),
                      b.GetBuffer() + static_cast<std::size_t>(y) * b.GetPitch(),
                      static_cast<std::size_t>(a.GetWidth()) * 4) != 0) {
        return false;
      }
    }
    return true;
  }

  varnel::host::PlatformScope platform_;
};

TEST_F(HostDrawTest, TheCallersDeviceGetsWhatTheOwnDeviceGets) {
  std::shared_ptr<varnel::host::Document> document = Open("ofd/sealed-pages.ofd");
  ASSERT_NE(document, nullptr);
  DrawOptions options;
  options.dpi = 72;
  PageDrawing own = varnel::host::DrawPageOf(*document, 1, options);
  ASSERT_TRUE(own.ok()) << own.error.message;
  ASSERT_NE(own.picture, nullptr);

  varnel::host::Error error;
  std::unique_ptr<varnel::host::Page> page = document->LoadPage(1, true, error);
  ASSERT_NE(page, nullptr) << error.message;
  int width = 0, height = 0;
  // The size comes from the same options DrawPageOf was given, and the matrix below fits the page
  // to exactly that size. With another size SamePixels would fail on the dimensions before looking
  // at a pixel.
  ASSERT_TRUE(varnel::host::DeviceSize(*page, options, width, height, error));
  varnel::DevicePtr device(CA_CreateRasterDevice(width, height, CA_DIB_ARGB32, 0xFFFFFFFFu, nullptr));
  const CCA_Matrix matrix = page->platform().GetDisplayMatrix(0, 0, width, height, 0);
  PageDrawing onDevice = varnel::host::DrawPageOn(*page, *device, matrix, options);
  ASSERT_TRUE(onDevice.ok()) << onDevice.error.message;
  // The drawing went to the caller's device, so the result carries no picture; the pixels have to
  // be taken from the device instead.
  EXPECT_EQ(onDevice.picture, nullptr);
  varnel::DibPtr drawn(device->TakeBitmap());
  ASSERT_NE(drawn, nullptr);
  EXPECT_TRUE(SamePixels(*drawn, *own.picture));

  // The seals alone, and the contents alone, split what the page draws.
  testsupport::RecordingDevice whole(width, height), seals(width, height), contents(width, height);
  DrawOptions sealsOnly = options, contentsOnly = options;
  sealsOnly.contents = false;
  contentsOnly.seals = false;
  ASSERT_TRUE(varnel::host::DrawPageOn(*page, whole, matrix, options).ok());
  ASSERT_TRUE(varnel::host::DrawPageOn(*page, seals, matrix, sealsOnly).ok());
  ASSERT_TRUE(varnel::host::DrawPageOn(*page, contents, matrix, contentsOnly).ok());
  EXPECT_FALSE(seals.Calls().empty());
  EXPECT_FALSE(contents.Calls().empty());
  // The counts must add up exactly: a call recorded in both partial runs, or in neither, would
  // break the sum even if each run looked plausible by itself.
  EXPECT_EQ(whole.Calls().size(), seals.Calls().size() + contents.Calls().size());
}

TEST_F(HostDrawTest, WhatIsLeftOutIsAWarningOrUnderStrictTheFailure) {
  std::shared_ptr<varnel::host::Document> document = Open("ofd/no-image-file.ofd");
  ASSERT_NE(document, nullptr);
  DrawOptions options;
  options.dpi = 36;
  PageDrawing lenient = varnel::host::DrawPageOf(*document, 0, options);
  ASSERT_TRUE(lenient.ok()) << lenient.error.message;
  ASSERT_FALSE(lenient.warnings.empty());
  // rfind with position 0 can only match at the start, so this is a prefix test. The page index 0
  // appears in the message as page 1.
  EXPECT_EQ(lenient.warnings.front().rfind("page 1, ", 0), 0u) << lenient.warnings.front();
  EXPECT_NE(lenient.picture, nullptr);

  options.strict = true;
  PageDrawing strict = varnel::host::DrawPageOf(*document, 0, options);
  EXPECT_EQ(strict.failure, DrawFailure::kLeftOut);
  // Strict drawing reports as its error the very text that lenient drawing lists as its first
  // warning, and hands out no partial picture.
  EXPECT_EQ(strict.error.message, lenient.warnings.front());
  EXPECT_EQ(strict.picture, nullptr);
}

TEST_F(HostDrawTest, FailuresNameTheirCause) {
  std::shared_ptr<varnel::host::Document> document = Open("ofd/sealed-pages.ofd");
  ASSERT_NE(document, nullptr);
  const int pages = document->PageCount();
  struct Case {
    const char* name;
    int index;
    DrawOptions options;
    DrawFailure failure;
    std::string message;
  };
  DrawOptions dpi0, dpiHigh, huge, tiny, sized, longest, pastLongest;
  dpi0.dpi = 0;
  dpiHigh.dpi = 2401;
  huge.width = huge.height = CA_DIB_MAX_SIDE + 1;
  // A nanosecond is over before a page can be drawn, so the time limit is hit without a slow
  // fixture. The expected message prints the value as 1e-09.
  tiny.timeoutSeconds = 1e-9;
  sized.width = 40;
  sized.height = 30;
  // A narrow strip: few pixels, but one side past what the raster device takes.
  longest.width = 32767;
  longest.height = pastLongest.height = 2;
  pastLongest.width = 32768;
  const std::string tooLarge = "the page is too large or too small at this resolution";
  // Successful cases go through the same checks: their failure is kNone and their message must be
  // empty. The missing page is asked for by index `pages`, one past the last, and messages count
  // from 1: with 3 pages, index 3 gives "no page 4 (the document has 3)".
  for (const Case& c : {
           Case{"dpi 0", 0, dpi0, DrawFailure::kSize, tooLarge},
           Case{"dpi 2401", 0, dpiHigh, DrawFailure::kSize, tooLarge},
           Case{"past the largest side", 0, huge, DrawFailure::kSize, tooLarge},
           Case{"no such page", pages, DrawOptions(), DrawFailure::kFailed,
                "no page " + std::to_string(pages + 1) + " (the document has " +
                    std::to_string(pages) + ")"},
           Case{"past its time", 0, tiny, DrawFailure::kTimedOut,
                "the page took more than 1e-09 s to render"},
           Case{"a size in pixels", 0, sized, DrawFailure::kNone, ""},
           Case{"the longest side", 0, longest, DrawFailure::kNone, ""},
           Case{"past the longest side", 0, pastLongest, DrawFailure::kSize, tooLarge},
       }) {
    SCOPED_TRACE(c.name);
    PageDrawing drawing = varnel::host::DrawPageOf(*document, c.index, c.options);
    EXPECT_EQ(drawing.failure, c.failure);
    EXPECT_EQ(drawing.error.message, c.message);
    if (c.failure == DrawFailure::kNone) {
      ASSERT_NE(drawing.picture, nullptr);
      // Only the cases that set width and height themselves expect success, so the options can be
      // compared directly with the picture.
      EXPECT_EQ(drawing.picture->GetWidth(), c.options.width);
      EXPECT_EQ(drawing.picture->GetHeight(), c.options.height);
    }
  }
}

TEST_F(HostDrawTest, SealsOfSignaturesThatAreNotValidAreCrossedOut) {
  // `valid` is the expected result of three checks: whether the list of invalid signatures is
  // empty, whether verified drawing equals plain drawing, and, negated, whether it equals drawing
  // with everything crossed out.
  struct Case {
    const char* fixture;
    bool valid;
  };
  for (const Case& c : {Case{"sign/signed-2020.ofd", true}, Case{"sign/tampered-page.ofd", false}}) {
    SCOPED_TRACE(c.fixture);
    std::shared_ptr<varnel::host::Document> document = Open(c.fixture);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->SignedValuesNotValid().empty(), c.valid);
    DrawOptions plain, verified, crossed;
    plain.dpi = verified.dpi = crossed.dpi = 72;
    verified.crossOutNotValid = true;
    crossed.crossOut = true;
    PageDrawing a = varnel::host::DrawPageOf(*document, 0, plain);
    PageDrawing b = varnel::host::DrawPageOf(*document, 0, verified);
    PageDrawing x = varnel::host::DrawPageOf(*document, 0, crossed);
    ASSERT_TRUE(a.ok() && b.ok() && x.ok());
    EXPECT_EQ(SamePixels(*a.picture, *b.picture), c.valid);
    // Together with the line above this pins `b` to one side: for a valid signature it matches the
    // plain page and differs from the crossed one, for a tampered page the reverse. A cross that
    // left no mark would fail here in the valid case.
    EXPECT_EQ(SamePixels(*x.picture, *b.picture), !c.valid);
  }
}

TEST_F(HostDrawTest, OpeningFailuresAreUnreadableInput) {
  // One error object serves all the calls, so each failure has to replace the message left by the
  // one before.
  varnel::host::Error error;
  EXPECT_EQ(varnel::host::Package::FromBytes({'n', 'o'}, "<bytes>", error), nullptr);
  EXPECT_EQ(error.kind, varnel::host::ErrorKind::kUnreadableInput);
  EXPECT_EQ(error.message, "<bytes> is not an OFD package");
  EXPECT_EQ(varnel::host::Package::Open("/nonexistent/x.ofd", error), nullptr);
  EXPECT_EQ(error.message, "cannot read /nonexistent/x.ofd: No such file or directory");
  EXPECT_EQ(varnel::host::Package::Open(testsupport::SourcePath("tests"), error), nullptr);
  EXPECT_NE(error.message.find("not a regular file"), std::string::npos) << error.message;
  std::shared_ptr<varnel::host::Package> package = varnel::host::Package::Open(
      testsupport::SourcePath("tests/fixtures/ofd/sealed-pages.ofd"), error);
  ASSERT_NE(package, nullptr);
  // The index is one past the last document and the message counts from 1, so "document 2" also
  // means that this fixture holds a single document.
  EXPECT_EQ(package->LoadDocument(package->DocumentCount(), error), nullptr);
  EXPECT_EQ(error.message, "the package has no document 2");
}

}  // namespace

namespace {

// Pages drawn into a batch's kept bitmaps are the pages drawn afresh, the
// memory is the last page's when the size is the same, a page of another
// size gets its own, and everything kept goes with the batch.
TEST_F(HostDrawTest, BatchBuffersDrawEveryPageAsAFreshBitmap) {
  std::shared_ptr<varnel::host::Document> document = Open("ofd/sealed-pages.ofd");
  ASSERT_NE(document, nullptr);
  // The document's caches fill on the first drawing of each page.
  for (int dpi : {72, 96}) {
    // Both resolutions used later are drawn here first. Otherwise memory the document keeps after
    // a first drawing would be missing from `before` and look like a leak at the end.
    DrawOptions warm;
    warm.dpi = dpi;
    for (int index = 0; index < document->PageCount(); ++index) {
      ASSERT_TRUE(varnel::host::DrawPageOf(*document, index, warm).ok());
    }
  }
  const long before = CA_GetLiveAllocationCount();
  {
    varnel::host::PageBuffers buffers(1);
    DrawOptions fresh;
    DrawOptions batch;
    batch.buffers = &buffers;
    // Kept only to compare addresses and never dereferenced, since the bitmap has been given back
    // by then. The zero sizes make the first page skip the comparison.
    const CCA_Dib* last = nullptr;
    int lastWidth = 0;
    int lastHeight = 0;
    // The repeated 72 covers a second pass at an unchanged resolution; 96 then forces a change of
    // size, and the last 72 a change back.
    for (int dpi : {72, 72, 96, 72}) {
      fresh.dpi = batch.dpi = dpi;
      for (int index = 0; index < document->PageCount(); ++index) {
        SCOPED_TRACE(testing::Message() << "page " << index + 1 << " at " << dpi << " dpi");
        PageDrawing expected = varnel::host::DrawPageOf(*document, index, fresh);
        PageDrawing drawn = varnel::host::DrawPageOf(*document, index, batch);
        ASSERT_TRUE(expected.ok() && drawn.ok()) << drawn.error.message;
        EXPECT_TRUE(SamePixels(*drawn.picture, *expected.picture));
        if (drawn.picture->GetWidth() == lastWidth && drawn.picture->GetHeight() == lastHeight) {
          EXPECT_EQ(drawn.picture.get(), last);
        }
        // Address and size are noted before GiveBack, because the move leaves `drawn.picture`
        // empty. Giving the bitmap back is what lets the next page of that size land in the same
        // memory.
        last = drawn.picture.get();
        lastWidth = drawn.picture->GetWidth();
        lastHeight = drawn.picture->GetHeight();
        buffers.GiveBack(std::move(drawn.picture));
      }
    }
  }
  // Counted after the block has ended, when `buffers` is destroyed; the document is still alive,
  // so its caches are in both counts.
  EXPECT_EQ(CA_GetLiveAllocationCount(), before);
}

}  // namespace
