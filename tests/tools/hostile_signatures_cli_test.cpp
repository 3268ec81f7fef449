// The CLI on signed packages made hostile (make_hostile_seals.py): broken,
// repeated and unlinked signature lists, repeated and NUL-bearing ZIP names,
// a picture that is also a package. None may read as a sound signature.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "cli_process.h"
#include "support/fixtures.h"

namespace {

std::string Hostile(const std::string& name) {
  return testsupport::SourcePath("tests/fixtures/hostile/" + name);
}

std::size_t LongestLine(const std::string& text) {
  std::istringstream lines(text);
  std::size_t longest = 0;
  for (std::string line; std::getline(lines, line);) longest = std::max(longest, line.size());
  return longest;
}

TEST(HostileSignaturesCli, BrokenOrRepeatedListsAreNeverASuccess) {
  struct Case {
    const char* file;
    int code;
    const char* said;  // on standard output or error
  } cases[] = {
      {"sig-list-missing.ofd", 3, "the signature list Doc_0/Signs/Signatures.xml is missing"},
      {"sig-list-cut.ofd", 3, "the signature list cannot be read: Doc_0/Signs/Signatures.xml is "
                              "not well-formed XML"},
      {"sig-list-malformed.ofd", 3, "the signature list cannot be read"},
      {"sig-nul-baseloc.ofd", 3, "a character reference to NUL"},
      {"sig-list-same-id.ofd", 3, "its ID 1 is that of an earlier signature"},
      {"sig-list-same-file.ofd", 3, "it names the Signature.xml of signature 1 again"},
      {"sig-list-same-file-case.ofd", 3, "it names the Signature.xml of signature 1 again"},
      {"sig-list-long-id.ofd", 3, "is that of an earlier signature"},
      {"sig-long-oid.ofd", 3, "unsupported algorithm: reference check method"},
      {"zip-duplicate-content.ofd", 1, "the package holds Doc_0/Pages/Page_0/Content.xml twice"},
      {"zip-duplicate-ofd-xml.ofd", 1, "the package holds OFD.xml twice"},
      {"zip-nul-name.ofd", 1, "an entry name holds a NUL byte"},
      {"jpeg-polyglot.jpg", 1, "is not an OFD package"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    for (const char* format : {"", "--json"}) {
      std::vector<std::string> args = {"verify", Hostile(c.file)};
      if (*format) args.push_back(format);
      clitest::Result result = clitest::Run(args);
      EXPECT_EQ(result.code, c.code) << result.out << result.err;
      const std::string all = result.out + result.err;
      EXPECT_NE(all.find(c.said), std::string::npos) << all;
      // Whatever a file names, a message quotes a bounded part of it.
      if (!*format) {
        EXPECT_LT(LongestLine(all), 400u);
      }
    }
  }
}

// Signature files that the list does not name are how a signature is
// stripped: said on standard error, whatever the states.
TEST(HostileSignaturesCli, UnlistedSignatureFilesAreWarnings) {
  struct Case {
    const char* file;
    int code;
    std::vector<std::string> lines;
  } cases[] = {
      {"sig-list-unlisted-folder.ofd", 0,
       {"varnel verify: signature files not listed: /Doc_0/Signs/Sign_1/Signature.xml"}},
      {"sig-list-unlinked.ofd", 0,
       {"varnel verify: signature files not listed: /Doc_0/Signs/Sign_0/Signature.xml",
        "varnel verify: signature files not listed: /Doc_0/Signs/Signatures.xml"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    clitest::Result text = clitest::Run({"verify", Hostile(c.file)});
    EXPECT_EQ(text.code, c.code);
    std::string expected;
    for (const std::string& line : c.lines) expected += line + "\n";
    EXPECT_EQ(text.err, expected);
    clitest::Result json = clitest::Run({"verify", Hostile(c.file), "--json"});
    EXPECT_NE(json.out.find("\"warnings\":[\"signature files not listed: "), std::string::npos)
        << json.out;
  }
  clitest::Result sound = clitest::Run({"verify", testsupport::SourcePath(
                                                      "tests/fixtures/sign/signed-2020.ofd")});
  EXPECT_EQ(sound.err, "");
  EXPECT_NE(sound.out.find("  algorithms: signature 1.2.156.10197.1.501, digest "
                           "1.2.156.10197.1.401, seal maker 1.2.156.10197.1.501\n"),
            std::string::npos)
      << sound.out;
}

// A package whose names repeat is refused by every command, so that no
// command draws content other readers do not show.
TEST(HostileSignaturesCli, RepeatedNamesAreRefusedEverywhere) {
  for (const char* file : {"zip-duplicate-content.ofd", "zip-duplicate-ofd-xml.ofd"}) {
    SCOPED_TRACE(file);
    for (const char* command : {"info", "page"}) {
      std::vector<std::string> args = {command, Hostile(file)};
      if (std::string(command) == "page") args.insert(args.end(), {"-o", "-"});
      clitest::Result result = clitest::Run(args);
      EXPECT_EQ(result.code, 1) << result.err;
      EXPECT_NE(result.err.find("twice"), std::string::npos) << result.err;
    }
  }
  // A picture with a package behind it is one thing: the picture.
  clitest::Result info = clitest::Run({"info", Hostile("jpeg-polyglot.jpg")});
  EXPECT_EQ(info.code, 0);
  EXPECT_NE(info.out.find("JPEG picture"), std::string::npos) << info.out;
  clitest::Result page = clitest::Run({"page", Hostile("jpeg-polyglot.jpg"), "-o", "-"});
  EXPECT_EQ(page.code, 1) << page.err;
}

}  // namespace

namespace {

// The big cases of make_hostile_seals.py, written once per run into a
// temporary folder: seal pictures of 8000 x 8000 pixels, half a gigabyte of
// zeros after one pixel's row, ten thousand signature entries, fifteen pages
// heavy with XML.
class BigSealFixtures {
 public:
  static const std::string& Folder() {
    static BigSealFixtures fixtures;
    return fixtures.folder_;
  }

 private:
  BigSealFixtures() {
    char pattern[] = "/tmp/varnel-seals-XXXXXX";
    if (!mkdtemp(pattern)) return;
    clitest::Result made = clitest::Run({Hostile("make_hostile_seals.py"), "--big", pattern}, "",
                                        "/usr/bin/python3");
    if (made.code == 0) folder_ = pattern;
  }
  ~BigSealFixtures() {
    if (!folder_.empty()) clitest::Run({"-rf", folder_}, "", "/bin/rm");
  }
  std::string folder_;
};

TEST(HostileSignaturesCli, LargeSealsAndListsAreBoundedAndSaid) {
  const std::string& folder = BigSealFixtures::Folder();
  if (folder.empty()) GTEST_SKIP() << "the fixtures' generator did not run";
  const std::string out = folder + "/out.png";
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* said;  // on standard error
    int lines;
  } cases[] = {
      {{"page", folder + "/seal-8000.ofd", "-o", out}, 0,
       "varnel page: page 1, seal 1: its signed value /Doc_0/Signs/Sign_0/SignedValue.dat gives "
       "a seal picture of 8000 x 8000 pixels, more than the 4194304 pixels of a seal picture\n",
       1},
      {{"page", folder + "/seal-8000.ofd", "-o", out, "--strict"}, 1,
       "more than the 4194304 pixels of a seal picture (--strict)\n", 1},
      {{"page", folder + "/seal-8000-x16.ofd", "-o", out}, 0, "page 1, seal 16: ", 16},
      {{"page", folder + "/seal-2048-x16.ofd", "-o", out}, 0, "", 0},
      {{"page", folder + "/seal-2048-pages.ofd", "--pages", "all", "-o", folder + "/seals"}, 0,
       "", 0},
      {{"page", folder + "/seal-png-zeros.ofd", "-o", out}, 0, "", 0},
      {{"decode", folder + "/png-zeros.png", "-o", out}, 0, "", 0},
      {{"decode", folder + "/png-8000.png", "-o", out}, 1,
       "is 8000 x 8000 pixels, more than the 4194304 pixels of a seal picture\n", 1},
      {{"info", folder + "/sig-list-100000.ofd"}, 0,
       "signatures left out: the signature list has more than 1000 entries", 2},
      {{"verify", folder + "/sig-list-10000.ofd"}, 3, "", 0},
      {{"page", folder + "/pages-heavy-xml.ofd", "--pages", "all", "--jobs", "15", "-o",
        folder + "/pages"},
       0, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    clitest::Result result = clitest::Run(c.args);
    EXPECT_EQ(result.code, c.code) << result.err;
    EXPECT_NE(result.err.find(c.said), std::string::npos) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), c.lines) << result.err;
  }
  // Every entry past the first says it repeats; the list stops at its limit.
  clitest::Result list = clitest::Run({"verify", folder + "/sig-list-10000.ofd"});
  EXPECT_NE(list.out.find("signature list: unverifiable\n  reason: the signature list has more "
                          "than 1000 entries"),
            std::string::npos);
}

}  // namespace
