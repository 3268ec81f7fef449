/*
 * Runs the varnel command line as a user would and judges it by exit code, standard output,
 * standard error and the files it leaves. A test builds an argument list, mostly from fixture
 * paths and a path in its own temporary folder, passes it to the fixture's Run, and then reads the
 * output back. Written pictures are checked through a second `info --json` run, by decoding single
 * pixels, or byte for byte against another output. The exit codes expected here are 0 for success,
 * 1 for a failed job, 2 for wrong usage and 3 when verify finds a signature that does not hold.
 */
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "cli_process.h"
#include "effects/blur_reference.h"
#include "effects/random_picture.h"
#include "platform/ca_object.h"
#include "platform/cca_binarybuf.h"
#include "platform/cca_dib.h"
#include "platform/ica_streamreader.h"
#include "support/fixtures.h"

namespace {

using clitest::Result;

// Reads in binary so that PNG bytes arrive unchanged. A file that cannot be opened gives an empty
// string, not an error, so two missing files would compare equal; check the exit code before
// comparing outputs.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The argument is relative to tests/fixtures and starts without a slash, as in
// "seal/seal-red.png".
std::string Fixture(const std::string& relative) {
  return testsupport::SourcePath("tests/fixtures/" + relative);
}

// Every command runs in a fresh folder, which the test then inspects.
class CliTest : public testing::Test {
 protected:
  // Must succeed before the test body runs: a fatal failure here makes gtest skip the body.
  // TearDown still runs then, with dir_ empty, and finds nothing to list.
  void SetUp() override {
    // mkdtemp overwrites the six X characters in place, so this has to be a writable array and not
    // a pointer to a literal.
    char pattern[] = "/tmp/varnel-cli-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  // rmdir removes only an empty folder, so the files go first. unlink does not remove folders: a
  // test that makes a subfolder has to remove it itself.
  void TearDown() override {
    for (const std::string& name : Entries()) unlink((dir_ + "/" + name).c_str());
    rmdir(dir_.c_str());
  }

  // Names come in readdir order, which is not sorted. Callers therefore compare the list only when
  // they expect no entry or a single one; sort it before comparing more.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    // A folder that cannot be opened gives the same empty list as a folder with nothing in it.
    if (DIR* dir = opendir(dir_.c_str())) {
      while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        // Every folder lists itself and its parent; without this test no folder would ever count
        // as empty. Subfolders and hidden files are kept, so stray ones show up.
        if (name != "." && name != "..") names.push_back(name);
      }
      closedir(dir);
    }
    return names;
  }

  // Only builds the name and creates nothing, so it also serves for files that are meant to be
  // absent.
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  // The qualified name is needed: a plain Run here would find this member and call itself. Only
  // the arguments are handed on, so a test brings its folder in by putting Path() among them.
  Result Run(const std::vector<std::string>& args) const { return clitest::Run(args); }

  // The size that `info --json` reports for a picture.
  std::string InfoOf(const std::string& path) const { return Run({"info", path, "--json"}).out; }

  // Absolute and without a trailing slash, which is why Path() and TearDown add one. Set once in
  // SetUp.
  std::string dir_;
};

// Gives the font file together with the family name to ask for, so cases that draw text take their
// font from the fixtures.
std::vector<std::string> FontArgs() {
  return {"--font-file", Fixture("fonts/VarnelTest.ttf"), "--font", "Varnel Test"};
}

// Takes the first list by value, so a case's stored arguments stay as they are and can be used
// again. The second list goes at the end: Join({"seal", f}, {"-o", out}) gives seal, f, -o, out.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// --help has to win over the check for required arguments: each command gets it with no input and
// no output named, and must still exit 0 with its usage on standard output.
TEST_F(CliTest, Help) {
  Result top = Run({"--help"});
  EXPECT_EQ(top.code, 0);
  EXPECT_NE(top.out.find("Usage: varnel COMMAND"), std::string::npos);
  for (const char* command : {"seal", "decode", "page", "info", "rects", "verify"}) {
    Result help = Run({command, "--help"});
    EXPECT_EQ(help.code, 0) << command;
    EXPECT_NE(help.out.find(std::string("Usage: varnel ") + command), std::string::npos);
    EXPECT_EQ(help.err, "");
  }
}

// A usage error has to be found from the arguments and reported with code 2, which scripts can
// tell from the 1 of a job that was understood but failed.
TEST_F(CliTest, UsageErrorsAreOneLineAndExitTwo) {
  // The rows cover no command at all, an unknown one, missing inputs or outputs, an option without
  // its value, values out of range or malformed, and options that exclude each other, such as
  // --gray with --black or --dpi with --size. The input files named are real fixtures, so the
  // fault lies in the arguments.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"frobnicate"},
      {"seal", Fixture("seal/seal-red.png")},
      {"seal", "-o", "x.png"},
      {"seal", Fixture("seal/seal-red.png"), "-o", "x.png", "--gray", "--black"},
      {"seal", Fixture("seal/seal-red.png"), "-o", "x.png", "--color", "red"},
      {"seal", Fixture("seal/seal-red.png"), "-o", "x.png", "--blur", "-2"},
      {"seal", Fixture("seal/seal-red.png"), "-o", "x.png", "--layout", "spiral"},
      {"seal", Fixture("seal/seal-red.png"), "-o", "x.png", "--offset", "3"},
      {"seal", Fixture("seal/seal-red.png"), "-o", "x.png", "--no-such-option"},
      {"seal", Fixture("seal/seal-red.png"), "-o"},
      {"decode", Fixture("ofd/seal-40mm.ofd"), "-o", "x.png", "--dpi", "300", "--size", "9x9"},
      {"decode", Fixture("ofd/seal-40mm.ofd"), "-o", "x.png", "--size", "9"},
      {"page", Fixture("ofd/a4-page.ofd"), "-o", "x.png", "--page", "0"},
      {"rects", Fixture("ofd/sig-basic.ofd")},
      {"info"},
  };
  for (const std::vector<std::string>& args : cases) {
    // The rows differ only in their arguments, so the whole command line goes into the trace to
    // tell which one failed.
    std::string shown;
    for (const std::string& arg : args) shown += arg + " ";
    SCOPED_TRACE(shown);
    Result result = Run(args);
    EXPECT_EQ(result.code, 2);
    // Has to stop the test: for an empty text size() - 1 wraps round to npos, which is also what
    // find returns, and the next check would pass.
    ASSERT_FALSE(result.err.empty());
    // The first newline must be the last character, which means exactly one line, properly ended.
    // For "bad\n" both sides are 3.
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1);
  }
  EXPECT_TRUE(Entries().empty());
}

// Covers a raster input and an OFD input, plain and with most of the drawing options combined. The
// options must not change the picture's dimensions: the red seal stays 60 x 40 with text, blur and
// cross.
TEST_F(CliTest, SealWritesTheFinishedPicture) {
  struct Case {
    const char* input;
    std::vector<std::string> options;
    // Looked for as a piece of the JSON text, so it depends on width being directly followed by
    // height, without spaces.
    const char* size;
  };
  // The OFD seal measures 40 mm, and 40 / 25.4 x 300 = 472.4, so 472 is its size at 300 dpi
  // although no --dpi is given.
  const Case cases[] = {
      {"seal/seal-red.png", {}, "\"width\":60,\"height\":40"},
      {"seal/seal-red.png",
       Join({"--gray", "--cross-out", "--blur", "2", "--text", "中国测试印章", "--layout",
             "round", "--font-size", "12", "--color", "#FF0000FF", "--valign", "top"},
            FontArgs()),
       "\"width\":60,\"height\":40"},
      {"ofd/seal-40mm.ofd",
       Join({"--black", "--text", "公司专用", "--halign", "left", "--angle", "-30", "--offset",
             "2,-3", "--width-percent", "60", "--bold", "--italic"},
            FontArgs()),
       "\"width\":472,\"height\":472"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    std::string out = Path("out.png");
    Result result = Run(Join({"seal", Fixture(c.input), "-o", out}, c.options));
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.err, "");
    // The eight bytes are the PNG signature. None of them is zero, so comparing with a C string
    // covers all eight, and substr(0, 8) is also valid on an empty string, where it simply fails
    // the comparison.
    EXPECT_EQ(Slurp(out).substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_NE(InfoOf(out).find(c.size), std::string::npos) << InfoOf(out);
    // Removed before the listing, so that anything still found is a leftover, such as a temporary
    // file beside the output. It also gives the next case an empty folder.
    unlink(out.c_str());
    EXPECT_TRUE(Entries().empty());
  }
}

// Each case starts with a file already at the output path, so the test sees both whether a failed
// run touches it and whether it leaves anything next to it.
TEST_F(CliTest, FailuresLeaveNoOutputBehind) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // The rows leave out -o, which the loop appends. Without --page the first page is meant, hence
  // "no page 1" for a document that has none.
  const Case cases[] = {
      {{"seal", Fixture("seal/unknown.bin")}, "neither a raster picture nor an OFD"},
      {{"seal", Fixture("seal/seal-truncated.png")}, "cannot decode the picture"},
      {{"seal", Fixture("ofd/malformed-content.ofd")}, "Content.xml is not well-formed XML"},
      {{"seal", Fixture("seal/does-not-exist.png")}, "cannot read"},
      {{"seal", Fixture("seal/seal-red.png"), "--text", "x", "--font", "No Such Family 9q"},
       "font 'No Such Family 9q' cannot be loaded"},
      {{"seal", Fixture("seal/seal-red.png"), "--text", "x", "--font-file",
        Fixture("seal/unknown.bin")},
       "cannot load the font file"},
      {{"decode", Fixture("ofd/empty-document.ofd")}, "no page 1 (the document has 0)"},
      {{"decode", Fixture("seal/unknown.bin")}, "neither"},
      {{"page", Fixture("seal/seal-red.png")}, "not an OFD package"},
      {{"page", Fixture("ofd/a4-page.ofd"), "--page", "99"}, "no page 99"},
      {{"page", Fixture("ofd/malformed-content.ofd")}, "Content.xml is not well-formed XML"},
  };
  for (const Case& c : cases) {
    // Element 1 is the input path in every row; a new row has to keep that order.
    SCOPED_TRACE(c.args[1]);
    // An older output must survive a failed run whole.
    std::string out = Path("out.png");
    { std::ofstream(out) << "old"; }
    Result result = Run(Join(c.args, {"-o", out}));
    EXPECT_EQ(result.code, 1);
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    // One complete line, as for usage errors. The message check above already fails on an empty
    // text, so no separate check for that is needed.
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
    EXPECT_EQ(Slurp(out), "old");
    // Lists the folder as well as reading the file, because a half-written temporary file would
    // leave out.png intact and still be litter.
    EXPECT_EQ(Entries(), std::vector<std::string>{"out.png"});
    unlink(out.c_str());
  }
}

// The parent folder does not exist, so the output cannot be opened. The empty listing afterwards
// also shows that the command did not create the folder, since Entries lists folders too.
TEST_F(CliTest, UnwritableOutputIsReported) {
  Result result =
      Run({"seal", Fixture("seal/seal-red.png"), "-o", Path("missing-folder/out.png")});
  EXPECT_EQ(result.code, 1);
  EXPECT_NE(result.err.find("cannot write"), std::string::npos);
  EXPECT_TRUE(Entries().empty());
}

// Shows which options set the size of a decoded picture, for an OFD seal and for a raster one.
TEST_F(CliTest, DecodeSizes) {
  struct Case {
    const char* input;
    std::vector<std::string> options;
    const char* size;
  };
  // At 96 dpi the 40 mm seal gives 40 / 25.4 x 96 = 151.2, so 151. --size replaces the computed
  // size and need not keep the proportions: 120x80 from a square. A raster picture keeps its own
  // 60 x 40 pixels whatever --size says.
  const Case cases[] = {
      {"ofd/seal-40mm.ofd", {}, "\"width\":472,\"height\":472"},
      {"ofd/seal-40mm.ofd", {"--dpi", "96"}, "\"width\":151,\"height\":151"},
      {"ofd/seal-40mm.ofd", {"--size", "120x80"}, "\"width\":120,\"height\":80"},
      {"seal/seal-red.png", {"--size", "120x80"}, "\"width\":60,\"height\":40"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    std::string out = Path("out.png");
    Result result = Run(Join({"decode", Fixture(c.input), "-o", out}, c.options));
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_NE(InfoOf(out).find(c.size), std::string::npos) << InfoOf(out);
    unlink(out.c_str());
  }
}

TEST_F(CliTest, PageRendersAtTheResolution) {
  std::string out = Path("page.png");
  Result result = Run({"page", Fixture("ofd/sig-basic.ofd"), "--dpi", "50", "-o", out});
  EXPECT_EQ(result.code, 0) << result.err;
  // 100 mm at 50 dpi: 196.85 pixels, rounded up.
  EXPECT_NE(InfoOf(out).find("\"width\":197,\"height\":197"), std::string::npos) << InfoOf(out);
}

// The pixel of a written PNG, 0 when it cannot be read.
uint32_t PixelOf(const std::string& path, int x, int y) {
  // Holds the encoded bytes for the reader and stays in scope until the reader has been released.
  std::vector<unsigned char> png = testsupport::ReadFile(path);
  ICA_StreamReader* reader = ICA_StreamReader::CreateMemoryStreamReader(png.data(), png.size(), 0);
  CCA_Dib* dib = reader ? CA_LoadBitmapFromStream(reader, 0, nullptr, nullptr, nullptr) : nullptr;
  // The value is the whole 32-bit pixel with alpha in the top byte. Tests that care only about
  // colour mask it with 0x00FFFFFF.
  uint32_t value = dib ? dib->GetPixel(CCA_Point(x, y)) : 0;
  // Runs on the failure path too: deleting null does nothing, while Release needs the check.
  delete dib;
  if (reader) reader->Release();
  return value;
}

// Every byte of `seal --blur R` is the blur's: an opaque random picture, odd
// sizes, radii where alpha comes out as 254, and others.
TEST_F(CliTest, SealBlurGivesTheBlurredBytes) {
  const int width = 61;
  const int height = 47;
  std::vector<unsigned char> bytes = blurtest::RandomPicture(width, height, 21);
  // Alpha is the fourth byte of each pixel, so the loop touches bytes 3, 7, 11 and so on and
  // leaves the random colours alone.
  for (size_t i = 3; i < bytes.size(); i += 4) bytes[i] = 0xFF;
  std::unique_ptr<CCA_Dib> dib(CCA_Dib::Create(width, height, CA_DIB_ARGB32));
  ASSERT_TRUE(dib);
  for (int y = 0; y < height; ++y) {
    // Copies row by row through GetScanline, so the source may be tightly packed whatever the
    // spacing of the bitmap's rows. Row 1 starts at source byte 61 x 4 = 244.
    std::memcpy(dib->GetScanline(y), bytes.data() + size_t(y) * width * 4, size_t(width) * 4);
  }
  CCA_BinaryBuf png;
  // PNG is lossless, so the command starts from the same pixels as the reference blur does.
  ASSERT_TRUE(CA_EncodePng(dib.get(), png));
  const std::string in = Path("in.png");
  {
    // The enclosing block closes the stream, which flushes it; the command has to find the
    // complete file when it starts.
    std::ofstream file(in, std::ios::binary);
    file.write(reinterpret_cast<const char*>(png.GetBuffer()), std::streamsize(png.GetSize()));
  }
  for (int radius : {2, 3, 11, 16, 31, 64}) {
    SCOPED_TRACE(radius);
    const std::string out = Path("out.png");
    Result result = Run({"seal", in, "-o", out, "--blur", std::to_string(radius)});
    ASSERT_EQ(result.code, 0) << result.err;
    // A fresh copy for each radius, because ReferenceBlur changes its buffer in place. Reusing one
    // buffer would blur an already blurred picture from the second radius on.
    std::vector<unsigned char> want = bytes;
    blurtest::ReferenceBlur(want.data(), width, height, radius);
    std::vector<unsigned char> written = testsupport::ReadFile(out);
    // Decodes the output once per radius and keeps the bitmap, where PixelOf would decode the file
    // again for each of the 61 x 47 = 2867 pixels.
    ICA_StreamReader* reader =
        ICA_StreamReader::CreateMemoryStreamReader(written.data(), written.size(), 0);
    ASSERT_TRUE(reader);
    std::unique_ptr<CCA_Dib> got(CA_LoadBitmapFromStream(reader, 0, nullptr, nullptr, nullptr));
    // Released before the next assertion, which leaves the function when it fails and would
    // otherwise skip the release.
    reader->Release();
    ASSERT_TRUE(got);
    ASSERT_EQ(got->GetWidth(), width);
    ASSERT_EQ(got->GetHeight(), height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        uint32_t pixel = 0;
        // Takes four bytes as one integer without alignment trouble. For x = 2, y = 1 the offset
        // is (61 + 2) x 4 = 252.
        std::memcpy(&pixel, want.data() + (size_t(y) * width + x) * 4, 4);
        // Stops at the first differing pixel; with an expectation a wrong blur could report
        // thousands.
        ASSERT_EQ(got->GetPixel(CCA_Point(x, y)), pixel) << x << ", " << y;
      }
    }
    unlink(out.c_str());
  }
  unlink(in.c_str());
}

TEST_F(CliTest, PageDrawsItsSealsUnlessAskedNotTo) {
  // sig-basic.ofd: the seal at 30,40 40x40 mm is an 8 x 8 blue PNG. At 127
  // dpi (5 pixels per mm) its middle is at (250, 300).
  std::string out = Path("page.png");
  // The three runs write to the same file. Stopping on a non-zero code keeps the pixel checks from
  // reading the picture of the run before.
  ASSERT_EQ(Run({"page", Fixture("ofd/sig-basic.ofd"), "--dpi", "127", "-o", out}).code, 0);
  EXPECT_EQ(PixelOf(out, 250, 300) & 0x00FFFFFF, 0x0000FFu);
  // x = 100 is 20 mm, left of the seal's edge at 30 mm, so the paper must still be white there.
  EXPECT_EQ(PixelOf(out, 100, 300) & 0x00FFFFFF, 0xFFFFFFu);

  ASSERT_EQ(Run({"page", Fixture("ofd/sig-basic.ofd"), "--dpi", "127", "--gray", "-o", out}).code,
            0);
  uint32_t grey = PixelOf(out, 250, 300);
  // A grey has equal channels; the blue seal itself has 0 in red and 255 in blue and would fail.
  // The check after it makes sure that a seal is drawn at all, as white paper has equal channels
  // too.
  EXPECT_EQ((grey >> 16) & 0xFF, grey & 0xFF);
  EXPECT_NE(grey & 0x00FFFFFF, 0xFFFFFFu);

  ASSERT_EQ(
      Run({"page", Fixture("ofd/sig-basic.ofd"), "--dpi", "127", "--no-seals", "-o", out}).code,
      0);
  // White at the seal's middle: with --no-seals the bare paper shows.
  EXPECT_EQ(PixelOf(out, 250, 300) & 0x00FFFFFF, 0xFFFFFFu);
}

TEST_F(CliTest, PagePrintDrawsWhatPrints) {
  // stamp-print.ofd at 127 dpi (5 px/mm): the middles of its four 30 mm
  // annotations. Stamp red: NoView; Stamp blue: Print="false"; Stamp green:
  // both; Watermark blue: Print="false".
  const struct {
    // Pixels at 5 per mm: 125 is 25 mm and 375 is 75 mm.
    int x, y;
    // Colours without alpha; 0xFFFFFF is bare paper, meaning the annotation is not drawn. The red
    // stamp appears only in print and the blue one only on screen. The green stamp, which has both
    // settings, and the watermark are expected in both renderings.
    uint32_t display, print;
  } points[] = {{125, 125, 0xFFFFFF, 0xFF0000},
                {375, 125, 0x0000FF, 0xFFFFFF},
                {125, 375, 0x00A000, 0x00A000},
                {375, 375, 0x0000FF, 0xFFFFFF}};
  // Two files, so that each point can be checked in both renderings side by side.
  std::string screen = Path("screen.png");
  std::string print = Path("print.png");
  ASSERT_EQ(Run({"page", Fixture("ofd/stamp-print.ofd"), "--dpi", "127", "-o", screen}).code, 0);
  ASSERT_EQ(
      Run({"page", Fixture("ofd/stamp-print.ofd"), "--dpi", "127", "--print", "-o", print}).code,
      0);
  for (const auto& p : points) {
    EXPECT_EQ(PixelOf(screen, p.x, p.y) & 0x00FFFFFF, p.display) << p.x << "," << p.y;
    EXPECT_EQ(PixelOf(print, p.x, p.y) & 0x00FFFFFF, p.print) << p.x << "," << p.y;
  }
  unlink(screen.c_str());
  unlink(print.c_str());
}

// Only the exit code is checked here, since the documents come from the samples folder and not
// from the fixtures.
TEST_F(CliTest, PublishedDocumentsRenderWithTheirSeals) {
  // An empty path means there is no samples folder; the test is then reported as skipped instead
  // of passed.
  if (testsupport::SamplesPath("").empty()) GTEST_SKIP() << "no public samples here";
  struct Case {
    const char* file;
    const char* page;
  };
  const Case cases[] = {{"documents/SESV4SignDoc.ofd", "1"}, {"documents/v4signed.ofd", "1"},
                        {"documents/n.ofd", "2"},            {"documents/test.ofd", "1"},
                        {"documents/999.ofd", "1"}};
  for (const Case& c : cases) {
    std::string path = testsupport::SamplesPath(c.file);
    // A sample that is absent or empty is passed over, so a partial set of samples still works.
    if (testsupport::ReadFile(path).empty()) continue;
    std::string out = Path("page.png");
    Result result = Run({"page", path, "--page", c.page, "--dpi", "30", "-o", out});
    EXPECT_EQ(result.code, 0) << c.file << ": " << result.err;
    unlink(out.c_str());
  }
}

TEST_F(CliTest, InfoDescribesPicturesAndPackages) {
  Result raster = Run({"info", Fixture("seal/seal-red.png")});
  EXPECT_EQ(raster.code, 0);
  EXPECT_NE(raster.out.find("PNG picture, 60 x 40 pixels"), std::string::npos) << raster.out;

  Result ofd = Run({"info", Fixture("ofd/sig-basic.ofd"), "--json"});
  EXPECT_EQ(ofd.code, 0);
  EXPECT_NE(ofd.out.find("\"kind\":\"ofd\",\"documentCount\":1"), std::string::npos) << ofd.out;
  // The boundary is given as left, top, right and bottom, not as a size: a seal at 30,40 that
  // measures 40 x 40 mm gives 30,40,70,80.
  EXPECT_NE(ofd.out.find("\"width\":100,\"height\":100,\"seals\":[{\"boundary\":[30,40,70,80]"),
            std::string::npos)
      << ofd.out;

  Result text = Run({"info", Fixture("ofd/seal-40mm.ofd")});
  EXPECT_NE(text.out.find("page 1: 40 x 40 mm, 0 seal annotations"), std::string::npos)
      << text.out;

  Result unknown = Run({"info", Fixture("seal/unknown.bin")});
  EXPECT_EQ(unknown.code, 1);
  // On failure nothing goes to standard output, so a caller that reads it never takes part of a
  // report for a whole one.
  EXPECT_EQ(unknown.out, "");
}

// Checks the layout that rects reports for a text, in a straight line and round, and what it
// reports when there is no usable font.
TEST_F(CliTest, RectsListsTheTextObjectsOfEverySeal) {
  Result straight = Run(Join({"rects", Fixture("ofd/sig-basic.ofd"), "--text", "公司专用"},
                             FontArgs()));
  EXPECT_EQ(straight.code, 0) << straight.err;
  // A position of 0 means that the output begins with this text, so nothing may be printed ahead
  // of the JSON.
  EXPECT_EQ(straight.out.find("{\"page\":1,\"seals\":[{\"boundary\":[30,40,70,80],"
                              "\"laidOut\":true,\"objects\":[{\"rect\":"),
            0u)
      << straight.out;
  // Characters are reported as decimal code points: 0x516C is 20844.
  EXPECT_NE(straight.out.find("{\"code\":20844,"), std::string::npos);  // 公

  Result round = Run(Join({"rects", Fixture("ofd/sig-basic.ofd"), "--text", "公司专用",
                           "--layout", "round", "--font-size", "10"},
                          FontArgs()));
  EXPECT_EQ(round.code, 0);
  std::size_t objects = 0;
  // Counts the objects by their "matrix" keys. The search goes on one character after each hit;
  // starting at the hit itself would find it for ever.
  for (std::size_t at = round.out.find("\"matrix\""); at != std::string::npos;
       at = round.out.find("\"matrix\"", at + 1)) {
    ++objects;
  }
  // Round layout turns each character separately, so the four characters of the text become four
  // objects.
  EXPECT_EQ(objects, 4u) << round.out;

  // A font file alone names its family.
  Result byFile = Run({"rects", Fixture("ofd/sig-basic.ofd"), "--text", "公司", "--font-file",
                       Fixture("fonts/VarnelTest.ttf")});
  EXPECT_EQ(byFile.code, 0);
  EXPECT_NE(byFile.out.find("\"laidOut\":true"), std::string::npos) << byFile.out;

  Result missing = Run(Join({"rects", Fixture("ofd/sig-basic.ofd"), "--text", "x", "--font",
                             "No Such Family 9q"},
                            {}));
  // A font that cannot be loaded is an answer here and not a failure: exit 0 with laidOut false
  // and no objects. The seal command given the same family exits 1.
  EXPECT_EQ(missing.code, 0);
  EXPECT_NE(missing.out.find("\"laidOut\":false,\"objects\":[]"), std::string::npos);
}

// --- signature verification ------------------------------------------------

std::string SignFixture(const std::string& name) { return Fixture("sign/" + name); }

// 0 means nothing was found wrong, 1 that the file could not be read as a package, 2 wrong usage,
// and 3 that the document was read but a signature does not hold. A missing signed value counts as
// 3 and not as 1.
TEST_F(CliTest, VerifyExitCodesFollowTheStates) {
  struct Case {
    std::vector<std::string> args;
    int code;
  };
  // The last row names two documents, each a proper one by itself; verify takes one per run.
  const std::vector<Case> cases = {
      {{"verify", SignFixture("signed-2020.ofd")}, 0},
      {{"verify", SignFixture("signed-two.ofd"), "--json"}, 0},
      {{"verify", SignFixture("tampered-page.ofd")}, 3},
      {{"verify", SignFixture("bad-signature.ofd"), "--json"}, 3},
      {{"verify", SignFixture("missing-signed-value.ofd")}, 3},
      {{"verify", Fixture("ofd/a4-page.ofd")}, 0},
      {{"verify", Fixture("ofd/not-a-zip.ofd")}, 1},
      {{"verify", "/nonexistent/x.ofd"}, 1},
      {{"verify"}, 2},
      {{"verify", SignFixture("signed-2020.ofd"), "--frobnicate"}, 2},
      {{"verify", SignFixture("signed-2020.ofd"), SignFixture("signed-2014.ofd")}, 2},
  };
  for (const Case& c : cases) {
    Result r = Run(c.args);
    EXPECT_EQ(r.code, c.code) << c.args.back() << "\n" << r.out << r.err;
    // Codes 0 and 3 both come with a report on standard output, so only the other two must leave
    // it empty.
    if (c.code == 1 || c.code == 2) {
      EXPECT_EQ(r.out, "");
      // rfind with position 0 can match only at the very start, which makes this a test for a
      // prefix.
      EXPECT_EQ(r.err.rfind("varnel verify: ", 0), 0u) << r.err;
    }
  }
}

// Compares the complete report for one intact document, then only the parts that differ for a
// changed page and for a PKCS#7 signature.
TEST_F(CliTest, VerifyJsonHasEveryField) {
  const std::string path = SignFixture("signed-2020.ofd");
  Result r = Run({"verify", path, "--json"});
  EXPECT_EQ(r.code, 0);
  // An exact match, so the order of fields, the spacing and the final newline all count, and a new
  // field has to be added here. The state is valid while trust is unknown: the two are judged
  // separately. The six covered parts match the total of 6 references. Signature.xml and
  // SignedValue.dat appear only among the signature's own parts, and everyPartCovered is true all
  // the same.
  EXPECT_EQ(r.out,
            "{\"file\":\"" + path + "\",\"signatures\":[{\"id\":\"1\",\"type\":\"Seal\","
            "\"format\":\"SES-2020\",\"state\":\"valid\",\"reason\":null,\"signer\":{\"subject\":"
            "\"CN=varnel signer,O=varnel test,C=CN\",\"issuer\":\"CN=varnel test CA,O=varnel test,"
            "C=CN\",\"serial\":\"1003\",\"notBefore\":\"2025-01-01T00:00:00Z\",\"notAfter\":"
            "\"2035-01-01T00:00:00Z\"},\"signedAt\":\"2026-03-15T08:30:00Z\",\"warnings\":[],"
            "\"seal\":{\"name\":\"varnel test seal 2020\",\"esID\":\"VT2020000001\","
            "\"pictureType\":\"PNG\",\"widthMm\":40,\"heightMm\":40,\"maker\":\"CN=varnel seal "
            "maker,O=varnel test,C=CN\",\"makerSignature\":\"valid\",\"makerAlgorithm\":"
            "\"1.2.156.10197.1.501\"},\"references\":{\"total\":6,"
            "\"matching\":6,\"failed\":[]},\"dataHash\":\"match\",\"signature\":\"valid\","
            "\"covers\":[\"/Doc_0/Document.xml\",\"/Doc_0/Pages/Page_0/Content.xml\","
            "\"/Doc_0/PublicRes.xml\",\"/Doc_0/Res/image.png\",\"/Doc_0/Signs/Sign_0/Seal.esl\","
            "\"/OFD.xml\"],\"signatureParts\":[\"/Doc_0/Signs/Sign_0/Seal.esl\","
            "\"/Doc_0/Signs/Sign_0/Signature.xml\",\"/Doc_0/Signs/Sign_0/SignedValue.dat\"],"
            "\"signatureAlgorithm\":\"1.2.156.10197.1.501\",\"digestAlgorithm\":"
            "\"1.2.156.10197.1.401\","
            "\"trust\":\"unknown\",\"trustReason\":\"no trust anchors given\",\"trustProblems\":"
            "[\"no trust anchors given\"],\"chain\":[\"CN=varnel signer,O=varnel test,C=CN\"],"
            "\"makerChain\":[\"CN=varnel seal maker,O=varnel test,C=CN\"],\"signingTime\":"
            "\"2026-03-15T08:30:00Z\",\"signingTimeSource\":\"signed value\",\"validNow\":true,"
            "\"timestamp\":null,\"trustWarnings\":[]}],"
            "\"everyPartCovered\":true,\"uncovered\":[],\"warnings\":[],\"note\":\"integrity only: certificates are not checked against any trust anchor\"}\n");

  Result tampered = Run({"verify", SignFixture("tampered-page.ofd"), "--json"});
  EXPECT_EQ(tampered.code, 3);
  EXPECT_NE(tampered.out.find("\"state\":\"modified\""), std::string::npos) << tampered.out;
  // Exactly one of the six references fails, and it is named: the changed page must not spoil the
  // result for the other five.
  EXPECT_NE(tampered.out.find("\"references\":{\"total\":6,\"matching\":5,\"failed\":"
                              "[\"/Doc_0/Pages/Page_0/Content.xml\"]}"),
            std::string::npos)
      << tampered.out;

  Result pkcs7 = Run({"verify", SignFixture("signed-pkcs7.ofd"), "--json"});
  EXPECT_NE(pkcs7.out.find("\"format\":\"PKCS7\""), std::string::npos) << pkcs7.out;
  // A PKCS#7 signature has no electronic seal, so the field is present with null instead of being
  // left out.
  EXPECT_NE(pkcs7.out.find("\"seal\":null"), std::string::npos) << pkcs7.out;
}

TEST_F(CliTest, VerifyTextSaysWhatFailedAndThatTrustIsNotChecked) {
  Result r = Run({"verify", SignFixture("tampered-signature-xml.ofd")});
  EXPECT_EQ(r.code, 3);
  EXPECT_NE(r.out.find("signature 1 (Seal, SES-2020): modified"), std::string::npos) << r.out;
  // Here the signature's own XML was changed, which shows as a mismatch of the hash over it,
  // unlike a changed page, which shows as a failed reference.
  EXPECT_NE(r.out.find("dataHash: mismatch"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("not checked against any trust anchor"), std::string::npos) << r.out;
  Result expired = Run({"verify", SignFixture("signed-expired-cert.ofd")});
  // A signing time outside the certificate's period is a warning and leaves the exit code at 0.
  EXPECT_EQ(expired.code, 0);
  EXPECT_NE(expired.out.find("warning: signed at 2026-03-15T08:30:00Z, outside"), std::string::npos)
      << expired.out;
}

// Renders each document plain, with every seal crossed out, and with --verify, then checks which
// of the first two the third equals.
TEST_F(CliTest, PageVerifyCrossesOutOnlySealsThatAreNotValid) {
  // seal-file-differs.ofd shows its package's seal file, a GIF: indexed
  // pictures must take the cross too.
  for (const char* file : {"signed-2020.ofd", "tampered-page.ofd", "bad-maker-signature.ofd",
                           "seal-file-differs.ofd"}) {
    const std::string doc = SignFixture(file);
    ASSERT_EQ(Run({"page", doc, "-o", Path("plain.png"), "--dpi", "40"}).code, 0);
    ASSERT_EQ(Run({"page", doc, "-o", Path("crossed.png"), "--dpi", "40", "--cross-out"}).code, 0);
    ASSERT_EQ(Run({"page", doc, "-o", Path("verified.png"), "--dpi", "40", "--verify"}).code, 0);
    // Only the first document holds; the other three must come out crossed.
    const bool valid = std::string(file) == "signed-2020.ofd";
    // Needed for the next check to mean anything: if plain and crossed were the same picture, the
    // verified one would match either.
    EXPECT_NE(Slurp(Path("plain.png")), Slurp(Path("crossed.png"))) << file;
    // Compares whole files, so it relies on two runs over the same input giving identical PNG
    // bytes.
    EXPECT_EQ(Slurp(Path("verified.png")), Slurp(Path(valid ? "plain.png" : "crossed.png"))) << file;
  }
}

TEST_F(CliTest, SealCrossOutMarksEveryPictureKind) {
  // The stored picture's format decides how it is decoded and so which kind of bitmap the cross is
  // drawn on. In the last kind the seal calls its picture a bmp while the bytes are a GIF.
  for (const char* kind : {"png", "gif", "bmp", "jpg", "tif", "ofd", "gif-labelled-bmp"}) {
    const std::string seal = SignFixture(std::string("seal-2020-") + kind + ".esl");
    ASSERT_EQ(Run({"seal", seal, "-o", Path("plain.png")}).code, 0) << kind;
    ASSERT_EQ(Run({"seal", seal, "-o", Path("crossed.png"), "--cross-out"}).code, 0) << kind;
    // Some pixel must differ; the check after it pins the difference to a corner, so a change
    // elsewhere is not enough.
    EXPECT_NE(Slurp(Path("plain.png")), Slurp(Path("crossed.png"))) << kind;
    // The cross starts in the top left corner (red, or yellow on 24-bit
    // pictures, as the line routine's brush bytes fall).
    EXPECT_NE(PixelOf(Path("crossed.png"), 0, 0), PixelOf(Path("plain.png"), 0, 0)) << kind;
  }
}

// Uses the text form for a document with two signatures, which must be numbered and carry their
// own seal names, and the JSON form for a signature without a seal.
TEST_F(CliTest, InfoListsTheSignaturesOfADocument) {
  Result text = Run({"info", SignFixture("signed-two.ofd")});
  EXPECT_EQ(text.code, 0);
  EXPECT_NE(text.out.find("signature 1: Seal, seal \"varnel test seal 2014\", signer CN=varnel "
                          "signer,O=varnel test,C=CN, signed at 2026-03-15T08:30:00Z, valid"),
            std::string::npos)
      << text.out;
  EXPECT_NE(text.out.find("signature 2: Seal, seal \"varnel test seal 2020\""), std::string::npos);
  Result json = Run({"info", SignFixture("tampered-page-pkcs7.ofd"), "--json"});
  // Without a seal the type is Sign and sealName is null. info reports the state as well, so a
  // changed page shows as modified here too.
  EXPECT_NE(json.out.find("\"signatures\":[{\"id\":\"1\",\"type\":\"Sign\",\"sealName\":null,"
                          "\"signer\":\"CN=varnel signer,O=varnel test,C=CN\",\"signedAt\":"
                          "\"2026-03-15T08:30:00Z\",\"state\":\"modified\"}]"),
            std::string::npos)
      << json.out;
}

// Seal files and signed values of both layouts, through the reference
// seal plug-in.
TEST_F(CliTest, SealStructuresGiveTheirPicturesInBothLayouts) {
  for (const char* kind : {"png", "gif", "bmp", "jpg", "tif", "ofd"}) {
    std::string out2014 = Path(std::string("2014-") + kind + ".png");
    std::string out2020 = Path(std::string("2020-") + kind + ".png");
    // Both commands write to the same two files, so each round compares the outputs of one command
    // only.
    for (const char* command : {"seal", "decode"}) {
      Result a = Run({command, Fixture(std::string("sign/seal-2014-") + kind + ".esl"), "-o",
                      out2014});
      Result b = Run({command, Fixture(std::string("sign/seal-2020-") + kind + ".esl"), "-o",
                      out2020});
      ASSERT_EQ(a.code, 0) << command << " " << kind << ": " << a.err;
      ASSERT_EQ(b.code, 0) << command << " " << kind << ": " << b.err;
      // The two layouts carry the same picture: the same output, byte for byte.
      EXPECT_EQ(Slurp(out2014), Slurp(out2020)) << command << " " << kind;
      // The output is PNG whatever format the seal stores.
      EXPECT_NE(InfoOf(out2014).find("\"format\":\"PNG\""), std::string::npos);
    }
  }
  // A signed value contains the seal it was made with, so both commands accept it in place of a
  // seal file.
  std::string fromValue = Path("value.png");
  std::string fromSeal = Path("seal.png");
  ASSERT_EQ(Run({"decode", Fixture("sign/signed-value-2020.dat"), "-o", fromValue}).code, 0);
  ASSERT_EQ(Run({"decode", Fixture("sign/seal-2020-png.esl"), "-o", fromSeal}).code, 0);
  EXPECT_FALSE(Slurp(fromValue).empty());
  ASSERT_EQ(Run({"seal", Fixture("sign/signed-value-2014.dat"), "-o", fromValue}).code, 0);
}

TEST_F(CliTest, SealStructuresWithoutAPictureFailWithAReason) {
  // A seal whose picture bytes are no picture: the PNG signature spoilt.
  std::string seal = Slurp(Fixture("sign/seal-2014-png.esl"));
  // Finds the picture inside the seal file by the start of its PNG signature.
  std::size_t at = seal.find("\x89PNG");
  ASSERT_NE(at, std::string::npos);
  // Turns the P into an X. One byte is replaced and none added, so the file keeps its length and
  // structure and only the picture becomes unreadable.
  seal[at + 1] = 'X';
  struct Case {
    std::string input;
    const char* message;
  } cases[] = {
      {Fixture("sign/signed-value-pkcs7.dat"), "PKCS#7 signature: it holds no seal picture"},
      {Fixture("seal/unknown.bin"), "neither a raster picture nor an OFD seal package"},
      {Path("spoilt.esl"), "is of no known kind (its label says \"png\")"},
  };
  for (const Case& c : cases) {
    for (const char* command : {"seal", "decode"}) {
      // Written anew in each round because the round ends by deleting it. The temporary stream
      // closes at the end of this statement, before the command runs.
      std::ofstream(Path("spoilt.esl"), std::ios::binary) << seal;
      Result result = Run({command, c.input, "-o", Path("x.png")});
      EXPECT_EQ(result.code, 1) << command << " " << c.input;
      EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
      unlink(Path("spoilt.esl").c_str());
      // With the spoilt seal gone, any entry left would be an output or a temporary file of the
      // failed command.
      EXPECT_EQ(Entries().size(), 0u);
    }
  }
}

TEST_F(CliTest, PublishedSealFilesGiveTheirPictures) {
  std::string folder = testsupport::SamplesPath("seals");
  if (folder.empty()) GTEST_SKIP() << "no samples folder";
  struct Case {
    const char* file;
    const char* size;
  } cases[] = {{"UserV1.esl", "\"width\":400,\"height\":400"},
               {"UserV4.esl", "\"width\":400,\"height\":400"},
               {"SignedValueV4.dat", "\"width\":400,\"height\":400"},
               {"koal-Seal.esl", "\"width\":250,\"height\":250"},
               {"oval-invoice-seal.ofd", "\"width\":354,\"height\":236"}};
  // Unlike the published documents, these files must all be there once the folder exists: a
  // missing one makes the command fail and ends the test.
  for (const Case& c : cases) {
    std::string out = Path("x.png");
    Result result = Run({"seal", folder + "/" + c.file, "-o", out});
    ASSERT_EQ(result.code, 0) << c.file << ": " << result.err;
    EXPECT_NE(InfoOf(out).find(c.size), std::string::npos) << c.file << ": " << InfoOf(out);
  }
}

TEST_F(CliTest, InfoTellsASealsFacts) {
  Result text2014 = Run({"info", Fixture("sign/seal-2014-gif.esl")});
  ASSERT_EQ(text2014.code, 0) << text2014.err;
  // Pieces to be found in any order, so the text around them may change without breaking the test.
  for (const char* line : {": seal file", "layout 2014, header version 2", "esID VT2014000001",
                           "name \"varnel test seal 2014\"",
                           "picture GIF, 40 x 40 mm (labelled \"gif\""}) {
    EXPECT_NE(text2014.out.find(line), std::string::npos) << line << "\n" << text2014.out;
  }
  Result lying = Run({"info", Fixture("sign/seal-2020-gif-labelled-bmp.esl"), "--json"});
  ASSERT_EQ(lying.code, 0);
  // The type comes from the picture's bytes and the label from the seal. Both are reported, so a
  // label that does not fit stays visible.
  EXPECT_NE(lying.out.find("\"pictureType\":\"GIF\",\"pictureLabel\":\"bmp\""), std::string::npos)
      << lying.out;
  Result json = Run({"info", Fixture("sign/seal-2020-ofd.esl"), "--json"});
  ASSERT_EQ(json.code, 0);
  for (const char* field :
       {"\"kind\":\"seal\"", "\"layout\":\"2020\"", "\"version\":4", "\"esID\":\"VT2020000001\"",
        "\"pictureType\":\"OFD\"", "\"widthMm\":40,\"heightMm\":40",
        "\"maker\":\"CN=varnel seal maker,O=varnel test,C=CN\"",
        "\"validFrom\":\"", "\"validTo\":\""}) {
    EXPECT_NE(json.out.find(field), std::string::npos) << field << "\n" << json.out;
  }
  Result value = Run({"info", Fixture("sign/signed-value-2020.dat"), "--json"});
  ASSERT_EQ(value.code, 0);
  // A signed value has its own kind and signing time, with the facts of its seal nested under
  // "seal".
  for (const char* field : {"\"kind\":\"signedValue\"", "\"layout\":\"2020\"",
                            "\"signedAt\":\"2026-03-15T08:30:00Z\"", "\"seal\":{"}) {
    EXPECT_NE(value.out.find(field), std::string::npos) << field << "\n" << value.out;
  }
  Result pkcs7 = Run({"info", Fixture("sign/signed-value-pkcs7-noattrs.dat")});
  ASSERT_EQ(pkcs7.code, 0);
  EXPECT_NE(pkcs7.out.find("PKCS#7 signedData"), std::string::npos) << pkcs7.out;
  // The signed attributes are optional in PKCS#7, so their absence is described and not treated as
  // a failure.
  EXPECT_NE(pkcs7.out.find("no signed attributes, content present"), std::string::npos);
}

TEST_F(CliTest, DigestThroughThePlugin) {
  std::string abc = Path("abc.txt");
  std::string empty = Path("empty.txt");
  // Exactly three bytes with no newline; one more byte would change every digest below.
  std::ofstream(abc, std::ios::binary) << "abc";
  // Opening for output creates the file and closing at once leaves it at zero bytes, for the
  // digest of empty input.
  std::ofstream(empty, std::ios::binary).close();
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string out;
  } cases[] = {
      {{"digest", abc, "--method", "SM3"}, 0,
       "66c7f0f462eeedd9d1f2d46bdc10e4e24167c4875cf2f7a2297da02b8f4ba8e0\n"},
      {{"digest", abc, "--method", "1.2.156.10197.1.401", "--base64"}, 0,
       "Zsfw9GLu7dnR8tRr3BDk4kFnxIdc8veiKX2gK49LqOA=\n"},
      {{"digest", abc, "--method", "sha-256"}, 0,
       "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad\n"},
      {{"digest", abc, "--method", "SHA-1", "--base64"}, 0, "qZk+NkcGgWq6PiVxeFDCbJzQ2J0=\n"},
      {{"digest", abc, "--method", "md5"}, 0, "900150983cd24fb0d6963f7d28e17f72\n"},
      {{"digest", empty, "--method", "sm3"}, 0,
       "1ab21d8355cfa17f8e61194831e81a8f22bec8c728fefb747ed035eb5082aa2b\n"},
      {{"digest", abc, "--method", "SM2"}, 2, ""},
      {{"digest", abc}, 2, ""},
      {{"digest", "--method", "SM3"}, 2, ""},
      {{"digest", Path("absent"), "--method", "SM3"}, 1, ""},
  };
  for (const Case& c : cases) {
    Result result = Run(c.args);
    EXPECT_EQ(result.code, c.code) << c.args.back() << ": " << result.err;
    // Checked for failures too, where the output must be empty.
    EXPECT_EQ(result.out, c.out) << c.args.back();
    if (c.code != 0) {
      EXPECT_NE(result.err.find("varnel digest: "), std::string::npos);
    }
  }
}

}  // namespace
