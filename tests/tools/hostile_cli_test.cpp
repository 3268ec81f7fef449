// The CLI on hostile documents: one line that names the cause, or the page
// with one line for each thing left out; --strict, --timeout, and writes
// that leave nothing behind when killed.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "support/fixtures.h"

// Starts the command-line program on damaged and oversized packages, and interrupts it while it
// works, then checks the exit status, the messages and the files left behind. Start and Wait
// handle one child process; the Run method of the test class joins them and reads the messages
// back from a file. Packages too big to keep are generated on first use and shared by the tests,
// which skip when that failed. The memory test forks by itself, because its limit must bind the
// child and not the test process. The variable declared here passes the caller's environment on to
// spawned children.
extern char** environ;

namespace {

// Sanitizers reserve terabytes of address space: no cap on it can be set.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
// Clang answers through __has_feature. The question is nested under its own defined() test because
// a preprocessor without __has_feature could not parse the call, even behind a false condition on
// the same line.
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

struct Outcome {
  // Stays -1 when the child could not be started. A real exit status lies between 0 and 255, so
  // this value cannot pass for an expected one.
  int code = -1;
  std::string err;
};

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Hostile(const std::string& name) {
  return testsupport::SourcePath("tests/fixtures/hostile/" + name);
}

// Counts line ends, so a last line without one is not counted: "a\nb" gives 1. Expected line
// counts therefore also require each message to be ended properly.
int Lines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Starts `program args`, its standard error into `errPath`; 0 on failure.
pid_t Start(const std::string& program, const std::vector<std::string>& args,
            const std::string& errPath) {
  std::vector<std::string> words = {program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers are taken only after words is complete, since a growing vector could move its
  // strings. words must then outlive the posix_spawn call, which reads through these pointers.
  for (std::string& word : words) argv.push_back(&word[0]);
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Standard output is thrown away, so tests using this helper can judge only messages, statuses
  // and files.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  pid_t pid = 0;
  // posix_spawn returns an error number, not -1, and may leave pid undefined on failure, hence the
  // reset to 0. It does not search PATH, so program has to be a path.
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = 0;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Blocks until the child ends and reaps it. Death by a signal becomes 128 plus its number, so
// SIGKILL gives 128 + 9 = 137. A pid of 0 from a failed Start comes out as -1, because waitpid
// without WNOHANG never returns 0.
int Wait(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The packages that inflate to hundreds of megabytes, written once per run
// by the fixtures' generator into a folder of their own.
class BigFixtures {
 public:
  // The static object runs the generator at the first call and deletes the folder when the process
  // exits normally. An empty result means there are no packages, and callers must test for it
  // before building paths.
  static const std::string& Folder() {
    static BigFixtures fixtures;
    return fixtures.folder_;
  }

 private:
  BigFixtures() {
    char pattern[] = "/tmp/varnel-hostile-XXXXXX";
    if (!mkdtemp(pattern)) return;
    std::string folder = pattern;
    std::string err = folder + "/.generator";
    pid_t pid = Start("/usr/bin/python3", {Hostile("make_hostile.py"), "--big", folder}, err);
    // folder_ is set only after the generator exits with 0, so a partial set of packages is never
    // handed out.
    if (pid != 0 && Wait(pid) == 0) folder_ = folder;
    unlink(err.c_str());
  }
  ~BigFixtures() {
    if (folder_.empty()) return;
    if (DIR* dir = opendir(folder_.c_str())) {
      while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        // unlink does not remove folders and rmdir needs an empty one, so this clean-up relies on
        // the generator writing plain files with no subfolders.
        if (name != "." && name != "..") unlink((folder_ + "/" + name).c_str());
      }
      closedir(dir);
    }
    rmdir(folder_.c_str());
  }
  std::string folder_;
};

class HostileCli : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/varnel-cli-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    // Removes whatever is present, not a list of known names, so temporaries left by a killed
    // child go too.
    for (const std::string& name : Entries()) unlink(Path(name).c_str());
    rmdir(dir_.c_str());
  }

  // Returns bare names, including those that begin with a dot, so that hidden temporaries show up.
  // They are sorted because readdir promises no order and tests compare the whole list.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    if (DIR* dir = opendir(dir_.c_str())) {
      while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
      }
      closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  Outcome Run(const std::vector<std::string>& args) const {
    // The messages go beside the test folder, not into it, so Entries() does not list them. For
    // /tmp/varnel-cli-abc123 the path leads to /tmp/varnel-cli-abc123.stderr.
    std::string err = dir_ + "/../" + dir_.substr(dir_.rfind('/') + 1) + ".stderr";
    Outcome outcome;
    pid_t pid = Start(VARNEL_CLI, args, err);
    if (pid != 0) outcome.code = Wait(pid);
    outcome.err = Slurp(err);
    unlink(err.c_str());
    return outcome;
  }

  std::string dir_;
};

struct Case {
  std::string file;
  int code;             // exit status
  const char* message;  // a line of standard error holds it
  int lines;            // lines on standard error
};

// The message may stand anywhere in the output, while the line count catches extra or absent
// messages. The picture must exist exactly when the status is 0: a refusal leaves no file.
void Check(const HostileCli& test, const Case& c, const Outcome& outcome, bool written) {
  EXPECT_EQ(outcome.code, c.code) << outcome.err;
  EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
  EXPECT_EQ(Lines(outcome.err), c.lines) << outcome.err;
  EXPECT_EQ(written, c.code == 0);
  (void)test;
}

TEST_F(HostileCli, RefusedWithTheCauseOrDrawnWithWhatIsLeftOut) {
  const Case cases[] = {
      {Hostile("declared-4.5gib.ofd"), 1,
       "declared-4.5gib.ofd: entry \"Doc_0/Res/huge.bin\" declares 4.5 GiB, more than the 256 "
       "MiB limit\n",
       1},
      {Hostile("declared-300mib.ofd"), 1, "declares 300 MiB, more than the 256 MiB limit", 1},
      {Hostile("deep-nesting.ofd"), 1,
       "varnel page: page 1: Doc_0/Pages/Page_0/Content.xml nests XML elements deeper than "
       "256, the limit of a part\n",
       1},
      {Hostile("entities.ofd"), 0, "", 0},
      {Hostile("self-reference.ofd"), 0, "", 0},
      {Hostile("utf16-content.ofd"), 0, "", 0},
      {Hostile("huge-picture.ofd"), 0,
       "varnel page: page 1, image object 6 left out: Doc_0/Res/pic.png is no picture that can "
       "be decoded\n",
       1},
      {Hostile("truncated-picture.ofd"), 0, "page 1, image object 6 left out", 1},
      {Hostile("outside-locations.ofd"), 0,
       "varnel page: page 1, image object 7 left out: its file file:///etc/hostname is not in "
       "the package\n",
       3},
      {Hostile("broken-fonts.ofd"), 0,
       "varnel page: page 1, font 4: its file gone.ttf is not in the package, its text is drawn "
       "in another font\n",
       2},
      {Hostile("missing-signature-file.ofd"), 0,
       "varnel page: document: signature left out: Doc_0/Signs/Sign_0/Signature.xml is missing\n",
       1},
      {Hostile("missing-signed-value.ofd"), 0,
       "varnel page: page 1, seal 1: its signed value /Doc_0/Signs/Sign_0/SignedValue.dat is "
       "missing\n",
       1},
      {Hostile("huge-seal-picture.ofd"), 0,
       "varnel page: page 1, seal 1: its signed value /Doc_0/Signs/Sign_0/SignedValue.dat gives "
       "a seal picture of 60000 x 60000 pixels, more than the 4194304 pixels of a seal picture\n",
       1},
      {Hostile("composite-page-fills.ofd"), 0,
       "varnel page: page 1: drawing stopped at the work limit of a page", 2},
      {Hostile("composite-tiny-paths.ofd"), 0,
       "varnel page: page 1, graphic units past the limit of 500000 of a page are left out\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string out = Path("out.png");
    Outcome outcome = Run({"page", c.file, "-o", out});
    Check(*this, c, outcome, access(out.c_str(), F_OK) == 0);
    // Without this, a picture from one case would still be there for the next, and a refusal would
    // look as if it had written output.
    unlink(out.c_str());
  }
}

TEST_F(HostileCli, BigPackagesAreRefusedWithTheLimit) {
  const std::string& folder = BigFixtures::Folder();
  if (folder.empty()) GTEST_SKIP() << "the fixtures' generator did not run";
  const Case cases[] = {
      {folder + "/entries-100000.ofd", 1, "entries-100000.ofd: too many entries (100000 > 20000)\n",
       1},
      {folder + "/tree-amplification.ofd", 1,
       "varnel page: page 1: Doc_0/Pages/Page_0/Content.xml has more than 2000000 XML "
       "elements, the limit of a part\n",
       1},
      {folder + "/paths-page-sized.ofd", 1, "past the 256 MiB budget of a page", 1},
      {folder + "/paths-tiny.ofd", 1, "past the 256 MiB budget of a page", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string out = Path("out.png");
    Outcome outcome = Run({"page", c.file, "-o", out});
    // Every case here expects status 1, so no picture should appear between rounds and none is
    // unlinked.
    Check(*this, c, outcome, access(out.c_str(), F_OK) == 0);
  }
  // info reads no page contents: it still describes the package, and says
  // on standard error what it could not read.
  Outcome info = Run({"info", folder + "/tree-amplification.ofd"});
  EXPECT_EQ(info.code, 0);
  EXPECT_NE(info.err.find("varnel info: page 1: Doc_0/Pages/Page_0/Content.xml has more than"),
            std::string::npos)
      << info.err;
}

// Running out of memory is a failure that says so, never a success nor a
// fault of the file. The address space is capped below what inflating the
// big page asks for.
TEST_F(HostileCli, OutOfMemoryIsAFailureThatSaysSo) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers need more address space than the cap leaves";
  const std::string& folder = BigFixtures::Folder();
  if (folder.empty()) GTEST_SKIP() << "the fixtures' generator did not run";
  const std::string err = Path("err");
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // 150 << 20 is 157286400 bytes, or 150 MiB. Soft and hard limits are equal, so the program
    // cannot raise its own, and the limit survives the exec below.
    rlimit cap{150ul << 20, 150ul << 20};
    int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // 99 marks a failed preparation and 98 below a failed exec. Both differ from the expected 1,
    // so neither can be taken for the program's own failure.
    if (fd < 0 || dup2(fd, 2) < 0 || setrlimit(RLIMIT_AS, &cap) != 0) _exit(99);
    int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, 1);
    std::string file = folder + "/tree-amplification.ofd";
    execl(VARNEL_CLI, VARNEL_CLI, "info", file.c_str(), static_cast<char*>(nullptr));
    // _exit skips the destructors of static objects. A plain exit in this forked child would run
    // the one of BigFixtures and delete the folder the parent still uses.
    _exit(98);
  }
  EXPECT_EQ(Wait(pid), 1);
  EXPECT_EQ(Slurp(err), "varnel info: out of memory\n");
  unlink(err.c_str());
}

TEST_F(HostileCli, StrictFailsOnWhatWouldBeLeftOut) {
  const char* const leftOut[] = {"huge-picture.ofd", "missing-signed-value.ofd",
                                 "missing-signature-file.ofd", "outside-locations.ofd",
                                 "broken-fonts.ofd", "huge-seal-picture.ofd"};
  for (const char* name : leftOut) {
    SCOPED_TRACE(name);
    std::string out = Path("out.png");
    { std::ofstream(out) << "old"; }
    Outcome plain = Run({"page", Hostile(name), "-o", out});
    ASSERT_EQ(plain.code, 0) << plain.err;
    // Strict mode must stop at the first thing the plain run reports. outside-locations.ofd gives
    // three lines when drawn plainly, but here only the first, with " (--strict)" added.
    std::string first = plain.err.substr(0, plain.err.find('\n'));
    { std::ofstream(out) << "old"; }
    Outcome strict = Run({"page", Hostile(name), "-o", out, "--strict"});
    EXPECT_EQ(strict.code, 1);
    EXPECT_EQ(strict.err, first + " (--strict)\n");
    // The failed run must leave the earlier file as it was, neither emptied nor removed.
    EXPECT_EQ(Slurp(out), "old");
  }
  Outcome clean = Run({"page", Hostile("entities.ofd"), "-o", Path("out.png"), "--strict"});
  EXPECT_EQ(clean.code, 0) << clean.err;
}

TEST_F(HostileCli, TimeoutStopsTheRenderWithoutOutput) {
  std::string out = Path("out.png");
  { std::ofstream(out) << "old"; }
  Outcome late = Run({"page", Hostile("composite-page-fills.ofd"), "-o", out, "--timeout", "0.05"});
  EXPECT_EQ(late.code, 1);
  const std::string said = "varnel page: the page took more than 0.05 s to render (--timeout)\n";
  // Guards the subtraction below: with a shorter text the unsigned difference would wrap round and
  // substr would throw. Only the end is compared, as other messages may come before the timeout's.
  ASSERT_GE(late.err.size(), said.size()) << late.err;
  EXPECT_EQ(late.err.substr(late.err.size() - said.size()), said);
  EXPECT_EQ(Slurp(out), "old");
  Outcome inTime = Run({"page", Hostile("entities.ofd"), "-o", out, "--timeout", "60"});
  EXPECT_EQ(inTime.code, 0) << inTime.err;
  for (const char* bad : {"0", "-1", "x", "nan"}) {
    Outcome usage = Run({"page", Hostile("entities.ofd"), "-o", out, "--timeout", bad});
    // A value that is not a positive number is a usage error, status 2, and so distinct from the 1
    // of a render that ran out of time.
    EXPECT_EQ(usage.code, 2) << bad;
  }
}

// Killed at any moment, a write leaves the old file or the whole new one,
// and nothing else.
TEST_F(HostileCli, AKilledWriteLeavesNothingBehind) {
  std::string out = Path("out.png");
  std::string err = Path("err");
  const std::vector<std::string> args = {
      "page", testsupport::SourcePath("tests/fixtures/ofd/a4-page.ofd"), "-o", out, "--dpi", "150"};
  // The write comes last: the kills fall on the last part of a whole run.
  auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(Wait(Start(VARNEL_CLI, args, err)), 0) << Slurp(err);
  const double whole = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  for (int step = 0; step <= 8; ++step) {
    // Steps 0 to 8 give 0.6 to 1.0 of the measured time. For a run of 2 s the kills fall from 1.2
    // s to 2.0 s, 0.1 s apart.
    const double delay = whole * (0.6 + step * 0.05);
    SCOPED_TRACE("killed after " + std::to_string(delay) + " s");
    { std::ofstream(out) << "old"; }
    pid_t pid = Start(VARNEL_CLI, args, err);
    ASSERT_NE(pid, 0);
    std::this_thread::sleep_for(std::chrono::duration<double>(delay));
    // The child may have finished already. Until Wait reaps it, its pid cannot be given to another
    // process, so the signal cannot hit a stranger.
    kill(pid, SIGKILL);
    Wait(pid);
    // This file lies in the test folder, so it must go before the folder's contents are compared.
    unlink(err.c_str());
    EXPECT_EQ(Entries(), std::vector<std::string>{"out.png"});
    std::string content = Slurp(out);
    EXPECT_TRUE(content == "old" || content.compare(0, 4, "\x89PNG") == 0);
  }
}

TEST_F(HostileCli, TemporariesOfGoneWritersAreRemoved) {
  pid_t gone = fork();
  if (gone == 0) _exit(0);
  ASSERT_GT(gone, 0);
  // Reaping comes before the pid is used: an ended child that was not waited for still exists as a
  // process, and its number would not yet belong to a gone writer.
  Wait(gone);
  const std::string stale = ".out.png.tmp-" + std::to_string(gone) + "-abcdef";
  // Three names separate the conditions: stale has a gone writer and the same target, live has
  // this running process as its writer, and other has a gone writer but another target. Only stale
  // may disappear.
  const std::string live = ".out.png.tmp-" + std::to_string(getpid()) + "-abcdef";
  const std::string other = ".other.png.tmp-" + std::to_string(gone) + "-abcdef";
  for (const std::string& name : {stale, live, other}) std::ofstream(Path(name)) << "x";
  Outcome outcome = Run({"page", Hostile("entities.ofd"), "-o", Path("out.png")});
  EXPECT_EQ(outcome.code, 0) << outcome.err;
  std::vector<std::string> expected = {live, other, "out.png"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Entries(), expected);
}

}  // namespace
