/*
 * Runs the command line program as a child process and judges it from outside: by exit code, by
 * the text on its two output streams and by the files it leaves. Run starts the program and
 * gathers the streams; Fixture names the inputs, and Path names outputs in the folder that SetUp
 * makes and TearDown clears. Sizes of written pictures are read back through the program's own
 * info command, colours through the platform's bitmap loader. The tests expect 0 for success, 1
 * for a run that fails and 2 for wrong usage.
 */
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/cca_dib.h"
#include "platform/ica_streamreader.h"
#include "support/fixtures.h"

// POSIX leaves this declaration to the program; Run hands it on so that the child sees the test's
// environment.
extern char** environ;

namespace {

struct Result {
  // Stays -1 when the program could not be started, a value no exit status can take.
  int code = -1;
  std::string out;
  std::string err;
};

// A file that cannot be opened gives an empty string, just as an empty file does.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Fixture(const std::string& relative) {
  return testsupport::SourcePath("tests/fixtures/" + relative);
}

// Every command runs in a fresh folder, which the test then inspects.
class CliTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array and
    // not a string literal.
    char pattern[] = "/tmp/varnel-cli-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  // unlink removes plain files and rmdir only an empty folder, so a test that makes a subfolder
  // must remove it itself.
  void TearDown() override {
    for (const std::string& name : Entries()) unlink((dir_ + "/" + name).c_str());
    rmdir(dir_.c_str());
  }

  // Names come in whatever order readdir gives, so a test that expects several must not rely on
  // their order. Dot files are listed too, which lets hidden leftovers show up.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    if (DIR* dir = opendir(dir_.c_str())) {
      while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
      }
      closedir(dir);
    }
    return names;
  }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  // Starts the program with args after its own name, waits for it to end and returns exit code,
  // stdout and stderr. The child keeps the test's working directory, so an output lands in the
  // test folder only when its argument is built with Path.
  Result Run(const std::vector<std::string>& args) const {
    std::vector<std::string> words = {VARNEL_CLI};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv borrows the buffers of words, so words must not change or go away before the spawn.
    for (std::string& word : words) argv.push_back(&word[0]);
    argv.push_back(nullptr);
    std::string outPath = dir_ + "/.stdout";
    std::string errPath = dir_ + "/.stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptors 1 and 2 go to files rather than pipes: the child can write any amount without
    // blocking while the test sits in waitpid.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    Result result;
    pid_t pid = 0;
    // posix_spawn does not search PATH, so VARNEL_CLI has to be a path to the program.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
      int status = 0;
      waitpid(pid, &status, 0);
      // A child killed by a signal gets 128 plus the signal number, as in a shell: a segmentation
      // fault, signal 11, gives 139 and cannot pass for the expected 1 or 2.
      result.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    result.out = Slurp(outPath);
    result.err = Slurp(errPath);
    // The capture files lie in the test folder, so they must go before Entries is called, or each
    // check for an empty folder would fail.
    unlink(outPath.c_str());
    unlink(errPath.c_str());
    return result;
  }

  // The size that `info --json` reports for a picture.
  std::string InfoOf(const std::string& path) const { return Run({"info", path, "--json"}).out; }

  std::string dir_;
};

// Names the fixture font both by file and by family, for runs that have to lay out text.
std::vector<std::string> FontArgs() {
  return {"--font-file", Fixture("fonts/VarnelTest.ttf"), "--font", "Varnel Test"};
}

// The first list is taken by value, so the caller's own list stays as it was.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(CliTest, Help) {
  Result top = Run({"--help"});
  EXPECT_EQ(top.code, 0);
  EXPECT_NE(top.out.find("usage: varnel COMMAND"), std::string::npos);
  for (const char* command : {"seal", "decode", "page", "info", "rects"}) {
    Result help = Run({command, "--help"});
    EXPECT_EQ(help.code, 0) << command;
    EXPECT_NE(help.out.find(std::string("usage: varnel ") + command), std::string::npos);
    EXPECT_EQ(help.err, "");
  }
}

// Covers a missing command, input, output or option value, unknown words, options that exclude
// each other, and values that are malformed or out of range, such as page 0.
TEST_F(CliTest, UsageErrorsAreOneLineAndExitTwo) {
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
    std::string shown;
    for (const std::string& arg : args) shown += arg + " ";
    SCOPED_TRACE(shown);
    Result result = Run(args);
    EXPECT_EQ(result.code, 2);
    // This must come before the newline check: on empty text find gives npos, and size() - 1 wraps
    // round to the same number, so that check would pass.
    ASSERT_FALSE(result.err.empty());
    // The first newline is also the last character, which means exactly one finished line. For
    // "bad\n" both sides are 3.
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1);
  }
  EXPECT_TRUE(Entries().empty());
}

// A raster seal keeps its 60 x 40 pixels whatever effects and text are put on it. The OFD seal is
// 40 mm wide, which at 300 dpi is 40 / 25.4 * 300 = 472.4, reported as 472.
TEST_F(CliTest, SealWritesTheFinishedPicture) {
  struct Case {
    const char* input;
    std::vector<std::string> options;
    const char* size;
  };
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
    // The eight bytes that open every PNG file. A shorter output yields a shorter substring and
    // fails the comparison.
    EXPECT_EQ(Slurp(out).substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_NE(InfoOf(out).find(c.size), std::string::npos) << InfoOf(out);
    // With the picture gone the folder must be empty, so a temporary file left by the command is
    // caught.
    unlink(out.c_str());
    EXPECT_TRUE(Entries().empty());
  }
}

// Each case is well-formed usage that fails on its content, hence code 1 and not 2. The input is
// always the second argument, which the trace below relies on.
TEST_F(CliTest, FailuresLeaveNoOutputBehind) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"seal", Fixture("seal/unknown.bin")}, "neither a raster picture nor an OFD"},
      {{"seal", Fixture("seal/seal-truncated.png")}, "cannot decode the picture"},
      {{"seal", Fixture("ofd/malformed-content.ofd")}, "cannot render the OFD seal package"},
      {{"seal", Fixture("seal/does-not-exist.png")}, "cannot read"},
      {{"seal", Fixture("seal/seal-red.png"), "--text", "x", "--font", "No Such Family 9q"},
       "font 'No Such Family 9q' cannot be loaded"},
      {{"seal", Fixture("seal/seal-red.png"), "--text", "x", "--font-file",
        Fixture("seal/unknown.bin")},
       "cannot load the font file"},
      {{"decode", Fixture("ofd/empty-document.ofd")}, "cannot render"},
      {{"decode", Fixture("seal/unknown.bin")}, "neither"},
      {{"page", Fixture("seal/seal-red.png")}, "not an OFD package"},
      {{"page", Fixture("ofd/a4-page.ofd"), "--page", "99"}, "no page 99"},
      {{"page", Fixture("ofd/malformed-content.ofd")}, "cannot be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1]);
    // An older output must survive a failed run whole.
    std::string out = Path("out.png");
    { std::ofstream(out) << "old"; }
    // The output option is added here, so the cases list only what makes them fail.
    Result result = Run(Join(c.args, {"-o", out}));
    EXPECT_EQ(result.code, 1);
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
    EXPECT_EQ(Slurp(out), "old");
    // Comparing the whole listing also catches a half-written temporary file beside the old
    // output.
    EXPECT_EQ(Entries(), std::vector<std::string>{"out.png"});
    unlink(out.c_str());
  }
}

// The parent folder of the output does not exist, and the empty listing at the end shows that the
// command does not create it.
TEST_F(CliTest, UnwritableOutputIsReported) {
  Result result =
      Run({"seal", Fixture("seal/seal-red.png"), "-o", Path("missing-folder/out.png")});
  EXPECT_EQ(result.code, 1);
  EXPECT_NE(result.err.find("cannot write"), std::string::npos);
  EXPECT_TRUE(Entries().empty());
}

// Resolution and size act on the OFD seal only: 40 mm at 96 dpi is 151.2, so 151 pixels, and an
// explicit size may change the proportions. The raster picture stays 60 x 40 although 120x80 is
// asked for.
TEST_F(CliTest, DecodeSizes) {
  struct Case {
    const char* input;
    std::vector<std::string> options;
    const char* size;
  };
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
  std::vector<unsigned char> png = testsupport::ReadFile(path);
  // Both objects belong to this function: the bitmap is deleted and the reader released. A null
  // from either step falls through to the 0 at the end.
  ICA_StreamReader* reader = ICA_StreamReader::CreateMemoryStreamReader(png.data(), png.size(), 0);
  CCA_Dib* dib = reader ? CA_LoadBitmapFromStream(reader, 0, nullptr, nullptr, nullptr) : nullptr;
  uint32_t value = dib ? dib->GetPixel(CCA_Point(x, y)) : 0;
  delete dib;
  if (reader) reader->Release();
  return value;
}

TEST_F(CliTest, PageDrawsItsSealsUnlessAskedNotTo) {
  // sig-basic.ofd: the seal at 30,40 40x40 mm is an 8 x 8 blue PNG. At 127
  // dpi (5 pixels per mm) its middle is at (250, 300).
  std::string out = Path("page.png");
  ASSERT_EQ(Run({"page", Fixture("ofd/sig-basic.ofd"), "--dpi", "127", "-o", out}).code, 0);
  // The mask drops the alpha byte, so only red, green and blue are compared.
  EXPECT_EQ(PixelOf(out, 250, 300) & 0x00FFFFFF, 0x0000FFu);
  // x = 100 is 20 mm, left of the seal's edge at 30 mm (pixel 150), so this is bare paper.
  EXPECT_EQ(PixelOf(out, 100, 300) & 0x00FFFFFF, 0xFFFFFFu);

  ASSERT_EQ(Run({"page", Fixture("ofd/sig-basic.ofd"), "--dpi", "127", "--gray", "-o", out}).code,
            0);
  uint32_t grey = PixelOf(out, 250, 300);
  // Equal red and blue show that the grey option worked, since the plain seal has 00 and FF there.
  // The next check rules out white, which would pass this one without any seal.
  EXPECT_EQ((grey >> 16) & 0xFF, grey & 0xFF);
  EXPECT_NE(grey & 0x00FFFFFF, 0xFFFFFFu);

  ASSERT_EQ(
      Run({"page", Fixture("ofd/sig-basic.ofd"), "--dpi", "127", "--no-seals", "-o", out}).code,
      0);
  // The same pixel is now paper, so its colour in the earlier runs came from the seal and not from
  // the page content.
  EXPECT_EQ(PixelOf(out, 250, 300) & 0x00FFFFFF, 0xFFFFFFu);
}

TEST_F(CliTest, PublishedDocumentsRenderWithTheirSeals) {
  // SamplesPath gives an empty string only when the folder is absent; otherwise even an empty name
  // yields the folder's path.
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
    // A sample folder may hold just some of these documents; those that are missing or unreadable
    // are passed over without failing.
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
  // The boundary is left, top, right, bottom and not a width and height: a 40 x 40 mm seal at
  // 30,40 ends at 70,80.
  EXPECT_NE(ofd.out.find("\"width\":100,\"height\":100,\"seals\":[{\"boundary\":[30,40,70,80]"),
            std::string::npos)
      << ofd.out;

  Result text = Run({"info", Fixture("ofd/seal-40mm.ofd")});
  EXPECT_NE(text.out.find("page 1: 40 x 40 mm, 0 seal annotations"), std::string::npos)
      << text.out;

  // For a file of unknown kind stdout must stay empty, so that a script reading it gets no partial
  // answer.
  Result unknown = Run({"info", Fixture("seal/unknown.bin")});
  EXPECT_EQ(unknown.code, 1);
  EXPECT_EQ(unknown.out, "");
}

TEST_F(CliTest, RectsListsTheTextObjectsOfEverySeal) {
  Result straight = Run(Join({"rects", Fixture("ofd/sig-basic.ofd"), "--text", "公司专用"},
                             FontArgs()));
  EXPECT_EQ(straight.code, 0) << straight.err;
  // A position of 0 means that the output begins with this text, not merely that it contains it.
  EXPECT_EQ(straight.out.find("{\"page\":1,\"seals\":[{\"boundary\":[30,40,70,80],"
                              "\"laidOut\":true,\"objects\":[{\"rect\":"),
            0u)
      << straight.out;
  // Codes are printed in decimal: 20844 is 0x516C, the first character of the text.
  EXPECT_NE(straight.out.find("{\"code\":20844,"), std::string::npos);  // 公

  Result round = Run(Join({"rects", Fixture("ofd/sig-basic.ofd"), "--text", "公司专用",
                           "--layout", "round", "--font-size", "10"},
                          FontArgs()));
  EXPECT_EQ(round.code, 0);
  // Counts how often the key "matrix" occurs, stepping one character past each hit. Round layout
  // gives one object per glyph, so four characters must give four.
  std::size_t objects = 0;
  for (std::size_t at = round.out.find("\"matrix\""); at != std::string::npos;
       at = round.out.find("\"matrix\"", at + 1)) {
    ++objects;
  }
  EXPECT_EQ(objects, 4u) << round.out;

  // A font file alone names its family.
  Result byFile = Run({"rects", Fixture("ofd/sig-basic.ofd"), "--text", "公司", "--font-file",
                       Fixture("fonts/VarnelTest.ttf")});
  EXPECT_EQ(byFile.code, 0);
  EXPECT_NE(byFile.out.find("\"laidOut\":true"), std::string::npos) << byFile.out;

  Result missing = Run(Join({"rects", Fixture("ofd/sig-basic.ofd"), "--text", "x", "--font",
                             "No Such Family 9q"},
                            {}));
  // An unknown family is not an error here: the command succeeds and reports a seal that was not
  // laid out, with no objects. The seal command ends with code 1 for the same family.
  EXPECT_EQ(missing.code, 0);
  EXPECT_NE(missing.out.find("\"laidOut\":false,\"objects\":[]"), std::string::npos);
}

}  // namespace
