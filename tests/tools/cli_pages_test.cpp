// `varnel page --pages`: many pages of one document on several threads,
// each written as the single-page command writes it; the exit status tells
// whether all were written; progress only on a terminal.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cli_process.h"
#include "page_list.h"
#include "support/fixtures.h"

namespace {

using clitest::Result;

// Checks page selection at two levels: cli::PageList called directly, and the page and convert
// commands run as programs. The command tests share the PagesCommand fixture, which gives each one
// its own folder under /tmp and deletes it afterwards. No expected pictures are stored: the files
// of a many-page run are compared byte for byte with those of single-page runs on the same
// document. The refusal tables check the exit status, a fragment of the message and that no output
// folder appeared. The terminal test forks its own child on a pseudo-terminal, since clitest::Run
// captures standard error.
std::string Fixture(const std::string& name) {
  return testsupport::SourcePath("tests/fixtures/ofd/" + name);
}

// A missing file reads as empty, so two missing files would compare equal; callers that compare
// files have to rule that out first.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// True for files and folders alike; any failure of stat counts as absent.
bool Exists(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0;
}

TEST(PageList, ParsesAndResolvesAgainstTheDocument) {
  struct Case {
    const char* text;
    int count;              // pages of the document
    std::vector<int> pages;  // empty: refused when resolved
  };
  // Every text here is well formed. "1-3,7" appears twice because only the page count decides
  // whether it holds: accepted for 7 pages, refused for 6.
  const Case cases[] = {
      {"all", 3, {1, 2, 3}},
      {"1", 3, {1}},
      {"1-3,7", 7, {1, 2, 3, 7}},
      {"1-3,7", 6, {}},          // no page 7
      {"3,1-2,2", 5, {3, 1, 2}},  // first named order, each once
      {"2-2", 2, {2}},
      {"all", 0, {}},             // a document without pages
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + std::string(" of ") + std::to_string(c.count));
    cli::PageList list;
    std::string error;
    // Parsing knows nothing of the document, so it must succeed even for the rows that Resolve
    // refuses next.
    ASSERT_TRUE(cli::ParsePageList(c.text, list, error)) << error;
    std::vector<int> numbers;
    EXPECT_EQ(list.Resolve(c.count, numbers, error), !c.pages.empty());
    if (c.pages.empty()) {
      EXPECT_FALSE(error.empty());
    } else {
      EXPECT_EQ(numbers, c.pages);
    }
  }
  // These fail before any page count is known. "2000000" is well formed but too large for the
  // parser, and "All" shows that the keyword is case-sensitive.
  for (const char* text : {"", "0", "3-1", "-3", "1-", "1--3", "1,,2", "1,", "a", "1-b", "All",
                           "2000000", "1;2"}) {
    SCOPED_TRACE(text);
    cli::PageList list;
    std::string error;
    EXPECT_FALSE(cli::ParsePageList(text, list, error));
    // Each refusal shows the user a sample of the accepted form.
    EXPECT_NE(error.find("1-3,7"), std::string::npos) << error;
  }
}

// googletest builds a new object for each test, so no two tests see the same dir_.
class PagesCommand : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/varnel-pages-XXXXXX";
    // A fatal failure here keeps the test body from running, so no test works with an empty dir_.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

  // Has no slash at its end; users add "/" before a name.
  std::string dir_;
};

TEST_F(PagesCommand, EveryPageOnManyThreadsIsTheSinglePageFile) {
  const std::string doc = Fixture("sealed-pages.ofd");
  // Missing folders above OUT are made too.
  const std::string folder = dir_ + "/made/out";
  // Four threads share six pages. All runs in this test use the same --dpi, without which the
  // bytes could not match.
  Result all =
      clitest::Run({"page", doc, "--pages", "all", "--jobs", "4", "--dpi", "40", "-o", folder});
  ASSERT_EQ(all.code, 0) << all.err;
  EXPECT_EQ(all.err, "");  // not a terminal: no progress line
  // The list is out of order on purpose: %d takes the page number, not the position in the list,
  // giving p5, p2 and p3.
  Result some =
      clitest::Run({"page", doc, "--pages", "5,2-3", "--dpi", "40", "-o", dir_ + "/p%d.png"});
  ASSERT_EQ(some.code, 0) << some.err;
  Result padded =
      clitest::Run({"page", doc, "--pages", "4", "--dpi", "40", "-o", dir_ + "/q%03d.png"});
  ASSERT_EQ(padded.code, 0) << padded.err;
  EXPECT_TRUE(Exists(dir_ + "/q004.png"));
  for (int page = 1; page <= 6; ++page) {
    SCOPED_TRACE(page);
    const std::string single = dir_ + "/single.png";
    // Each pass overwrites single.png, so the run has to succeed or the previous page's picture
    // would serve as the expected one.
    ASSERT_EQ(
        clitest::Run({"page", doc, "--page", std::to_string(page), "--dpi", "40", "-o", single})
            .code,
        0);
    const std::string expected = Slurp(single);
    // Without this an unwritten single.png would equal an unwritten page file.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(Slurp(folder + "/page-" + std::to_string(page) + ".png"), expected);
    const std::string named = dir_ + "/p" + std::to_string(page) + ".png";
    bool listed = page == 2 || page == 3 || page == 5;
    // Checked both ways: pages 1, 4 and 6 were not asked for and must have no file.
    EXPECT_EQ(Exists(named), listed);
    if (listed) {
      EXPECT_EQ(Slurp(named), expected);
    }
    if (page == 4) {
      EXPECT_EQ(Slurp(dir_ + "/q004.png"), expected);
    }
  }
}

TEST_F(PagesCommand, ABrokenPageFailsTheRunAndTheOthersAreWritten) {
  Result result = clitest::Run(
      {"page", Fixture("broken-middle-page.ofd"), "--pages", "all", "--jobs", "3", "-o", dir_});
  EXPECT_EQ(result.code, 1);
  EXPECT_NE(result.err.find("page 2: "), std::string::npos) << result.err;
  // The error may carry the page number already; the prefix must not be put on twice.
  EXPECT_EQ(result.err.find("page 2: page 2"), std::string::npos) << result.err;
  EXPECT_TRUE(Exists(dir_ + "/page-1.png"));
  // A failed page leaves no file, not even a partial one.
  EXPECT_FALSE(Exists(dir_ + "/page-2.png"));
  EXPECT_TRUE(Exists(dir_ + "/page-3.png"));
}

TEST_F(PagesCommand, ABrokenPageAloneIsNamedOnce) {
  // The same page through --page, where the message must have the same form as in a --pages run.
  Result result = clitest::Run(
      {"page", Fixture("broken-middle-page.ofd"), "--page", "2", "-o", dir_ + "/two.png"});
  EXPECT_EQ(result.code, 1);
  EXPECT_NE(result.err.find("page 2: "), std::string::npos) << result.err;
  EXPECT_EQ(result.err.find("page 2: page 2"), std::string::npos) << result.err;
  EXPECT_FALSE(Exists(dir_ + "/two.png"));
}

// convert names its SVG pages as page --pages names its PNGs.
TEST_F(PagesCommand, ConvertNamesItsPagesAsPageDoes) {
  const std::string doc = Fixture("sealed-pages.ofd");
  // Two ways of naming: a pattern, where %03d turns 2 into s002.svg, and a folder, where the file
  // is called page-3.svg.
  Result padded = clitest::Run({"convert", doc, "--pages", "2,4", "-o", dir_ + "/s%03d.svg"});
  ASSERT_EQ(padded.code, 0) << padded.err;
  Result folder = clitest::Run({"convert", doc, "--pages", "3", "-o", dir_ + "/made/out"});
  ASSERT_EQ(folder.code, 0) << folder.err;
  for (const char* name : {"s002.svg", "s004.svg", "made/out/page-3.svg"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(Slurp(dir_ + "/" + name).find("<svg"), std::string::npos);
  }
  EXPECT_FALSE(Exists(dir_ + "/s003.svg"));

  // A plain file in a folder's place, for the "/deeper" case. The stream is a temporary that
  // closes at the end of its statement, so the file is there before the command runs.
  const std::string file = dir_ + "/file.svg";
  { std::ofstream(file) << "x"; }
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* says;
  };
  // The page check needs the open document and gives status 1; the bad output names give 2.
  const std::vector<Case> cases = {
      {{"--pages", "1-3,7", "-o", dir_ + "/a"}, 1, "no page 7"},
      {{"-o", dir_ + "/p%s.svg"}, 2, "one %d"},
      {{"-o", dir_ + "/p%010d.svg"}, 2, "one %d"},
      {{"-o", dir_ + "/p%d.png"}, 2, "svg"},
      {{"-o", dir_ + "/p%d.pdf"}, 2, "one SVG file per page"},
      {{"-o", dir_ + "/one.svg"}, 2, "an SVG holds one page"},
      {{"-o", file + "/deeper"}, 2, "cannot make the folder"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"convert", doc};
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(c.says);
    Result result = clitest::Run(args);
    EXPECT_EQ(result.code, c.code) << result.err;
    EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
    EXPECT_FALSE(Exists(dir_ + "/a"));
  }
}

TEST_F(PagesCommand, RefusesWhatCannotWorkBeforeWritingAnything) {
  const std::string doc = Fixture("sealed-pages.ofd");
  const std::string file = dir_ + "/file.png";
  { std::ofstream(file) << "x"; }
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* says;
  };
  // The pattern rows allow exactly one %d, plain or zero-padded as in %03d; a width without the
  // zero, a zero without a width and %010d are all refused. The plain file and "new.png" cover an
  // output that cannot hold several pages.
  const std::vector<Case> cases = {
      {{"--pages", "1-3,7", "-o", dir_ + "/a"}, 1, "no page 7 (the document has 6)"},
      {{"--pages", "1", "--page", "1", "-o", dir_ + "/a"}, 2, "exclude each other"},
      {{"--jobs", "2", "-o", dir_ + "/a.png"}, 2, "--jobs needs --pages"},
      {{"--pages", "all", "--jobs", "0", "-o", dir_ + "/a"}, 2, "--jobs needs"},
      {{"--pages", "all", "-o", "-"}, 2, "standard output"},
      {{"--pages", "all", "-o", dir_ + "/p%d-%d.png"}, 2, "one %d"},
      {{"--pages", "all", "-o", dir_ + "/p%s.png"}, 2, "one %d"},
      {{"--pages", "all", "-o", dir_ + "/p%0d.png"}, 2, "one %d"},
      {{"--pages", "all", "-o", dir_ + "/p%010d.png"}, 2, "one %d"},
      {{"--pages", "all", "-o", dir_ + "/p%3d.png"}, 2, "one %d"},
      {{"--pages", "all", "-o", dir_ + "/p%03d%d.png"}, 2, "one %d"},
      {{"--pages", "all", "-o", dir_ + "/p%d.jpg"}, 2, "PNG"},
      {{"--pages", "all", "-o", file}, 2, "no folder"},
      {{"--pages", "all", "-o", dir_ + "/new.png"}, 2, "needs %d"},
      {{"--pages", "all", "-o", file + "/deeper"}, 2, "cannot make the folder"},
      {{"--pages", "x", "-o", dir_ + "/a"}, 2, "--pages needs"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"page", doc};
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(c.says);
    Result result = clitest::Run(args);
    EXPECT_EQ(result.code, c.code) << result.err;
    EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
    // Refused runs leave no folder behind, not even an empty one.
    EXPECT_FALSE(Exists(dir_ + "/a"));
  }
  // The document is opened before the folders are made, so a failed open leaves neither a nor a/b.
  Result missing =
      clitest::Run({"page", Fixture("missing.ofd"), "--pages", "all", "-o", dir_ + "/a/b"});
  EXPECT_EQ(missing.code, 1) << missing.err;
  EXPECT_FALSE(Exists(dir_ + "/a"));
}

// Standard error on a terminal: one progress line redrawn per page, ended
// with a newline; the failure line of a page cleared out of its way.
TEST_F(PagesCommand, ShowsProgressOnATerminal) {
  int master = -1;
  int slave = -1;
  // What the child writes to the slave side is read from the master side, and isatty is true for
  // the slave.
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Only standard error becomes the terminal; input and output go to /dev/null, so all that
    // arrives at the master is progress and errors.
    dup2(slave, STDERR_FILENO);
    int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    close(master);
    std::string doc = Fixture("broken-middle-page.ofd");
    // One job makes the pages finish in order. The list of arguments is variadic, so its end needs
    // a null of pointer type.
    execl(VARNEL_CLI, VARNEL_CLI, "page", doc.c_str(), "--pages", "all", "--jobs", "1", "-o",
          dir_.c_str(), static_cast<char*>(nullptr));
    // Reached only when execl fails. _exit skips the exit handlers and buffered output copied from
    // the test process; 127 cannot pass for the expected 1.
    _exit(127);
  }
  // While the parent holds a slave descriptor the terminal stays open, and read would not end when
  // the child does.
  close(slave);
  std::string seen;
  char buffer[4096];
  for (;;) {
    pollfd wait = {master, POLLIN, 0};
    // The 30 seconds limit each wait for output, not the whole run.
    if (poll(&wait, 1, 30000) <= 0) break;
    ssize_t got = read(master, buffer, sizeof buffer);
    if (got <= 0) break;  // EIO once the child has closed its side
    seen.append(buffer, static_cast<std::size_t>(got));
  }
  close(master);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(seen.find("varnel page: 1 of 3 pages"), std::string::npos) << seen;
  // The broken page counts as done, so the total reaches 3 of 3 with the failure named beside it.
  EXPECT_NE(seen.find("varnel page: 3 of 3 pages, 1 failed"), std::string::npos) << seen;
  // The carriage return goes to the start of the line and ESC [K erases to its end, so no rest of
  // the progress line stays behind the message.
  EXPECT_NE(seen.find("\r\033[Kvarnel page: page 2: "), std::string::npos) << seen;
  EXPECT_EQ(seen.substr(seen.size() - 2), "\r\n");  // the terminal's newline
}

}  // namespace
