// Published OFD files that nobody here made (../shared/samples): every first
// page and every seal picture inside renders. Skips when the folder is absent.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ofd_file.h"
#include "page_render.h"
#include "platform/cofd_annotationseal.h"
#include "platform/cofd_multimedia.h"
#include "platform/ica_streamreader.h"
#include "seal_picture.h"
#include "support/fixtures.h"

namespace {

using ofdtest::OfdFile;

// Sorted because readdir promises no order. Names that start with a dot are left out, which also
// drops "." and "..", and a folder that cannot be opened gives an empty list.
std::vector<std::string> FilesIn(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      if (e->d_name[0] != '.') names.push_back(e->d_name);
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// An inch is 25.4 mm and the result is truncated: 210 mm at 72 dpi is 595.3, so 595 pixels.
int PixelsFor(float mm, int dpi) { return static_cast<int>(mm * dpi / 25.4); }

// The picture of seal data: a raster decoded at its own size, or an OFD
// seal package's first page rendered at `size`.
std::unique_ptr<CCA_Dib> DrawSealPicture(const std::vector<unsigned char>& sealData,
                                         const CCA_Size& size) {
  // The result points into sealData rather than holding a copy, so sealData has to stay alive
  // while the picture is decoded or copied.
  ofdtest::SealPicture picture = ofdtest::FindSealPicture(sealData);
  if (picture.kind == ofdtest::PictureKind::kRaster) {
    ICA_StreamReader* reader =
        ICA_StreamReader::CreateMemoryStreamReader(picture.data, picture.size, 0);
    std::unique_ptr<CCA_Dib> dib(CA_LoadBitmapFromStream(reader, 0, nullptr, nullptr, nullptr));
    reader->Release();
    return dib;
  }
  if (picture.kind != ofdtest::PictureKind::kOfd) return nullptr;
  // The package gets its own copy of the bytes. It is declared before the page, so the page is
  // destroyed first, while its document still exists.
  OfdFile seal(std::vector<unsigned char>(picture.data, picture.data + picture.size));
  std::unique_ptr<COFD_Page> page = seal.Page(0);
  if (!page || !page->ParseContents()) return nullptr;
  return ofdtest::RenderPage(page.get(), size.width, size.height).bitmap;
}

// Filled by SampleSealParser through its context pointer and read by the test after the render. A
// call either raises drawn or adds a failure, so calls above drawn means there is a message to
// report.
struct SealLog {
  int calls = 0;
  int drawn = 0;
  std::vector<std::string> failures;
};

// Supplies a seal's picture during rendering: it follows the media object back to its document and
// package, reads the raw part at the media's location and draws the picture found in it. Null
// means no picture, with the reason logged.
CCA_Dib* SampleSealParser(const COFD_MultiMedia* media, const CCA_Size& size, void* context) {
  auto* log = static_cast<SealLog*>(context);
  ++log->calls;
  COFD_Document* document = media->GetResourceContainer()->GetDocument();
  ICA_StreamReader* reader =
      document->GetPackage()->LoadRawStream(document, media->GetLocation(), 1);
  if (!reader) {
    log->failures.push_back(std::string("no stream at ") + media->GetLocation().c_str());
    return nullptr;
  }
  // Copied out first, because the content pointer belongs to the reader released on the next line.
  std::vector<unsigned char> bytes(reader->GetContent(), reader->GetContent() + reader->GetSize());
  reader->Release();
  std::unique_ptr<CCA_Dib> dib = DrawSealPicture(bytes, size);
  if (!dib) {
    log->failures.push_back(std::string("no picture in ") + media->GetLocation().c_str());
    return nullptr;
  }
  ++log->drawn;
  // Ownership passes to the caller; nothing here frees the bitmap afterwards.
  return dib.release();
}

// Marks outside the page-millimetre box (one pixel of slack for smoothing).
int InkOutside(const CCA_Dib& dib, double scale, const CCA_GRect& box) {
  int count = 0;
  for (int y = 0; y < dib.GetHeight(); ++y) {
    for (int x = 0; x < dib.GetWidth(); ++x) {
      // With scale 4 and a box from 10 to 20 mm, columns 39 to 81 count as inside: the box itself
      // covers 40 to 79, and the rest is the slack.
      bool inside = x + 1 >= box.left * scale && x <= box.right * scale + 1 &&
                    y + 1 >= box.top * scale && y <= box.bottom * scale + 1;
      if (!inside && dib.GetPixel(CCA_Point(x, y)) != ofdtest::kBackground) ++count;
    }
  }
  return count;
}

// Compares the whole pixel with the transparent white background, so a change in alpha alone is
// enough and an opaque white pixel counts as ink.
bool AnyInk(const CCA_Dib& dib) {
  for (int y = 0; y < dib.GetHeight(); ++y) {
    for (int x = 0; x < dib.GetWidth(); ++x) {
      if (dib.GetPixel(CCA_Point(x, y)) != ofdtest::kBackground) return true;
    }
  }
  return false;
}

TEST(OfdSamples, EveryDocumentsFirstPageRenders) {
  std::string dir = testsupport::SamplesPath("documents");
  if (dir.empty()) GTEST_SKIP() << "no ../shared/samples";
  std::vector<std::string> names = FilesIn(dir);
  ASSERT_FALSE(names.empty());
  // A failed ASSERT leaves the test, so a file that does not load ends the loop, while a blank
  // page is recorded and the loop goes on. The trace adds the file name to either message.
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    OfdFile file(testsupport::ReadFile(dir + "/" + name));
    ASSERT_EQ(file.load_status(), 0);
    ASSERT_NE(file.document(), nullptr);
    ASSERT_GT(file.document()->GetPageCount(), 0);
    std::unique_ptr<COFD_Page> page = file.Page(0);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->ParseContents(), 0);
    ofdtest::RenderResult r = ofdtest::RenderPage(page.get(), PixelsFor(page->GetWidth(), 72),
                                                  PixelsFor(page->GetHeight(), 72));
    ASSERT_NE(r.bitmap, nullptr);
    EXPECT_TRUE(AnyInk(*r.bitmap)) << "a blank first page";
  }
}

// Each signed sample has one signature; its StampAnnot must appear on the
// page it names (PageRef holds page IDs) with its boundary, and its picture
// must come out of the SignedValue and draw.
TEST(OfdSamples, EverySealAnnotationDraws) {
  std::string dir = testsupport::SamplesPath("documents");
  if (dir.empty()) GTEST_SKIP() << "no ../shared/samples";
  struct Case {
    const char* file;
    float x, y, w, h;
  };
  // Each row holds the expected boundary of the signature's seal in page millimetres: left, top,
  // width, height.
  const Case cases[] = {
      {"SESV4SignDoc.ofd", 50, 50, 40, 40},
      {"v4signed.ofd", 90, 8, 30, 20},
      {"999.ofd", 90, 8, 30, 20},
      {"n.ofd", 122.94f, 37, 33, 33},
      {"draw_param_ref.ofd", 90, 9, 30, 20},
      {"test.ofd", 51.6785f, 38.1834f, 40, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    OfdFile file(testsupport::ReadFile(dir + "/" + c.file));
    ASSERT_NE(file.document(), nullptr);
    bool found = false;
    for (int i = 0; i < file.document()->GetPageCount(); ++i) {
      SCOPED_TRACE(i);
      std::unique_ptr<COFD_Page> page = file.Page(i);
      ASSERT_NE(page, nullptr);
      ASSERT_NE(page->ParseContents(), 0);
      for (int k = 0; k < page->GetSealAnnotationCount(); ++k) {
        COFD_AnnotationSeal* seal = page->GetSealAnnotation(k);
        const CCA_GRect& b = seal->GetBoundary();
        // Matched by the top left corner alone, so a seal with the right position but the wrong
        // size is reported as a size error and not as missing.
        bool isSignature = std::fabs(b.left - c.x) < 1e-2 && std::fabs(b.top - c.y) < 1e-2;
        if (isSignature) {
          found = true;
          EXPECT_NEAR(b.Width(), c.w, 1e-2);
          EXPECT_NEAR(b.Height(), c.h, 1e-2);
        }
        // A new log for each annotation keeps the counts below to a single render.
        SealLog log;
        const int width = PixelsFor(page->GetWidth(), 96);
        ofdtest::RenderResult r = ofdtest::RenderAnnotation(
            page.get(), seal, width, PixelsFor(page->GetHeight(), 96), SampleSealParser, &log);
        ASSERT_NE(r.bitmap, nullptr);
        // The scale is taken from the truncated pixel width, not from 96 / 25.4: a 210 mm page
        // gets 793 pixels, so 3.776 per mm instead of 3.780. Over the full width that difference
        // comes to 0.7 pixel, most of the slack InkOutside allows.
        EXPECT_EQ(InkOutside(*r.bitmap, width / page->GetWidth(), b), 0)
            << "an appearance drawn outside its boundary";
        for (const std::string& f : log.failures) ADD_FAILURE() << f;
        // Other seal annotations on the page must also stay inside their boundary and log no
        // failure, but only the signature's seal has to ask for exactly one picture and show ink.
        if (isSignature) {
          EXPECT_EQ(log.calls, 1);
          EXPECT_EQ(log.drawn, 1);
          EXPECT_TRUE(AnyInk(*r.bitmap));
        }
      }
    }
    EXPECT_TRUE(found) << "the signature's seal annotation is missing";
  }
}

// Seal files and SignedValues on their own: the picture inside decodes (or,
// for an OFD picture, renders).
TEST(OfdSamples, EverySealFilePictureDraws) {
  std::string dir = testsupport::SamplesPath("seals");
  if (dir.empty()) GTEST_SKIP() << "no ../shared/samples";
  for (const std::string& name : FilesIn(dir)) {
    SCOPED_TRACE(name);
    std::vector<unsigned char> bytes = testsupport::ReadFile(dir + "/" + name);
    ASSERT_FALSE(bytes.empty());
    // The size matters only when the picture is an OFD package; a raster keeps its own dimensions.
    std::unique_ptr<CCA_Dib> dib = DrawSealPicture(bytes, CCA_Size(354, 236));
    ASSERT_NE(dib, nullptr);
    EXPECT_TRUE(AnyInk(*dib));
  }
}

// An OFD seal's own page area counts, not its document's A4 PhysicalBox.
TEST(OfdSamples, OvalSealPageHasItsOwnSize) {
  std::string path = testsupport::SamplesPath("seals/oval-invoice-seal.ofd");
  if (path.empty()) GTEST_SKIP() << "no ../shared/samples";
  OfdFile file(testsupport::ReadFile(path));
  std::unique_ptr<COFD_Page> page = file.Page(0);
  ASSERT_NE(page, nullptr);
  // Checked before the contents are parsed, so the page size has to be known from loading alone.
  EXPECT_NEAR(page->GetWidth(), 30, 1e-3);
  EXPECT_NEAR(page->GetHeight(), 20, 1e-3);
  ASSERT_NE(page->ParseContents(), 0);
  // 354 x 236 pixels for 30 x 20 mm gives 11.8 pixels per mm on both axes, so the seal is not
  // distorted.
  ofdtest::RenderResult r = ofdtest::RenderPage(page.get(), 354, 236);
  ASSERT_NE(r.bitmap, nullptr);
  EXPECT_TRUE(AnyInk(*r.bitmap));
}

TEST(OfdSamples, EveryPictureDecodes) {
  std::string dir = testsupport::SamplesPath("pictures");
  if (dir.empty()) GTEST_SKIP() << "no ../shared/samples";
  struct Case {
    const char* file;
    int width, height;
  };
  const Case cases[] = {
      {"palette-trns-400.png", 400, 400},
      {"rgba-125.png", 125, 125},
      {"gif-transparent-474x472.gif", 474, 472},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::vector<unsigned char> bytes = testsupport::ReadFile(dir + "/" + c.file);
    ASSERT_FALSE(bytes.empty());
    // A raster ignores the requested 1 x 1 size, so the checks below see the decoder's own
    // dimensions. Data rendered as a package would come out at 1 x 1 and fail them.
    std::unique_ptr<CCA_Dib> dib = DrawSealPicture(bytes, CCA_Size(1, 1));
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(dib->GetWidth(), c.width);
    EXPECT_EQ(dib->GetHeight(), c.height);
  }
}

}  // namespace
