// What a page must look like, feature by feature: each row is one small
// page (40 x 40 mm, drawn at 10 px/mm on white) and the colours its XML
// gives at a few points, on the raster device and, drawn back by poppler,
// in a PDF from the vector device. The expected colours are worked out by hand from
// the rule in the row's comment, never read back from our output; where the
// rule leaves room, `reading` says which reading the row takes and why.
//
// Glyphs come from the embedded Varnel Test font, whose glyphs are plain
// rectangles: "中" advances 1 em and inks (0.1, -0.8)..(0.9, 0.1) em of its
// origin (y down), "i" inks a stem 0.075..0.175 em wide, 0.75 em tall.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/cca_binarybuf.h"
#include "platform/cca_dib.h"
#include "platform/cca_font.h"
#include "platform/cofd_annotationseal.h"
#include "platform/cofd_page.h"
#include "platform/cofd_render.h"
#include "platform/ca_vectordevice.h"
#include "platform/ica_device.h"
#include "platform/ica_streamreader.h"
#include "render_support.h"
#include "support/fixtures.h"

namespace {

// Colours are written as 0xAARRGGBB, the order in which GetPixel's results are compared and Hex
// prints them.
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFF0000FFu;

// Shared by each row's package, which wraps it in a Res element whose BaseLoc is "Res", so the
// file names here resolve to Doc_0/Res/. Rows refer to these IDs by number, so changing one means
// changing the rows that use it. Unit 40 is 10 mm square but paints only its top left 5 mm, which
// lets a probe tell its scale and position from its mere presence.
const char kResources[] = R"(
<ofd:Fonts>
  <ofd:Font ID="3" FontName="Varnel Test"><ofd:FontFile>VarnelTest.ttf</ofd:FontFile></ofd:Font>
</ofd:Fonts>
<ofd:DrawParams>
  <ofd:DrawParam ID="20"><ofd:FillColor Value="255 0 0"/></ofd:DrawParam>
  <ofd:DrawParam ID="21" Relative="20" LineWidth="2"/>
  <ofd:DrawParam ID="22" LineWidth="2"><ofd:StrokeColor Value="0 0 255"/></ofd:DrawParam>
  <ofd:DrawParam ID="23" Relative="22"/>
  <ofd:DrawParam ID="24" Relative="20"><ofd:FillColor Value="0 0 255"/></ofd:DrawParam>
</ofd:DrawParams>
<ofd:MultiMedias>
  <ofd:MultiMedia ID="30" Type="Image"><ofd:MediaFile>red.png</ofd:MediaFile></ofd:MultiMedia>
  <ofd:MultiMedia ID="31" Type="Image"><ofd:MediaFile>rows.png</ofd:MediaFile></ofd:MultiMedia>
  <ofd:MultiMedia ID="32" Type="Image"><ofd:MediaFile>black.png</ofd:MediaFile></ofd:MultiMedia>
</ofd:MultiMedias>
<ofd:CompositeGraphicUnits>
  <ofd:CompositeGraphicUnit ID="40" Width="10" Height="10"><ofd:Content>
    <ofd:PathObject ID="41" Boundary="0 0 10 10" Fill="true" Stroke="false">
      <ofd:FillColor Value="0 0 255"/>
      <ofd:AbbreviatedData>M 0 0 L 5 0 L 5 5 L 0 5 C</ofd:AbbreviatedData>
    </ofd:PathObject>
  </ofd:Content></ofd:CompositeGraphicUnit>
</ofd:CompositeGraphicUnits>)";

// A filled path: `attrs` on the element, `inner` before its data.
std::string Path(const std::string& attrs, const std::string& data, const std::string& inner = "") {
  // Whether the path is filled or stroked depends on `attrs` alone. `inner` takes the child
  // elements that go with the shape, such as colours and clips.
  return "<ofd:PathObject ID=\"7\" " + attrs + ">" + inner + "<ofd:AbbreviatedData>" + data +
         "</ofd:AbbreviatedData></ofd:PathObject>";
}

// `extra` goes directly after the closing quote of the value, so it has to start with a space, as
// in " Alpha=\"128\"".
std::string Fill(const std::string& value, const std::string& extra = "") {
  return "<ofd:FillColor Value=\"" + value + "\"" + extra + "/>";
}

// The 20 mm square 10..30 that most rows draw, in a Boundary at 10, 10.
const char kBox[] = "Boundary=\"10 10 20 20\"";
// Coordinates are relative to the Boundary's origin: with kBox, 0..20 here becomes 10..30 on the
// page.
const char kSquare[] = "M 0 0 L 20 0 L 20 20 L 0 20 C";

// Text in the embedded font.
std::string Text(const std::string& attrs, const std::string& code, const std::string& inner = "") {
  // Font 3 is the embedded font of kResources, so glyph shapes and advances do not depend on the
  // fonts installed on the machine.
  return "<ofd:TextObject ID=\"8\" Font=\"3\" " + attrs + ">" + inner + code + "</ofd:TextObject>";
}

// X and Y give the first glyph's origin on the baseline, in the text object's space. At size 10
// and Y 28 the ink therefore lies mostly above 28, from 20 to 29.
std::string Code(const std::string& attrs, const std::string& text) {
  return "<ofd:TextCode " + attrs + ">" + text + "</ofd:TextCode>";
}

// `attrs` must begin with a space; the rows use it to give the layer a DrawParam.
std::string Layer(const std::string& objects, const std::string& attrs = "") {
  return "<ofd:Layer ID=\"2\"" + attrs + ">" + objects + "</ofd:Layer>";
}

std::string ClipOf(const std::string& data, const std::string& clipsAttrs = "",
                   const std::string& areaAttrs = "") {
  // One clip with one area. Its path has a Boundary at 0 0, so the numbers in `data` are directly
  // those of the space the clip lies in. Attributes for Clips and for Area are separate because a
  // TransFlag may stand on either.
  return "<ofd:Clips" + clipsAttrs + "><ofd:Clip><ofd:Area" + areaAttrs +
         "><ofd:Path Boundary=\"0 0 40 40\"><ofd:AbbreviatedData>" + data +
         "</ofd:AbbreviatedData></ofd:Path></ofd:Area></ofd:Clip></ofd:Clips>";
}

struct Probe {
  // Fractions are allowed so that a probe can fall between close edges, such as 10.6 mm between a
  // narrow and a wide stroke.
  float x, y;  // millimetres
  uint32_t argb;
};

struct Row {
  // Keeps the pointers `f` and `r` without copying, which suits the string literals the rows pass.
  // `r` must not be null, since Trace reads its first character; an empty string means there is no
  // reading to report. Annotations are no parameter: a test that needs them fills the member in
  // afterwards, and so keeps its rows non-const.
  Row(const char* f, std::string l, std::vector<Probe> p, const char* r = "", int t = 2)
      : feature(f), layers(std::move(l)), probes(std::move(p)), reading(r), tolerance(t) {}
  const char* feature;
  std::string layers;  // the page's Content
  std::vector<Probe> probes;
  const char* reading;
  // Handed to Near for each probe. The default of 2 absorbs small rounding differences; the Alpha
  // rows tighten it to 1, as there the exact level is what is tested.
  int tolerance;            // per channel
  // Left empty by most tests, which gives a PageAnnot part with no annotations in it.
  std::string annotations;  // the page's PageAnnot body
};

// 16 pixels square, so that any smoothing of the drawn picture leaves the
// middle of each half pure.
std::string Png(uint32_t top, uint32_t bottom) {
  // Rows 0 to 7 take the top colour and rows 8 to 15 the bottom one, so a picture that is turned
  // or flipped shows it by which half a probe meets.
  std::unique_ptr<CCA_Dib> dib(CCA_Dib::Create(16, 16, CA_DIB_ARGB32));
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) dib->SetPixel(CCA_Point(x, y), y < 8 ? top : bottom);
  }
  CCA_BinaryBuf png;
  // An encoding failure yields an empty string, so the package gets an empty picture entry and the
  // probes on that picture report it.
  if (!CA_EncodePng(dib.get(), png)) return std::string();
  return std::string(reinterpret_cast<const char*>(png.GetBuffer()), png.GetSize());
}

ofdtest::Entries Package(const Row& row) {
  // Read from the source tree for each package and stored under the name that kResources gives in
  // its FontFile.
  std::vector<unsigned char> font =
      testsupport::ReadFile(testsupport::SourcePath("tests/fixtures/fonts/VarnelTest.ttf"));
  // Paths and references must agree across the entries: Document.xml names PublicRes.xml and
  // Annotations.xml, and the latter leads to the row's own annotations. The annotation parts are
  // written even for rows that have none.
  return {
      {"OFD.xml", ofdtest::OfdXml()},
      {"Doc_0/Document.xml",
       ofdtest::DocumentXml({"Pages/Page_0/Content.xml"},
                            "<ofd:PublicRes>PublicRes.xml</ofd:PublicRes>",
                            "<ofd:Annotations>Annots/Annotations.xml</ofd:Annotations>")},
      {"Doc_0/PublicRes.xml", std::string("<ofd:Res xmlns:ofd=\"http://www.ofdspec.org/2016\" "
                                          "BaseLoc=\"Res\">") + kResources + "</ofd:Res>"},
      {"Doc_0/Res/VarnelTest.ttf", std::string(font.begin(), font.end())},
      {"Doc_0/Res/red.png", Png(kRed, kRed)},
      {"Doc_0/Res/rows.png", Png(kRed, kBlue)},
      {"Doc_0/Res/black.png", Png(kBlack, kBlack)},
      {"Doc_0/Pages/Page_0/Content.xml",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ofd:Page "
       "xmlns:ofd=\"http://www.ofdspec.org/2016\"><ofd:Area><ofd:PhysicalBox>0 0 40 40"
       "</ofd:PhysicalBox></ofd:Area><ofd:Content>" + row.layers + "</ofd:Content></ofd:Page>"},
      {"Doc_0/Annots/Annotations.xml",
       "<ofd:Annotations xmlns:ofd=\"http://www.ofdspec.org/2016\"><ofd:Page PageID=\"1\">"
       "<ofd:FileLoc>Page_0/Annot_0.xml</ofd:FileLoc></ofd:Page></ofd:Annotations>"},
      {"Doc_0/Annots/Page_0/Annot_0.xml",
       "<ofd:PageAnnot xmlns:ofd=\"http://www.ofdspec.org/2016\">" + row.annotations +
           "</ofd:PageAnnot>"},
  };
}

// The page, then its seal annotations' appearances over it as a host draws
// them (each placed at its boundary), on `device` at 10 px/mm.
bool Draw(COFD_Page* page, ICA_Device* device) {
  // Ten device units per millimetre with no offset, so page position 15 mm falls on pixel 150. The
  // same matrix serves the page and the seals, which keeps them aligned.
  CCA_Matrix matrix(10, 0, 0, 10, 0, 0);
  COFD_RenderContext context(0);
  context.AppendPage(page, &matrix, 1);
  // Appended after the page so that the seals lie over its content. IsShown is not asked, so each
  // seal in the page's list is drawn.
  for (int i = 0; i < page->GetSealAnnotationCount(); ++i) {
    COFD_AnnotationSeal* seal = page->GetSealAnnotation(i);
    // The appearance is placed by this rectangle, and a negative extent must survive in it for the
    // origin to stay where it was written; AnnotationBoxes depends on that.
    CCA_GRect area = seal->GetBoundary();
    context.AppendPageBlock(seal->GetAppearance(), &matrix, &area);
  }
  COFD_ProgressiveRender render(page, CA_CreateRasterDevice, nullptr, 0, 0, 0);
  if (!render.StartRender(&context, device)) return false;
  // Rendering goes in steps, and Continue returns false once there is nothing more to do. Reading
  // the device before then could meet a half-drawn page.
  while (render.Continue()) {
  }
  return true;
}

std::string Hex(uint32_t argb) {
  // Eight digits and the terminating null need 9 of the 12 characters.
  char text[12];
  std::snprintf(text, sizeof text, "%08X", argb);
  return text;
}

std::string Trace(const Row& row) {
  // The reading is added in brackets only when a row has one, so that a failure also shows which
  // interpretation the expectation rests on.
  return std::string(row.feature) + (*row.reading ? std::string(" (") + row.reading + ")" : "");
}

void ExpectProbes(const Row& row, const CCA_Dib& dib) {
  for (const Probe& probe : row.probes) {
    // Millimetres become pixels by multiplying by 10 and cutting off the fraction: 17.5 mm is
    // pixel 175, which covers 17.5 to 17.6. A probe placed exactly on an edge thus samples the
    // pixel to its right or below.
    const uint32_t got =
        dib.GetPixel(CCA_Point(static_cast<int>(probe.x * 10), static_cast<int>(probe.y * 10)));
    // EXPECT and not ASSERT, so one run reports each wrong point of a row, with its position and
    // both colours.
    EXPECT_TRUE(rendertest::Near(got, probe.argb, row.tolerance))
        << "at " << probe.x << ", " << probe.y << " mm: " << Hex(got) << ", not "
        << Hex(probe.argb);
  }
}

// A failing ASSERT leaves only this function, so CheckRows goes on with the next row.
void CheckOnRaster(const Row& row) {
  SCOPED_TRACE("raster: " + Trace(row));
  // Owns the document behind `page`, and must therefore live until drawing is done.
  ofdtest::Loaded loaded(Package(row));
  COFD_Page* page = loaded.Page(0);
  ASSERT_NE(page, nullptr);
  // 400 pixels are 40 mm at Draw's scale. The white background matters: the expected colours of
  // translucent rows are mixed with it, and untouched points must read as white.
  std::unique_ptr<ICA_Device> device(
      CA_CreateRasterDevice(400, 400, CA_DIB_ARGB32, kWhite, nullptr));
  ASSERT_NE(device, nullptr);
  ASSERT_TRUE(Draw(page, device.get()));
  // TakeBitmap hands the bitmap over, so it is held by its own unique_ptr and not left to the
  // device.
  std::unique_ptr<CCA_Dib> dib(device->TakeBitmap());
  ASSERT_NE(dib, nullptr);
  ExpectProbes(row, *dib);
}

// The shell returns 0 only if it finds the command; output is discarded to keep the test log
// readable.
bool HavePdftoppm() { return std::system("command -v pdftoppm > /dev/null 2>&1") == 0; }

std::unique_ptr<CCA_Dib> LoadPng(const std::string& path) {
  std::vector<unsigned char> bytes = testsupport::ReadFile(path);
  // A missing page image ends up here as an empty buffer, and the null result is caught by the
  // caller's ASSERT.
  if (bytes.empty()) return nullptr;
  // The reader works on `bytes`, so that buffer has to stay alive and unchanged until loading has
  // finished and the reader is released.
  ICA_StreamReader* reader = ICA_StreamReader::CreateMemoryStreamReader(bytes.data(), bytes.size(), 0);
  std::unique_ptr<CCA_Dib> dib(CA_LoadBitmapFromStream(reader, 0, nullptr, nullptr, nullptr));
  reader->Release();
  return dib;
}

// The rows as pages of one PDF from the vector device, drawn back by poppler
// at 10 px/mm onto white.
template <std::size_t N>
void CheckOnPdf(const Row (&rows)[N]) {
  // Drawing the PDF back needs pdftoppm on the PATH. Without it the function returns before
  // anything is built, and the test's outcome rests on the raster checks.
  if (!HavePdftoppm()) return;  // the raster rows still ran
  // 254 units per inch divided by 25.4 mm per inch is 10 units per millimetre, the scale of Draw's
  // matrix. The two must change together, or the drawing no longer fits the 40 mm page.
  std::unique_ptr<CCA_VectorDocument> pdf(CCA_VectorDocument::Create(CA_VectorFormat::kPdf, 254));
  ASSERT_NE(pdf, nullptr);
  // One PDF page per row, in row order, so that page i + 1 can later be matched with rows[i].
  // Sharing a document means that a row which fails to load or draw ends the PDF check for all of
  // them.
  for (const Row& row : rows) {
    SCOPED_TRACE("PDF: " + Trace(row));
    ofdtest::Loaded loaded(Package(row));
    COFD_Page* page = loaded.Page(0);
    ASSERT_NE(page, nullptr);
    // The device is borrowed from the document for this page and is not released here, unlike the
    // raster device. Drawing has to happen between BeginPage and EndPage.
    ICA_Device* device = pdf->BeginPage(40, 40);
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(Draw(page, device));
    ASSERT_TRUE(pdf->EndPage());
  }
  std::vector<unsigned char> bytes;
  // Called after the last EndPage; it puts the complete file into `bytes`.
  ASSERT_TRUE(pdf->Finish(bytes));
  // mkdtemp replaces the six X characters in place, so this has to be a writable array and not a
  // pointer to a literal. The unique name keeps test runs that overlap apart.
  char folder[] = "/tmp/varnel-conformance-XXXXXX";
  ASSERT_NE(::mkdtemp(folder), nullptr);
  const std::string base = folder;
  {
    // The file is closed before pdftoppm starts, because fwrite may leave data in the buffer that
    // only fclose writes out.
    std::FILE* file = std::fopen((base + "/rows.pdf").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
  // Both sides are fixed at 400 pixels, so each image comes out at 10 px/mm whatever rounding the
  // PDF's page size went through. The quotes keep the shell from splitting the paths, and a
  // non-zero exit status stops the check before images are looked for.
  ASSERT_EQ(std::system(("pdftoppm -scale-to-x 400 -scale-to-y 400 -png '" + base + "/rows.pdf' '" + base + "/row'").c_str()),
            0);
  for (std::size_t i = 0; i < N; ++i) {
    SCOPED_TRACE("PDF: " + Trace(rows[i]));
    // pdftoppm numbers pages with as many digits as the last one has.
    std::string number = std::to_string(i + 1);
    // With 12 rows page 3 is "03", and with 9 rows it is plain "3". The subtraction cannot wrap
    // around, as i + 1 never exceeds N and so has no more digits than it.
    number.insert(0, std::to_string(N).size() - number.size(), '0');
    std::unique_ptr<CCA_Dib> dib = LoadPng(base + "/row-" + number + ".png");
    ASSERT_NE(dib, nullptr);
    // Probes convert millimetres to pixels at a fixed 10 px/mm, so an image of another width would
    // be sampled in the wrong places.
    ASSERT_EQ(dib->GetWidth(), 400);
    ExpectProbes(rows[i], *dib);
  }
  // Wrong colours are EXPECT failures and do not return early, so the folder is removed after them
  // as well.
  std::system(("rm -rf '" + base + "'").c_str());
}

template <std::size_t N>
void CheckRows(const Row (&rows)[N]) {
  // Each row is loaded and drawn twice from a fresh package, first alone on the raster device and
  // then as one page of the shared PDF. A rule therefore has to hold on both devices, with the
  // same probes and tolerance.
  for (const Row& row : rows) CheckOnRaster(row);
  CheckOnPdf(rows);
}

// The context is created before a test's first package is loaded and destroyed after the test body
// has ended, when its documents, pages and devices are already gone.
class PageConformance : public testing::Test {
 protected:
  void SetUp() override { CCA_Context::Create(); }
  void TearDown() override { CCA_Context::Destroy(); }
};

// This is just the red fill element; the shape comes from the path data passed along with it.
const std::string kRedSquare = Fill("255 0 0");
// Switches the stroke off explicitly, because a path without a Stroke attribute is stroked, and a
// stroke along the edge would disturb probes near it.
const std::string kFilled = std::string(kBox) + " Fill=\"true\" Stroke=\"false\"";

// Each shape is drawn on the far side of its origin, so a wrongly normalised box shows up. With
// Boundary "30 10 -20 20" and data from -10 to 0 the square covers x 20..30, and the probe at 25
// is red; had the origin moved to the area's left edge at 10, the square would land at 0..10 and
// that probe would be white. The picture placed outside its box covers 30..50 while the crop
// covers 10..30, so nothing of it remains.
TEST_F(PageConformance, BoundarySigns) {
  // The origin is the written x, y; a negative extent spans back from it.
  const Row rows[] = {
      {"positive extents",
       Layer(Path("Boundary=\"10 10 20 20\" Fill=\"true\" Stroke=\"false\"",
                  "M 0 0 L 10 0 L 10 10 L 0 10 C", kRedSquare)),
       {{15, 15, kRed}, {25, 25, kWhite}}},
      {"negative width: the square left of the origin at x 30",
       Layer(Path("Boundary=\"30 10 -20 20\" Fill=\"true\" Stroke=\"false\"",
                  "M -10 0 L 0 0 L 0 10 L -10 10 C", kRedSquare)),
       {{25, 15, kRed}, {15, 15, kWhite}}},
      {"negative height: the square above the origin at y 30",
       Layer(Path("Boundary=\"10 30 20 -20\" Fill=\"true\" Stroke=\"false\"",
                  "M 0 -10 L 10 -10 L 10 0 L 0 0 C", kRedSquare)),
       {{15, 25, kRed}, {15, 15, kWhite}}},
      {"both negative",
       Layer(Path("Boundary=\"30 30 -20 -20\" Fill=\"true\" Stroke=\"false\"",
                  "M -10 -10 L 0 -10 L 0 0 L -10 0 C", kRedSquare)),
       {{25, 25, kRed}, {15, 15, kWhite}, {25, 15, kWhite}}},
      {"paths are not cropped to their boundary",
       Layer(Path("Boundary=\"10 10 5 5\" Fill=\"true\" Stroke=\"false\"",
                  "M 0 0 L 10 0 L 10 10 L 0 10 C", kRedSquare)),
       {{17, 17, kRed}},
       "producers write loose boundaries for paths and text; only pictures are cropped"},
      // A right-aligned amount: glyph at X -30 of the origin 35, 10.
      {"text in a negative-width box",
       Layer(Text("Boundary=\"35 10 -30 10\" Size=\"10\"", Code("X=\"-30\" Y=\"8\"", "中"))),
       {{10, 15, kBlack}, {4, 15, kWhite}, {16, 15, kWhite}}},
      // The unit square turned half round by the CTM into the area 10..30:
      // the picture's top row (red) lands at the bottom.
      {"picture in a negative box, turned into it",
       Layer("<ofd:ImageObject ID=\"9\" Boundary=\"30 30 -20 -20\" CTM=\"-20 0 0 -20 0 0\" "
             "ResourceID=\"31\"/>"),
       {{15, 25, kRed}, {25, 25, kRed}, {15, 15, kBlue}, {25, 15, kBlue}, {35, 35, kWhite}}},
      {"picture cropped to its boundary",
       Layer("<ofd:ImageObject ID=\"9\" Boundary=\"10 10 10 10\" CTM=\"20 0 0 20 0 0\" "
             "ResourceID=\"30\"/>"),
       {{15, 15, kRed}, {25, 15, kWhite}, {15, 25, kWhite}}},
      {"picture placed outside its negative box shows nothing",
       Layer("<ofd:ImageObject ID=\"9\" Boundary=\"30 30 -20 -20\" CTM=\"20 0 0 20 0 0\" "
             "ResourceID=\"30\"/>"),
       {{15, 15, kWhite}, {35, 35, kWhite}},
       "the crop is the area the Boundary spans, whichever way it is written"},
  };
  CheckRows(rows);
}

TEST_F(PageConformance, Ctms) {
  // The CTM acts on the object's own coordinates first and the Boundary's origin is added
  // afterwards. A 5 mm square scaled by 2 covers 0..10 and lands at 10..20, so 15 is painted and
  // 22 is not. For the unit in a negative box, 30 - 20 = 10 again gives 10..20. In the text row
  // the scaling reaches the position as well as the size: Y 9 doubles to 18, which puts the
  // baseline at 28.
  const Row rows[] = {
      {"path CTM scales its own space",
       Layer(Path(kFilled + " CTM=\"2 0 0 2 0 0\"", "M 0 0 L 5 0 L 5 5 L 0 5 C", kRedSquare)),
       {{15, 15, kRed}, {22, 15, kWhite}, {15, 22, kWhite}}},
      // (u, v) -> (10 - v, u): the 5 mm square lands at x 5..10, y 0..5 of
      // the origin 10, 10.
      {"path CTM turns and moves",
       Layer(Path(kFilled + " CTM=\"0 1 -1 0 10 0\"", "M 0 0 L 5 0 L 5 5 L 0 5 C", kRedSquare)),
       {{17.5f, 12.5f, kRed}, {12, 12, kWhite}, {17.5f, 17.5f, kWhite}}},
      // The unit's quarter square (5 mm) scaled by 2 fills 10..20.
      {"composite unit through its CTM",
       Layer("<ofd:CompositeObject ID=\"9\" Boundary=\"10 10 20 20\" CTM=\"2 0 0 2 0 0\" "
             "ResourceID=\"40\"/>"),
       {{15, 15, kBlue}, {25, 25, kWhite}, {25, 15, kWhite}}},
      {"composite unit in a negative box",
       Layer("<ofd:CompositeObject ID=\"9\" Boundary=\"30 30 -20 -20\" CTM=\"2 0 0 2 -20 -20\" "
             "ResourceID=\"40\"/>"),
       {{15, 15, kBlue}, {25, 25, kWhite}}},
      // (u, v) -> (20 - 20 v, 20 u): the top row (v < 0.5) goes right.
      {"picture turned a quarter",
       Layer("<ofd:ImageObject ID=\"9\" Boundary=\"10 10 20 20\" CTM=\"0 20 -20 0 20 0\" "
             "ResourceID=\"31\"/>"),
       {{25, 15, kRed}, {25, 25, kRed}, {15, 15, kBlue}, {15, 25, kBlue}}},
      {"text CTM scales the glyphs",
       Layer(Text("Boundary=\"10 10 20 20\" Size=\"5\" CTM=\"2 0 0 2 0 0\"",
                  Code("X=\"0\" Y=\"9\"", "中"))),
       // Size 10 from the baseline origin 10, 28: ink 11..19 x 20..29.
       {{15, 25, kBlack}, {10.5f, 25, kWhite}, {15, 19, kWhite}}},
  };
  CheckRows(rows);
}

TEST_F(PageConformance, Clips) {
  // The red square 10..30 drawn through CTM 2 from a 10 mm square.
  auto clipped = [](const std::string& clips) {
    // The clips follow the colour as child elements of the same path, so they limit this object
    // alone.
    return Layer(Path(kFilled + " CTM=\"2 0 0 2 0 0\"", "M 0 0 L 10 0 L 10 10 L 0 10 C",
                      Fill("255 0 0") + clips));
  };
  // Covers 0..10 of the 20 mm that the scaled square spans. Taken as it stands it ends at page x
  // 20, so the probe at 25 is white. Sent through the CTM it doubles to 0..20, covers the whole
  // square, and 25 turns red. That one probe tells the two TransFlag meanings apart.
  const std::string leftHalf = "M 0 0 L 10 0 L 10 20 L 0 20 C";  // of the origin's space
  // More numbers behind the probes: the area's own CTM stretches a 10 mm square to 20 by 10, so
  // the page keeps 10..30 by 10..20. Two separate clips leave only their overlap, 10..20 both
  // ways, while two areas in one clip leave both strips, 10..15 and 25..30, with a gap at 20. In
  // the negative box the clip from -5 to 0 is counted from the written origin 30 and keeps 25..30.
  const Row rows[] = {
      {"clip without TransFlag lies in the origin's space", clipped(ClipOf(leftHalf)),
       {{15, 20, kRed}, {25, 20, kWhite}}},
      {"TransFlag on the area: through the CTM too",
       clipped(ClipOf(leftHalf, "", " TransFlag=\"true\"")), {{15, 20, kRed}, {25, 20, kRed}}},
      {"TransFlag on Clips", clipped(ClipOf(leftHalf, " TransFlag=\"true\"")),
       {{15, 20, kRed}, {25, 20, kRed}}},
      {"TransFlag false on the area outweighs Clips",
       clipped(ClipOf(leftHalf, " TransFlag=\"true\"", " TransFlag=\"false\"")),
       {{15, 20, kRed}, {25, 20, kWhite}}},
      {"the area's own CTM",
       clipped(ClipOf("M 0 0 L 10 0 L 10 10 L 0 10 C", "", " CTM=\"2 0 0 1 0 0\"")),
       {{15, 15, kRed}, {25, 15, kRed}, {15, 25, kWhite}}},
      {"two clips intersect",
       clipped("<ofd:Clips><ofd:Clip><ofd:Area><ofd:Path Boundary=\"0 0 40 40\">"
               "<ofd:AbbreviatedData>" + leftHalf + "</ofd:AbbreviatedData></ofd:Path></ofd:Area>"
               "</ofd:Clip><ofd:Clip><ofd:Area><ofd:Path Boundary=\"0 0 40 40\">"
               "<ofd:AbbreviatedData>M 0 0 L 20 0 L 20 10 L 0 10 C</ofd:AbbreviatedData>"
               "</ofd:Path></ofd:Area></ofd:Clip></ofd:Clips>"),
       {{15, 15, kRed}, {25, 15, kWhite}, {15, 25, kWhite}}},
      {"the areas of one clip unite",
       clipped("<ofd:Clips><ofd:Clip><ofd:Area><ofd:Path Boundary=\"0 0 40 40\">"
               "<ofd:AbbreviatedData>M 0 0 L 5 0 L 5 20 L 0 20 C</ofd:AbbreviatedData></ofd:Path>"
               "</ofd:Area><ofd:Area><ofd:Path Boundary=\"0 0 40 40\"><ofd:AbbreviatedData>"
               "M 15 0 L 20 0 L 20 20 L 15 20 C</ofd:AbbreviatedData></ofd:Path></ofd:Area>"
               "</ofd:Clip></ofd:Clips>"),
       {{12, 20, kRed}, {20, 20, kWhite}, {28, 20, kRed}}},
      {"clip on a composite unit",
       Layer("<ofd:CompositeObject ID=\"9\" Boundary=\"10 10 20 20\" CTM=\"2 0 0 2 0 0\" "
             "ResourceID=\"40\">" + ClipOf("M 0 0 L 5 0 L 5 20 L 0 20 C") +
             "</ofd:CompositeObject>"),
       {{12, 15, kBlue}, {17, 15, kWhite}}},
      {"clip in a negative box lies at the written origin",
       Layer(Path("Boundary=\"30 10 -20 20\" Fill=\"true\" Stroke=\"false\"",
                  "M -20 0 L 0 0 L 0 20 L -20 20 C",
                  Fill("255 0 0") + ClipOf("M -5 0 L 0 0 L 0 20 L -5 20 C"))),
       {{27, 20, kRed}, {20, 20, kWhite}}},
  };
  CheckRows(rows);
}

TEST_F(PageConformance, DrawParamInheritance) {
  // DrawParams: 20 fills red; 21 is Relative to 20; 22 strokes blue 2 mm
  // wide; 23 is Relative to 22; 24, Relative to 20, fills blue.
  const std::string square = kSquare;
  // Nearer sources win: the object's own value, then its DrawParam with the Relative chain behind
  // it, then the layer's DrawParam. The rows set competing colours at different levels, so the
  // colour at the centre tells which level was used. In the stroke rows the probe at 10.6 decides
  // the width: it is inside a 2 mm stroke, which reaches 11, and outside a 0.5 mm one, which ends
  // at 10.25.
  const Row rows[] = {
      {"object's DrawParam", Layer(Path(kFilled + " DrawParam=\"20\"", square)),
       {{20, 20, kRed}}},
      {"through Relative", Layer(Path(kFilled + " DrawParam=\"21\"", square)), {{20, 20, kRed}}},
      {"a Relative's own value outweighs its parent's",
       Layer(Path(kFilled + " DrawParam=\"24\"", square)), {{20, 20, kBlue}}},
      {"the layer's DrawParam", Layer(Path(kFilled, square), " DrawParam=\"20\""),
       {{20, 20, kRed}}},
      {"the object's DrawParam outweighs the layer's",
       Layer(Path(kFilled + " DrawParam=\"24\"", square), " DrawParam=\"20\""), {{20, 20, kBlue}}},
      {"the object's own colour outweighs both",
       Layer(Path(kFilled + " DrawParam=\"24\"", square, Fill("0 255 0")), " DrawParam=\"20\""),
       {{20, 20, kGreen}}},
      {"a page block passes the layer's on",
       Layer("<ofd:PageBlock ID=\"9\">" + Path(kFilled, square) + "</ofd:PageBlock>",
             " DrawParam=\"20\""),
       {{20, 20, kRed}}},
      // 2 mm wide from DrawParam 22 straddles x = 10 (9..11); the object's
      // LineWidth 0.5 narrows it to 9.75..10.25.
      {"stroke width from the DrawParam",
       Layer(Path(std::string(kBox) + " DrawParam=\"23\"", square)),
       {{10, 20, kBlue}, {10.6f, 20, kBlue}, {11.5f, 20, kWhite}}},
      {"the object's LineWidth outweighs the DrawParam's",
       Layer(Path(std::string(kBox) + " DrawParam=\"23\" LineWidth=\"0.5\"", square)),
       {{10, 20, kBlue}, {10.6f, 20, kWhite}}},
  };
  CheckRows(rows);
}

TEST_F(PageConformance, DefaultColours) {
  // A path's FillColor defaults to transparent and its StrokeColor to black;
  // a text object fills black.
  const std::string square = kSquare;
  // The last glyph row and the one before it share this text, so only the layer's DrawParam can
  // explain the change from black to red.
  const std::string glyph = Code("X=\"10\" Y=\"28\"", "中");  // ink 11..19 x 20..29
  // The centre at 20, 20 shows the fill and the point at x 10 the stroke, so each default is seen
  // separately. Rows with DrawParam 22 or 23 guard against the blue stroke colour leaking into a
  // fill that has none. A missing FillColor and an empty one differ: the first paints nothing, the
  // second paints black.
  const Row rows[] = {
      {"Fill without a colour: only the default black stroke",
       Layer(Path(std::string(kBox) + " Fill=\"true\" LineWidth=\"1\"", square)),
       {{20, 20, kWhite}, {10, 20, kBlack}}},
      {"Fill without a colour, no stroke: nothing",
       Layer(Path(kFilled, square)), {{20, 20, kWhite}, {10, 20, kWhite}}},
      {"a layer that strokes only leaves the fill transparent",
       Layer(Path(std::string(kBox) + " Fill=\"true\"", square), " DrawParam=\"22\""),
       {{20, 20, kWhite}, {10, 20, kBlue}}},
      {"a DrawParam that strokes only, through Relative",
       Layer(Path(std::string(kBox) + " Fill=\"true\" DrawParam=\"23\"", square)),
       {{20, 20, kWhite}, {10, 20, kBlue}}},
      {"a fill colour without a stroke colour strokes black",
       Layer(Path(std::string(kBox) + " Fill=\"true\" LineWidth=\"1\"", square, Fill("255 0 0"))),
       {{20, 20, kRed}, {10, 20, kBlack}}},
      {"a fill colour element without a value",
       Layer(Path(kFilled, square, "<ofd:FillColor/>")), {{20, 20, kBlack}},
       "a colour element that gives no value is the colour's default, black"},
      {"text fills black", Layer(Text("Boundary=\"0 0 40 40\" Size=\"10\"", glyph)),
       {{15, 25, kBlack}, {15, 15, kWhite}}},
      {"text fills in the layer's colour",
       Layer(Text("Boundary=\"0 0 40 40\" Size=\"10\"", glyph), " DrawParam=\"20\""),
       {{15, 25, kRed}}},
  };
  CheckRows(rows);
}

TEST_F(PageConformance, Alpha) {
  // Over white, opacity a leaves 255 - a (255 - c) per channel, to one
  // level: blue at 128 / 255 gives 127 in red and green.
  const std::string square = kSquare;
  const std::string glyph = Code("X=\"10\" Y=\"28\"", "中");
  // 255 - 128 = 127, or 7F, in red and green; blue stays at 255 because paper and ink both have it
  // in full.
  const uint32_t halfBlue = 0xFF7F7FFFu;
  // In the overlap row the stroke covers 9..11 and the fill starts at 10, so 10.5 lies in both,
  // 9.5 in the stroke alone and 20 in the fill alone. Blending the two one after the other would
  // leave about 63 in red and green at 10.5 instead of 127. The object's opacity thus has to apply
  // to the finished path as a whole.
  const Row rows[] = {
      {"object Alpha on a path", Layer(Path(kFilled + " Alpha=\"128\"", square, Fill("0 0 255"))),
       {{20, 20, halfBlue}}, "", 1},
      {"colour Alpha", Layer(Path(kFilled, square, Fill("0 0 255", " Alpha=\"128\""))),
       {{20, 20, halfBlue}}, "", 1},
      // 128/255 twice: 0.252, so 255 - 0.252 * 255 = 190.8.
      {"object and colour Alpha multiply",
       Layer(Path(kFilled + " Alpha=\"128\"", square, Fill("0 0 255", " Alpha=\"128\""))),
       {{20, 20, 0xFFBFBFFFu}}, "", 1},
      // At x 10.5 fill and 2 mm stroke overlap: one coat, not two.
      {"fill and stroke of one translucent path overlap once",
       Layer(Path(std::string(kBox) + " Fill=\"true\" LineWidth=\"2\" Alpha=\"128\"", square,
                  Fill("0 0 255") + "<ofd:StrokeColor Value=\"0 0 255\"/>")),
       {{10.5f, 20, halfBlue}, {9.5f, 20, halfBlue}, {20, 20, halfBlue}}, "", 1},
      {"text Alpha", Layer(Text("Boundary=\"0 0 40 40\" Size=\"10\" Alpha=\"128\"", glyph)),
       {{15, 25, 0xFF7F7F7Fu}}, "", 1},
      // 255 - 135 = 120.
      {"picture Alpha", Layer("<ofd:ImageObject ID=\"9\" " + std::string(kBox) +
                              " CTM=\"20 0 0 20 0 0\" ResourceID=\"32\" Alpha=\"135\"/>"),
       {{20, 20, 0xFF787878u}}, "", 1},
      {"composite unit Alpha",
       Layer("<ofd:CompositeObject ID=\"9\" Boundary=\"10 10 20 20\" CTM=\"2 0 0 2 0 0\" "
             "ResourceID=\"40\" Alpha=\"128\"/>"),
       {{15, 15, halfBlue}}, "", 1},
  };
  CheckRows(rows);
}

TEST_F(PageConformance, SealBlend) {
  // Blue content (10..30) under a red picture (0..20 x 10..30).
  const std::string content = Layer(Path(kFilled, kSquare, Fill("0 0 255")));
  // Resource 30 is the plain red picture. It is placed from 0 0 of the appearance, whose Boundary
  // then moves it down by 10 mm.
  const std::string picture =
      "<ofd:ImageObject ID=\"11\" Boundary=\"0 0 20 20\" CTM=\"20 0 0 20 0 0\" "
      "ResourceID=\"30\"/>";
  // The annotations differ in their Type alone, so a difference in the result can come only from
  // how that type is drawn.
  auto annot = [&picture](const char* type) {
    return std::string("<ofd:Annot ID=\"10\" Type=\"") + type +
           "\"><ofd:Appearance Boundary=\"0 10 20 20\">" + picture +
           "</ofd:Appearance></ofd:Annot>";
  };
  // Multiplying works per channel: red (255, 0, 0) times blue (0, 0, 255) is 0 in all three, hence
  // black at 15. Over white the product is the red itself, so the probe at 5 cannot tell the two
  // modes apart and instead shows that the picture is there. At 25 the picture has ended and the
  // content must be unchanged.
  Row rows[] = {
      {"a seal's picture multiplies: red ink over blue is black", content,
       {{5, 20, kRed}, {15, 20, kBlack}, {25, 20, kBlue}},
       "seals are ink on paper: their pictures are drawn multiplied, as a stamp darkens "
       "what lies under it"},
      {"other annotations' pictures cover what lies under them", content,
       {{5, 20, kRed}, {15, 20, kRed}, {25, 20, kBlue}}},
  };
  // The Stamp is drawn by the seal loop in Draw, whereas the Watermark is drawn together with the
  // page's content.
  rows[0].annotations = annot("Stamp");
  rows[1].annotations = annot("Watermark");
  CheckRows(rows);
}

TEST_F(PageConformance, AnnotationBoxes) {
  // An appearance's Boundary places its content as a unit's does: from the
  // written x, y, a negative extent spanning back. Seals and other
  // annotations alike.
  const std::string content = Layer(Path("Boundary=\"39 39 1 1\" Fill=\"true\" Stroke=\"false\"",
                                         "M 0 0 L 1 0 L 1 1 L 0 1 C", Fill("0 0 255")));
  // The path has a Boundary at 0 0, so `data` is measured from the appearance's origin. Data on
  // the negative side lies outside that Boundary and still shows, since paths are not cropped to
  // it.
  auto annot = [](const char* type, const char* box, const char* data) {
    return std::string("<ofd:Annot ID=\"10\" Type=\"") + type +
           "\"><ofd:Appearance Boundary=\"" + box + "\">" +
           Path("Boundary=\"0 0 10 10\" Fill=\"true\" Stroke=\"false\"", data, Fill("255 0 0")) +
           "</ofd:Appearance></ofd:Annot>";
  };
  // From an origin of 30, 30 this square covers 20..30 both ways, so the probe at 25 is red.
  // `forth` from 10, 10 covers 10..20 and turns 15 red.
  const char* back = "M -10 -10 L 0 -10 L 0 0 L -10 0 C";
  const char* forth = "M 0 0 L 10 0 L 10 10 L 0 10 C";
  // The content is a 1 mm mark in the far corner, clear of the probes, so what they find comes
  // from the annotation or is bare paper.
  Row rows[] = {
      {"a seal's appearance", content, {{15, 15, kRed}, {25, 25, kWhite}}},
      {"a seal's appearance in a negative box", content,
       {{25, 25, kRed}, {15, 15, kWhite}, {35, 35, kWhite}}},
      {"a seal's appearance, negative width only", content,
       {{25, 15, kRed}, {15, 15, kWhite}, {25, 25, kWhite}}},
      {"a watermark's appearance in a negative box", content,
       {{25, 25, kRed}, {15, 15, kWhite}, {35, 35, kWhite}}},
      // The picture's crop moves with it: 10..20 of the page.
      {"a picture in a seal's negative box", content,
       {{15, 15, kBlack}, {25, 25, kWhite}, {5, 5, kWhite}}},
  };
  // Assigned by index, so these lines must follow the order of the rows above; inserting a row
  // shifts the ones after it.
  rows[0].annotations = annot("Stamp", "10 10 20 20", forth);
  rows[1].annotations = annot("Stamp", "30 30 -20 -20", back);
  rows[2].annotations = annot("Stamp", "30 10 -20 20", "M -10 0 L 0 0 L 0 10 L -10 10 C");
  rows[3].annotations = annot("Watermark", "30 30 -20 -20", back);
  rows[4].annotations =
      "<ofd:Annot ID=\"10\" Type=\"Stamp\"><ofd:Appearance Boundary=\"30 30 -20 -20\">"
      "<ofd:ImageObject ID=\"11\" Boundary=\"-20 -20 10 10\" CTM=\"10 0 0 10 0 0\" "
      "ResourceID=\"32\"/></ofd:Appearance></ofd:Annot>";
  CheckRows(rows);
}

// A delta is the distance between the origins of neighbouring glyphs, not a gap added to the
// advance. "g 2 10" stands for two deltas of 10, which puts three glyphs at 5, 15 and 25, inked
// around 7.5, 17.5 and 27.5. When the deltas run out the font's advance takes over: after 5 and 15
// the third glyph sits one em further at 20 and inks 20.5..24.5, so 22.5 is black. White probes
// lie in the gaps or where a wrongly moved glyph would land.
TEST_F(PageConformance, GlyphPositions) {
  // Size 5: a glyph inks 0.5..4.5 mm right of its origin and 4 mm above to
  // 0.5 mm below its baseline (10), so each probe at y 8.
  const Row rows[] = {
      {"DeltaX numbers",
       Layer(Text("Boundary=\"0 0 40 40\" Size=\"5\"", Code("X=\"5\" Y=\"10\" DeltaX=\"10\"", "中中"))),
       {{7.5f, 8, kBlack}, {12.5f, 8, kWhite}, {17.5f, 8, kBlack}}},
      {"DeltaX \"g\" repeats",
       Layer(Text("Boundary=\"0 0 40 40\" Size=\"5\"",
                  Code("X=\"5\" Y=\"10\" DeltaX=\"g 2 10\"", "中中中"))),
       {{17.5f, 8, kBlack}, {22.5f, 8, kWhite}, {27.5f, 8, kBlack}}},
      // Origins 2, 6, 14, 22; size 3 inks 0.3..2.7 right of each.
      {"a number then a \"g\" group",
       Layer(Text("Boundary=\"0 0 40 40\" Size=\"3\"",
                  Code("X=\"2\" Y=\"10\" DeltaX=\"4 g 2 8\"", "中中中中"))),
       {{15.5f, 9, kBlack}, {19, 9, kWhite}, {23.5f, 9, kBlack}, {27, 9, kWhite}}},
      {"past the deltas, the font's advance",
       Layer(Text("Boundary=\"0 0 40 40\" Size=\"5\"", Code("X=\"5\" Y=\"10\" DeltaX=\"10\"", "中中中"))),
       {{22.5f, 8, kBlack}, {27.5f, 8, kWhite}}},
      {"DeltaY alone: a column",
       Layer(Text("Boundary=\"0 0 40 40\" Size=\"5\"", Code("X=\"5\" Y=\"10\" DeltaY=\"10\"", "中中"))),
       {{7.5f, 8, kBlack}, {7.5f, 18, kBlack}, {12.5f, 18, kWhite}},
       "with DeltaY alone the glyphs do not also move along x"},
      {"DeltaX and DeltaY together",
       Layer(Text("Boundary=\"0 0 40 40\" Size=\"5\"",
                  Code("X=\"5\" Y=\"10\" DeltaX=\"10\" DeltaY=\"10\"", "中中"))),
       {{17.5f, 18, kBlack}, {7.5f, 18, kWhite}, {17.5f, 8, kWhite}}},
  };
  CheckRows(rows);
}

TEST_F(PageConformance, Directions) {
  // ReadDirection changes where the next glyph goes and leaves the glyphs upright; CharDirection
  // turns a glyph about its own origin. At size 10 the upright ink spans 1..9 across and -8..1
  // down from the origin. A clockwise quarter turn takes (x, y) to (-y, x), giving -1..8 by 1..9,
  // which from 20, 20 is 19..28 by 21..29. For 180 degrees of ReadDirection the second origin is
  // 30 - 5 = 25, so its ink is around 27.5.
  const Row rows[] = {
      // Advances of 5 mm downwards: the second glyph's baseline at 15.
      {"ReadDirection 90 reads downwards",
       Layer(Text("Boundary=\"0 0 40 40\" Size=\"5\" ReadDirection=\"90\"",
                  Code("X=\"5\" Y=\"10\"", "中中"))),
       {{7.5f, 8, kBlack}, {7.5f, 13, kBlack}, {12.5f, 8, kWhite}}},
      {"ReadDirection 180 reads leftwards",
       Layer(Text("Boundary=\"0 0 40 40\" Size=\"5\" ReadDirection=\"180\"",
                  Code("X=\"30\" Y=\"10\"", "中中"))),
       {{32.5f, 8, kBlack}, {27.5f, 8, kBlack}, {37.5f, 8, kWhite}}},
      {"ReadDirection 270 reads upwards",
       Layer(Text("Boundary=\"0 0 40 40\" Size=\"5\" ReadDirection=\"270\"",
                  Code("X=\"5\" Y=\"30\"", "中中"))),
       {{7.5f, 28, kBlack}, {7.5f, 23, kBlack}, {7.5f, 33, kWhite}}},
      // Turned half round about its origin 20, 20: ink 11..19 x 19..28.
      {"CharDirection 180",
       Layer(Text("Boundary=\"0 0 40 40\" Size=\"10\" CharDirection=\"180\"",
                  Code("X=\"20\" Y=\"20\"", "中"))),
       {{15, 25, kBlack}, {15, 14, kWhite}, {25, 25, kWhite}}},
      // Clockwise a quarter: its top points right; ink 19..28 x 21..29.
      {"CharDirection 90",
       Layer(Text("Boundary=\"0 0 40 40\" Size=\"10\" CharDirection=\"90\"",
                  Code("X=\"20\" Y=\"20\"", "中"))),
       {{24, 25, kBlack}, {15, 15, kWhite}, {24, 15, kWhite}}},
      {"CharDirection 270",
       Layer(Text("Boundary=\"0 0 40 40\" Size=\"10\" CharDirection=\"270\"",
                  Code("X=\"20\" Y=\"20\"", "中"))),
       // Its top points left: ink 12..21 x 11..19.
       {{16, 15, kBlack}, {25, 25, kWhite}, {16, 25, kWhite}}},
  };
  CheckRows(rows);
}

TEST_F(PageConformance, WeightAndItalic) {
  // "i" at size 20 from X 10: a stem 11.5..13.5 mm, 15 mm tall on the
  // baseline 30. The embedded font has one regular face, so bold and italic
  // are drawn from it.
  auto stem = [](const std::string& attrs) {
    // `attrs` is appended after the Size attribute and so must start with a space when it is not
    // empty.
    return Layer(Text("Boundary=\"0 0 40 40\" Size=\"20\"" + attrs, Code("X=\"10\" Y=\"30\"", "i")));
  };
  // The regular row sets the base: its stem ends at 13.5, so 13.7 can be black only if the strokes
  // have grown. A slant of 12 degrees shifts a point by about 0.21 of its height over the
  // baseline. At y 17, 13 mm up, that is about 2.8 mm, which moves the stem to roughly 14.3..16.3:
  // 15.5 becomes black and 12 white. Near the baseline, at 29.5, the shift is about 0.1 mm and
  // 12.5 stays black.
  const Row rows[] = {
      {"regular", stem(""),
       {{12.5f, 22, kBlack}, {13.8f, 22, kWhite}, {15.5f, 17, kWhite}}},
      {"Weight 700 draws heavier strokes", stem(" Weight=\"700\""),
       {{12.5f, 22, kBlack}, {13.7f, 22, kBlack}},
       "a face that is not bold is emboldened by a twenty-fourth of the em, as viewers do"},
      {"Italic slants to the right", stem(" Italic=\"true\""),
       {{12.5f, 29.5f, kBlack}, {15.5f, 17, kBlack}, {12, 17, kWhite}},
       "a face that is not italic is slanted 12 degrees, as viewers do"},
  };
  CheckRows(rows);
}

}  // namespace
