// Documents, pages and the seal annotations found on them.
#include "platform/cofd_document.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ofd_file.h"
#include "page_render.h"
#include "platform/cofd_annotationseal.h"
#include "platform/cofd_multimedia.h"
#include "platform/ica_streamreader.h"

namespace {

using ofdtest::OfdFile;

TEST(OfdDocument, PageSizesComeFromThePhysicalBox) {
  struct Case {
    const char* fixture;
    float width, height;
  };
  const Case cases[] = {
      {"seal-40mm.ofd", 40, 40},
      {"a4-page.ofd", 210, 297},
      {"sig-basic.ofd", 100, 100},
      {"page-area.ofd", 30, 20},
      {"box-offset.ofd", 40, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    auto file = OfdFile::Fixture(c.fixture);
    ASSERT_NE(file->document(), nullptr);
    auto page = file->Page(0);
    ASSERT_NE(page, nullptr);
    EXPECT_FLOAT_EQ(page->GetWidth(), c.width);
    EXPECT_FLOAT_EQ(page->GetHeight(), c.height);
    CCA_GRect area = page->GetPageArea();
    EXPECT_FLOAT_EQ(area.Width(), c.width);
    EXPECT_FLOAT_EQ(area.Height(), c.height);
    // A page leads back to the same document object it was loaded from.
    EXPECT_EQ(page->GetDocument(), file->document());
  }
}

// The display matrix maps the whole page onto the pixel area, also when the
// area's aspect differs from the page's.
TEST(OfdDocument, DisplayMatrixMapsThePageOntoTheArea) {
  auto file = OfdFile::Fixture("seal-40mm.ofd");
  auto page = file->Page(0);
  ASSERT_NE(page, nullptr);
  struct Case {
    int x, y, w, h;
  };
  // For the last area the scales differ, 50 / 40 = 1.25 across and 30 / 40 = 0.75 down, so (0, 0)
  // goes to (10, 20) and (40, 40) to (60, 50).
  for (const Case& c : {Case{0, 0, 472, 472}, Case{0, 0, 120, 80}, Case{10, 20, 50, 30}}) {
    SCOPED_TRACE(c.w);
    CCA_Matrix m = page->GetDisplayMatrix(c.x, c.y, c.w, c.h, 0);
    float x = 0, y = 0;
    m.TransformPoint(x, y);
    EXPECT_NEAR(x, c.x, 1e-3);
    EXPECT_NEAR(y, c.y, 1e-3);
    x = 40;
    y = 40;
    m.TransformPoint(x, y);
    EXPECT_NEAR(x, c.x + c.w, 1e-3);
    EXPECT_NEAR(y, c.y + c.h, 1e-3);
  }
}

// Quarter turns clockwise: the page's top-left corner goes to the area's
// top-right after one turn, bottom-right after two, bottom-left after three.
TEST(OfdDocument, DisplayMatrixTurnsThePage) {
  auto file = OfdFile::Fixture("seal-40mm.ofd");
  auto page = file->Page(0);
  ASSERT_NE(page, nullptr);
  // Two corners are followed because one alone would not tell a turn from a mirrored page. After
  // one turn the top-left corner is at (60, 0) and the bottom-left at (0, 0).
  struct Case {
    int rotate;
    float topLeftX, topLeftY, bottomLeftX, bottomLeftY;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 60}, {1, 60, 0, 0, 0}, {2, 60, 60, 60, 0}, {3, 0, 60, 60, 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rotate);
    CCA_Matrix m = page->GetDisplayMatrix(0, 0, 60, 60, c.rotate);
    float x = 0, y = 0;
    m.TransformPoint(x, y);
    EXPECT_NEAR(x, c.topLeftX, 1e-3);
    EXPECT_NEAR(y, c.topLeftY, 1e-3);
    x = 0;
    y = 40;
    m.TransformPoint(x, y);
    EXPECT_NEAR(x, c.bottomLeftX, 1e-3);
    EXPECT_NEAR(y, c.bottomLeftY, 1e-3);
  }
}

// Whoever sizes a bitmap from the page multiplies by its width and height:
// they must be finite and not negative, or there must be no page.
TEST(OfdDocument, PageAreasThatCannotBeAreRefused) {
  for (const char* name : {"box-nan.ofd", "box-inf.ofd", "box-negative.ofd", "box-huge.ofd"}) {
    SCOPED_TRACE(name);
    auto file = OfdFile::Fixture(name);
    ASSERT_NE(file->document(), nullptr);
    auto page = file->Page(0);
    // Refusing the page is one of the two permitted outcomes; the checks below hold for a page
    // that is given anyway.
    if (!page) continue;
    EXPECT_TRUE(std::isfinite(page->GetWidth()) && page->GetWidth() >= 0) << page->GetWidth();
    EXPECT_TRUE(std::isfinite(page->GetHeight()) && page->GetHeight() >= 0)
        << page->GetHeight();
    if (page->ParseContents()) {
      ofdtest::RenderResult r = ofdtest::RenderPage(page.get(), 40, 40);
      EXPECT_NE(r.bitmap, nullptr);
    }
  }
}

TEST(OfdDocument, PagesThatCannotBeHad) {
  auto empty = OfdFile::Fixture("empty-document.ofd");
  ASSERT_NE(empty->document(), nullptr);
  EXPECT_EQ(empty->package()->GetDocumentCount(), 2);
  EXPECT_EQ(empty->document()->GetPageCount(), 0);
  EXPECT_EQ(empty->Page(0), nullptr);

  // The package's second document is whole: one page.
  COFD_Document second;
  ASSERT_EQ(second.LoadDocument(empty->package(), empty->package()->GetDocument(1), -1), 0);
  // This document shares the package with the fixture's own document, so it needs a reference of
  // its own in the count.
  empty->package()->AddRef();
  EXPECT_EQ(second.GetPageCount(), 1);
  EXPECT_STREQ(second.GetDocumentFolder().c_str(), "Doc_1/");

  auto seal = OfdFile::Fixture("seal-40mm.ofd");
  EXPECT_EQ(seal->Page(1), nullptr);
  EXPECT_EQ(seal->Page(-1), nullptr);

  auto malformed = OfdFile::Fixture("malformed-content.ofd");
  auto page = malformed->Page(0);
  // Broken content does not prevent getting the page; the error shows when ParseContents returns
  // 0.
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->ParseContents(), 0);
}

// A page whose Content.xml is absent has nothing to draw: either it is
// refused or it draws nothing at all.
TEST(OfdDocument, PageWithoutContentDrawsNothing) {
  auto file = OfdFile::Fixture("no-content-xml.ofd");
  ASSERT_NE(file->document(), nullptr);
  auto page = file->Page(0);
  if (!page || page->ParseContents() == 0) return;
  ofdtest::RenderResult r = ofdtest::RenderPage(page.get(), 50, 50);
  ASSERT_NE(r.bitmap, nullptr);
  // 50 pixels at a scale of 0.5 cover 100 page units, so the whole bitmap is searched for a pixel
  // that differs from the background.
  EXPECT_EQ(ofdtest::CountPixels(*r.bitmap, 0.5, 0, 0, 100, 100,
                                 [](uint32_t p) { return p != ofdtest::kBackground; }),
            0);
}

TEST(OfdDocument, ContentsPastTheDepthLimitAreRefusedCleanly) {
  auto deep = OfdFile::Fixture("deep-xml.ofd");
  auto page = deep->Page(0);
  // The limit may take effect while the page is loaded or when its contents are parsed, and either
  // is accepted.
  if (page) {
    EXPECT_EQ(page->ParseContents(), 0);
  }
}

// --- seal annotations --------------------------------------------------------

struct Box {
  // Position and size in page units, unlike CCA_GRect, which holds edges. ExpectRect converts
  // between them.
  float x, y, w, h;
};

void ExpectRect(const CCA_GRect& r, const Box& b) {
  EXPECT_NEAR(r.left, b.x, 1e-3);
  EXPECT_NEAR(r.top, b.y, 1e-3);
  EXPECT_NEAR(r.right, b.x + b.w, 1e-3);
  EXPECT_NEAR(r.bottom, b.y + b.h, 1e-3);
}

// What the seal-picture callback saw, and what it gave back.
struct ParserLog {
  // Every call adds one entry to each vector, so the same index in sizes, first and second belongs
  // to the same call. The last two hold the bytes read from the medium's first and second
  // location.
  int calls = 0;
  std::vector<std::vector<unsigned char>> first, second;
  std::vector<CCA_Size> sizes;
};

// Goes from the medium through its resource container to the document, whose package resolves the
// location. A missing container, document, location or stream gives an empty vector, so callers
// recognise failure by its size.
std::vector<unsigned char> ReadMedium(const COFD_MultiMedia* media, const CCA_String& location) {
  std::vector<unsigned char> bytes;
  COFD_Document* document = media->GetResourceContainer()
                                ? media->GetResourceContainer()->GetDocument()
                                : nullptr;
  if (!document || location.IsEmpty()) return bytes;
  ICA_StreamReader* reader = document->GetPackage()->LoadRawStream(document, location, 1);
  if (!reader) return bytes;
  const unsigned char* data = reader->GetContent();
  // The bytes are copied before the reader is released, because the content pointer belongs to the
  // reader.
  if (data) bytes.assign(data, data + reader->GetSize());
  reader->Release();
  return bytes;
}

// Returns the seal data decoded as the picture it is (the fixtures store a
// bare PNG as their SignedValue).
CCA_Dib* RecordingParser(const COFD_MultiMedia* media, const CCA_Size& size, void* context) {
  // The context is the ParserLog that the test hands to the renderer. The call is logged before
  // anything can fail, so attempts without a picture are counted as well.
  auto* log = static_cast<ParserLog*>(context);
  ++log->calls;
  log->sizes.push_back(size);
  log->first.push_back(ReadMedium(media, media->GetLocation()));
  log->second.push_back(ReadMedium(media, media->GetSecondLocation()));
  const std::vector<unsigned char>& bytes = log->first.back();
  // Without data there is no picture to return, and null tells the renderer so.
  if (bytes.empty()) return nullptr;
  ICA_StreamReader* reader =
      ICA_StreamReader::CreateMemoryStreamReader(bytes.data(), bytes.size(), 0);
  CCA_Dib* bitmap = CA_LoadBitmapFromStream(reader, 0, nullptr, nullptr, nullptr);
  reader->Release();
  return bitmap;
}

// The boundaries are those expected on the given page of the fixture, and an empty list means that
// the page has no seal annotation.
struct SignatureCase {
  const char* fixture;
  int page;
  std::vector<Box> boundaries;
};

// Signature XML as published documents write it. Every StampAnnot becomes
// one seal annotation whose appearance draws the SignedValue's picture into
// the boundary; the seal file is the medium's second location.
TEST(OfdSeals, SignatureVariantsGiveTheirSealAnnotations) {
  const Box standard{30, 40, 40, 40};
  // One fixture appears twice to show that the page reference is honoured: its seal is on page 1
  // and page 0 stays empty. Where a signature's value or the signature list is missing, the
  // document still loads, and in sig-missing-value.ofd the other seal remains.
  const SignatureCase cases[] = {
      {"sig-basic.ofd", 0, {standard}},
      {"sig-type-absent.ofd", 0, {standard}},
      {"sig-type-sign.ofd", 0, {}},
      {"sig-outside-signs.ofd", 0, {standard}},
      {"sig-provider-children.ofd", 0, {standard}},
      {"sig-signvalue-name.ofd", 0, {standard}},
      {"sig-relative.ofd", 0, {standard}},
      {"sig-pageref-id.ofd", 0, {}},
      {"sig-pageref-id.ofd", 1, {{10, 10, 30, 30}}},
      {"sig-duplicate-ids.ofd", 0, {{10, 10, 30, 30}, {50, 50, 30, 30}}},
      {"sig-missing-value.ofd", 0, {{50, 50, 30, 30}}},
      {"sig-missing-signatures.ofd", 0, {}},
  };
  const std::string sealFile = "varnel test seal file\n";
  for (const SignatureCase& c : cases) {
    SCOPED_TRACE(std::string(c.fixture) + " page " + std::to_string(c.page));
    auto file = OfdFile::Fixture(c.fixture);
    ASSERT_NE(file->document(), nullptr);
    auto page = file->Page(c.page);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->ParseContents(), 0);
    ASSERT_EQ(page->GetSealAnnotationCount(), static_cast<int>(c.boundaries.size()));
    // An index on either side of the valid range gives null.
    EXPECT_EQ(page->GetSealAnnotation(-1), nullptr);
    EXPECT_EQ(page->GetSealAnnotation(page->GetSealAnnotationCount()), nullptr);
    for (size_t i = 0; i < c.boundaries.size(); ++i) {
      SCOPED_TRACE(i);
      const Box& box = c.boundaries[i];
      // Duplicate IDs: the order on the page is not promised, find by box.
      COFD_AnnotationSeal* seal = nullptr;
      for (int k = 0; k < page->GetSealAnnotationCount(); ++k) {
        const CCA_GRect& r = page->GetSealAnnotation(k)->GetBoundary();
        // The top-left corner is enough to identify a seal, because the expected boxes on one page
        // start at different points. ExpectRect checks the full size afterwards.
        if (std::fabs(r.left - box.x) < 1e-3 && std::fabs(r.top - box.y) < 1e-3) {
          seal = page->GetSealAnnotation(k);
        }
      }
      ASSERT_NE(seal, nullptr) << "no annotation at " << box.x << "," << box.y;
      ExpectRect(seal->GetBoundary(), box);
      ASSERT_NE(seal->GetAppearance(), nullptr);

      ParserLog log;
      ofdtest::RenderResult r =
          ofdtest::RenderAnnotation(page.get(), seal, 200, 200, RecordingParser, &log);
      ASSERT_NE(r.bitmap, nullptr);
      ASSERT_EQ(log.calls, 1);
      // The 200-pixel bitmap shows the page at 2 pixels per unit, so a box 40 wide asks for a
      // picture of about 80 pixels. The tolerance allows for rounding to whole pixels.
      EXPECT_NEAR(log.sizes[0].width, box.w * 2, 2);
      EXPECT_NEAR(log.sizes[0].height, box.h * 2, 2);
      // A PNG file starts with an 8-byte signature whose second byte is 'P'. Stopping at shorter
      // data also keeps the next check from reading past the end.
      ASSERT_GE(log.first[0].size(), 8u) << "the medium's first location is no SignedValue";
      EXPECT_EQ(log.first[0][1], 'P');
      EXPECT_EQ(std::string(log.second[0].begin(), log.second[0].end()), sealFile);
      EXPECT_TRUE(ofdtest::IsBlue(ofdtest::PixelAt(*r.bitmap, 2, box.x + box.w / 2,
                                                   box.y + box.h / 2)));
      // Three units outside the left and right edges the page must be untouched, so the picture is
      // confined to its boundary.
      EXPECT_EQ(ofdtest::PixelAt(*r.bitmap, 2, box.x - 3, box.y + box.h / 2),
                ofdtest::kBackground);
      EXPECT_EQ(ofdtest::PixelAt(*r.bitmap, 2, box.x + box.w + 3, box.y + box.h / 2),
                ofdtest::kBackground);
    }
  }
}

TEST(OfdSeals, ClipIsRelativeToTheBoundaryAndNullWhenAbsent) {
  auto clipped = OfdFile::Fixture("sig-basic.ofd");
  auto page = clipped->Page(0);
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->GetSealAnnotationCount(), 1);
  // The clip is measured from the corner of the boundary. With the boundary at (30, 40), this one
  // covers 35 to 65 across and 45 to 75 down on the page.
  ExpectRect(page->GetSealAnnotation(0)->GetClip(), {5, 5, 30, 30});

  auto plain = OfdFile::Fixture("sig-duplicate-ids.ofd");
  auto other = plain->Page(0);
  ASSERT_NE(other, nullptr);
  ASSERT_GT(other->GetSealAnnotationCount(), 0);
  // An absent clip is reported as the null rectangle, so callers can tell it from a real one.
  EXPECT_TRUE(other->GetSealAnnotation(0)->GetClip().IsRectNull());
}

// A page annotation of type Stamp is a seal annotation; a Link is not. Its
// appearance draws its own picture into its boundary.
TEST(OfdSeals, StampAnnotationIsASealAnnotation) {
  auto file = OfdFile::Fixture("stamp-annotation.ofd");
  ASSERT_NE(file->document(), nullptr);
  auto page = file->Page(0);
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->ParseContents(), 0);
  // A count of one means that the Stamp was taken and the Link left out.
  ASSERT_EQ(page->GetSealAnnotationCount(), 1);
  COFD_AnnotationSeal* stamp = page->GetSealAnnotation(0);
  ExpectRect(stamp->GetBoundary(), {20, 30, 40, 40});
  ASSERT_NE(stamp->GetAppearance(), nullptr);
  ParserLog log;
  ofdtest::RenderResult r =
      ofdtest::RenderAnnotation(page.get(), stamp, 200, 200, RecordingParser, &log);
  ASSERT_NE(r.bitmap, nullptr);
  EXPECT_TRUE(ofdtest::IsBlue(ofdtest::PixelAt(*r.bitmap, 2, 40, 50)));
  // The boundary ends at x = 60 and y = 70, so (75, 75) is outside it, while (40, 50) above is its
  // centre.
  EXPECT_EQ(ofdtest::PixelAt(*r.bitmap, 2, 75, 75), ofdtest::kBackground);
}

// Top half black, bottom half white, all opaque: a raster seal on white paper.
CCA_Dib* BlackOverWhiteParser(const COFD_MultiMedia*, const CCA_Size&, void*) {
  CCA_Dib* dib = CCA_Dib::Create(40, 40, CA_DIB_ARGB32);
  if (!dib) return nullptr;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) dib->SetPixel(CCA_Point(x, y), y < 20 ? 0xFF000000 : 0xFFFFFFFF);
  }
  return dib;
}

// Counts its calls through the context, so a test can tell a seal that was asked for and had no
// picture from one that was never asked for.
CCA_Dib* NoPictureParser(const COFD_MultiMedia*, const CCA_Size&, void* context) {
  ++*static_cast<int*>(context);
  return nullptr;
}

// Seal pictures are ink: their white never hides the page beneath, their
// black darkens it, and on blank paper they look as they are.
TEST(OfdSeals, SealPicturesBlendLikeInk) {
  // The expected colours are those of multiplying seal and page: white is a factor of 1 and leaves
  // the red band red, black is a factor of 0 and turns it black. The points at y = 47 and y = 53
  // lie on either side of the line where the seal changes from black to white, both on the band.
  auto file = OfdFile::Fixture("sig-over-content.ofd");
  ASSERT_NE(file->document(), nullptr);
  auto page = file->Page(0);
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->ParseContents(), 0);
  ASSERT_EQ(page->GetSealAnnotationCount(), 1);
  ofdtest::RenderResult r =
      ofdtest::RenderPageWithSeals(page.get(), 200, 200, BlackOverWhiteParser, nullptr);
  ASSERT_NE(r.bitmap, nullptr);
  struct Point {
    const char* what;
    double x, y;
    uint32_t argb;
  };
  const Point points[] = {
      {"black ink on blank paper", 50, 40, 0xFF000000},
      {"black ink over the red band", 50, 47, 0xFF000000},
      {"white over the red band leaves it red", 50, 53, 0xFFFF0000},
      {"white on blank paper", 50, 65, 0xFFFFFFFF},
      {"the band beside the seal", 20, 50, 0xFFFF0000},
      {"blank paper beside the seal", 20, 65, ofdtest::kBackground},
  };
  for (const Point& pt : points) {
    uint32_t px = ofdtest::PixelAt(*r.bitmap, 2, pt.x, pt.y);
    EXPECT_EQ(px, pt.argb) << pt.what << ": " << std::hex << px;
  }

  // The same page is drawn again with a callback that returns null. It must be called once, and
  // both blank paper and red band must look as if no seal were there.
  int calls = 0;
  ofdtest::RenderResult none =
      ofdtest::RenderPageWithSeals(page.get(), 200, 200, NoPictureParser, &calls);
  ASSERT_NE(none.bitmap, nullptr);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(ofdtest::PixelAt(*none.bitmap, 2, 50, 40), ofdtest::kBackground)
      << "a null picture draws nothing";
  EXPECT_EQ(ofdtest::PixelAt(*none.bitmap, 2, 50, 53), 0xFFFF0000u);
}

}  // namespace
