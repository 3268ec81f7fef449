/*
 * Draws the seals of an in-memory OFD package and checks single pixels of the result.
 * SealedPackage supplies the entries, ofdtest::Loaded opens them, and DrawSeal renders one seal
 * annotation onto an opaque blue bitmap. WhiteSeal acts as the picture parser and records its
 * calls in a ParserLog, so a test can check both what the renderer asked for and what it drew.
 * Blue is used because multiplied white leaves it blue while overpainted white would not. The last
 * test needs no page and checks OFD_SealPictureSize alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cca_binarybuf.h"
#include "platform/cca_dib.h"
#include "platform/cofd_annotationseal.h"
#include "platform/cofd_multimedia.h"
#include "platform/cofd_page.h"
#include "platform/cofd_render.h"
#include "platform/ica_device.h"
#include "render/ofd_unitpainter.h"
#include "render_support.h"

namespace {

using rendertest::Near;

// Travels as the untyped context pointer of the parser callback. WhiteSeal appends one entry to
// sizes per call, so the length of sizes is also the call count; location keeps only the latest
// call's value.
struct ParserLog {
  std::vector<CCA_Size> sizes;
  std::string location;
  // Makes WhiteSeal answer with no picture. The call is still logged, because the check comes
  // after the recording.
  bool returnNull = false;
};

// A white picture with a black square in its middle third: an opaque seal
// with a white background.
CCA_Dib* WhiteSeal(const COFD_MultiMedia* media, const CCA_Size& size, void* context) {
  ParserLog* log = static_cast<ParserLog*>(context);
  log->sizes.push_back(size);
  log->location = media->GetLocation().c_str();
  if (log->returnNull) return nullptr;
  CCA_Dib* dib = CCA_Dib::Create(size.width, size.height, CA_DIB_ARGB32);
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      // Integer division sets the edges of the square: for a side of 400 the ink covers pixels 133
      // to 265, since 400 / 3 is 133 and 800 / 3 is 266, which is excluded.
      bool ink = x >= size.width / 3 && x < 2 * size.width / 3 && y >= size.height / 3 &&
                 y < 2 * size.height / 3;
      dib->SetPixel(CCA_Point(x, y), ink ? 0xFF000000u : 0xFFFFFFFFu);
    }
  }
  return dib;
}

// Encodes a 4 by 4 picture whose two left columns have the given colour and whose two right
// columns are white, so one image shows both ink and background.
std::string PngBytes(uint32_t color) {
  CCA_Dib* dib = CCA_Dib::Create(4, 4, CA_DIB_ARGB32);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) dib->SetPixel(CCA_Point(x, y), x < 2 ? color : 0xFFFFFFFFu);
  CCA_BinaryBuf out;
  CA_EncodePng(dib, out);
  delete dib;
  // The length is passed explicitly because PNG data contains zero bytes, which would end a C
  // string early.
  return std::string(reinterpret_cast<const char*>(out.GetBuffer()), out.GetSize());
}

// The page has two seals from different sources: the StampAnnot of the signature, whose data is
// SignedValue.dat, and a page annotation of type Stamp, which shows red.png. The tests reach them
// as index 0 and index 1. The seal data is plain text, which is enough because WhiteSeal never
// reads it.
ofdtest::Entries SealedPackage() {
  std::string document = ofdtest::DocumentXml(
      {"Pages/Page_0/Content.xml"}, "<ofd:PublicRes>PublicRes.xml</ofd:PublicRes>",
      "<ofd:Annotations>Annots/Annotations.xml</ofd:Annotations>");
  return {
      {"OFD.xml", ofdtest::OfdXml("Doc_0/Document.xml", "Doc_0/Signs/Signatures.xml")},
      {"Doc_0/Document.xml", document},
      {"Doc_0/PublicRes.xml",
       "<ofd:Res xmlns:ofd=\"http://www.ofdspec.org/2016\" BaseLoc=\"Res\"><ofd:MultiMedias>"
       "<ofd:MultiMedia ID=\"30\" Type=\"Image\"><ofd:MediaFile>red.png</ofd:MediaFile>"
       "</ofd:MultiMedia></ofd:MultiMedias></ofd:Res>"},
      {"Doc_0/Res/red.png", PngBytes(0xFFFF0000u)},
      {"Doc_0/Pages/Page_0/Content.xml", ofdtest::PageXml("")},
      {"Doc_0/Signs/Signatures.xml",
       "<ofd:Signatures xmlns:ofd=\"http://www.ofdspec.org/2016\">"
       "<ofd:Signature ID=\"1\" BaseLoc=\"Sign_0/Signature.xml\"/></ofd:Signatures>"},
      {"Doc_0/Signs/Sign_0/Signature.xml",
       "<ofd:Signature xmlns:ofd=\"http://www.ofdspec.org/2016\"><ofd:SignedInfo>"
       "<ofd:StampAnnot ID=\"1\" PageRef=\"1\" Boundary=\"10 20 40 40\"/></ofd:SignedInfo>"
       "<ofd:SignedValue>SignedValue.dat</ofd:SignedValue></ofd:Signature>"},
      {"Doc_0/Signs/Sign_0/SignedValue.dat", "seal data"},
      {"Doc_0/Annots/Annotations.xml",
       "<ofd:Annotations xmlns:ofd=\"http://www.ofdspec.org/2016\"><ofd:Page PageID=\"1\">"
       "<ofd:FileLoc>Page_0/Annotation.xml</ofd:FileLoc></ofd:Page></ofd:Annotations>"},
      {"Doc_0/Annots/Page_0/Annotation.xml",
       "<ofd:PageAnnot xmlns:ofd=\"http://www.ofdspec.org/2016\"><ofd:Annot ID=\"2\" Type=\"Stamp\">"
       "<ofd:Appearance Boundary=\"100 100 20 20\"><ofd:ImageObject ID=\"3\" Boundary=\"0 0 20 20\" "
       "CTM=\"20 0 0 20 0 0\" ResourceID=\"30\"/></ofd:Appearance></ofd:Annot></ofd:PageAnnot>"},
  };
}

// Draws annotation `index` at 10 pixels per millimetre onto a blue page.
std::unique_ptr<CCA_Dib> DrawSeal(COFD_Page* page, int index, ParserLog* log) {
  // 1300 pixels at 10 per millimetre cover 130 mm, enough for the stamp annotation that ends at
  // 120 mm.
  std::unique_ptr<ICA_Device> device(
      CA_CreateRasterDevice(1300, 1300, CA_DIB_ARGB32, 0xFF4080FFu, nullptr));
  COFD_AnnotationSeal* seal = page->GetSealAnnotation(index);
  CCA_Matrix matrix(10, 0, 0, 10, 0, 0);
  CCA_GRect boundary = seal->GetBoundary();
  COFD_RenderContext context(0);
  context.AppendPageBlock(seal->GetAppearance(), &matrix, &boundary);
  COFD_ProgressiveRender render(page, CA_CreateRasterDevice, nullptr, 0, 0, 0);
  // A null log means no parser is installed at all, which is a different case from a parser that
  // returns null.
  if (log) render.SetSealImageParser(WhiteSeal, log);
  render.StartRender(&context, device.get());
  // Rendering is progressive, so the loop runs it to the end before the bitmap is taken. matrix
  // and boundary were passed by address and stay in scope throughout.
  while (render.Continue()) {
  }
  return std::unique_ptr<CCA_Dib>(device->TakeBitmap());
}

TEST(OfdSealPicture, ParserPictureIsMultipliedIntoTheBoundary) {
  ofdtest::Loaded loaded(SealedPackage());
  COFD_Page* page = loaded.Page(0);
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->GetSealAnnotationCount(), 2);
  ParserLog log;
  // The boundary of 10 20 40 40 mm becomes pixels 100 to 499 across and 200 to 599 down. The ink
  // square then covers 233 to 365 by 333 to 465, so (300, 400) is ink and (120, 220) is white
  // margin.
  std::unique_ptr<CCA_Dib> dib = DrawSeal(page, 0, &log);
  ASSERT_EQ(log.sizes.size(), 1u);
  EXPECT_EQ(log.sizes[0].width, 400);  // 40 mm at 10 px/mm
  EXPECT_EQ(log.sizes[0].height, 400);
  EXPECT_EQ(log.location, "/Doc_0/Signs/Sign_0/SignedValue.dat");
  // The white background leaves the page as it was; the ink darkens it.
  EXPECT_TRUE(Near(dib->GetPixel(CCA_Point(120, 220)), 0xFF4080FFu));
  EXPECT_TRUE(Near(dib->GetPixel(CCA_Point(300, 400)), 0xFF000000u));
  EXPECT_TRUE(Near(dib->GetPixel(CCA_Point(50, 400)), 0xFF4080FFu));  // outside the boundary
}

TEST(OfdSealPicture, NullPictureOrNoParserDrawsNothing) {
  ofdtest::Loaded loaded(SealedPackage());
  COFD_Page* page = loaded.Page(0);
  ASSERT_NE(page, nullptr);
  ParserLog nullLog;
  nullLog.returnNull = true;
  // The first round has a parser that returns null, the second has no parser. Both must leave the
  // centre of the seal in the page colour.
  for (ParserLog* log : {&nullLog, static_cast<ParserLog*>(nullptr)}) {
    std::unique_ptr<CCA_Dib> dib = DrawSeal(page, 0, log);
    EXPECT_TRUE(Near(dib->GetPixel(CCA_Point(300, 400)), 0xFF4080FFu));
  }
  // Only the first round can add to this log, so one entry means that a null picture is not asked
  // for again within the same drawing.
  EXPECT_EQ(nullLog.sizes.size(), 1u);
}

TEST(OfdSealPicture, StampAnnotationPictureIsMultipliedToo) {
  ofdtest::Loaded loaded(SealedPackage());
  COFD_Page* page = loaded.Page(0);
  ASSERT_NE(page, nullptr);
  ParserLog log;
  std::unique_ptr<CCA_Dib> dib = DrawSeal(page, 1, &log);
  EXPECT_TRUE(log.sizes.empty());  // its picture is the page's own image
  // Red ink on the left half darkens blue to black-ish red; white leaves blue.
  uint32_t inked = dib->GetPixel(CCA_Point(1020, 1100));
  // Multiplying 4080FF by FF0000 keeps only the red channel, 0x40. The picture is 200 pixels wide,
  // so each of its four columns covers about 50: x = 1020 lies in the red half and x = 1180 in the
  // white one.
  EXPECT_TRUE(Near(inked, 0xFF400000u, 24)) << std::hex << inked;
  EXPECT_TRUE(Near(dib->GetPixel(CCA_Point(1180, 1100)), 0xFF4080FFu));
}

TEST(OfdSealPicture, WantedSizeIsTheCoveredBoxRoundedUp) {
  struct {
    CCA_Matrix matrix;
    int width;
    int height;
  } cases[] = {
      {CCA_Matrix(472.44f, 0, 0, 472.44f, 3, 3), 473, 473},
      {CCA_Matrix(120, 0, 0, 80, 0, 0), 120, 80},
      {CCA_Matrix(0, 50, -30, 0, 0, 0), 30, 50},  // a quarter turn swaps the sides
      {CCA_Matrix(0.2f, 0, 0, 0.2f, 0, 0), 1, 1},
      {CCA_Matrix(1e9f, 0, 0, 1e9f, 0, 0), CA_DIB_MAX_SIDE, CA_DIB_MAX_SIDE},
  };
  // The expected sides are those of the box around the transformed unit square. 472.44 rounds up
  // to 473 and the offset of 3 adds nothing; 0.2 still gives one pixel, and 1e9 is held at
  // CA_DIB_MAX_SIDE.
  for (const auto& c : cases) {
    CCA_Size size = OFD_SealPictureSize(c.matrix);
    EXPECT_EQ(size.width, c.width);
    EXPECT_EQ(size.height, c.height);
  }
}

}  // namespace
