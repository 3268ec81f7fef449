// The CLI behaves as command-line tools do: --version, "-" for standard
// input and output, the output kind from the name, write errors reported,
// JSON that is valid UTF-8.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cli_process.h"
#include "support/fixtures.h"

namespace {

using clitest::Result;


// Gives a path, not the contents; the same path also serves as the file behind standard input in
// clitest::Run.
std::string Fixture(const std::string& relative) {
  return testsupport::SourcePath("tests/fixtures/" + relative);
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

// An independent check: the whole text is well-formed UTF-8.
bool IsUtf8(const std::string& text) {
  // No step in the header: i moves by the length of each character, so a stray continuation byte
  // is met as a lead byte and refused.
  for (std::size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // Length from the high bits of the lead byte: 0xE4 >> 4 is 14, so 3 bytes. 0x80 to 0xBF and
    // 0xF8 upwards match nothing and give 0.
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > text.size()) return false;
    // Drops the length marker: for 3 bytes, 0x7F >> 3 leaves the low 4 bits.
    unsigned long code = n == 1 ? c : c & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
      unsigned char d = static_cast<unsigned char>(text[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      code = (code << 6) | (d & 0x3F);
    }
    // Smallest code each length may carry, indexed by length, so overlong forms fail: C0 80
    // decodes to 0, below 0x80. ED A0 80 decodes to 0xD800, a surrogate, and fails too.
    static const unsigned long kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kMin[n] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += n;
  }
  return true;
}

class CliConventions : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/varnel-conv-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    // Names that were never created just make unlink fail, which is ignored. rmdir needs an empty
    // folder, so files have to be named through Path to be cleaned up.
    for (const std::string& path : made_) unlink(path.c_str());
    rmdir(dir_.c_str());
  }
  // A path in the scratch folder, removed afterwards.
  std::string Path(const std::string& name) {
    made_.push_back(dir_ + "/" + name);
    return made_.back();
  }

  std::string dir_;
  std::vector<std::string> made_;
};

const char kSeal[] = "seal/seal-red.png";

TEST_F(CliConventions, VersionNamesTheProgramAndItsVersion) {
  Result version = clitest::Run({"--version"});
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out, std::string("varnel ") + VARNEL_VERSION + "\n");
  EXPECT_EQ(version.err, "");
}

TEST_F(CliConventions, DashReadsStandardInputAndWritesStandardOutput) {
  std::string seal = Fixture(kSeal);
  std::string viaFile = Path("file.png");
  ASSERT_EQ(clitest::Run({"seal", seal, "-o", viaFile, "--gray"}).code, 0);

  // The second argument of Run is a file to feed to standard input, so both runs see the same
  // bytes and must give the same PNG.
  Result piped = clitest::Run({"seal", "-", "-o", "-", "--gray"}, seal);
  EXPECT_EQ(piped.code, 0) << piped.err;
  EXPECT_EQ(piped.err, "");
  EXPECT_EQ(piped.out, Slurp(viaFile));

  Result decoded = clitest::Run({"decode", "-", "-o", "-"}, seal);
  EXPECT_EQ(decoded.code, 0) << decoded.err;
  EXPECT_EQ(decoded.out.substr(0, 8), "\x89PNG\r\n\x1a\n");

  Result info = clitest::Run({"info", "-", "--json"}, seal);
  EXPECT_EQ(info.code, 0) << info.err;
  EXPECT_NE(info.out.find("\"file\":\"-\""), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("\"kind\":\"raster\""), std::string::npos) << info.out;

  Result page = clitest::Run({"page", "-", "-o", "-"}, Fixture("ofd/a4-page.ofd"));
  EXPECT_EQ(page.code, 0) << page.err;
  EXPECT_EQ(page.out.substr(0, 4), "\x89PNG");

  // A package read from standard input is read once, and is the same
  // package as from its file.
  const std::string signed2020 = Fixture("sign/signed-2020.ofd");
  for (const char* command : {"info", "verify"}) {
    SCOPED_TRACE(command);
    Result fromFile = clitest::Run({command, signed2020, "--json"});
    Result fromInput = clitest::Run({command, "-", "--json"}, signed2020);
    // Compared with the file run, not with 0, so verify may give any verdict as long as both
    // agree.
    EXPECT_EQ(fromInput.code, fromFile.code) << fromInput.err;
    EXPECT_EQ(fromInput.err, "");
    const std::string name = "\"file\":\"" + signed2020 + "\"";
    std::string expected = fromFile.out;
    // Only the reported name may differ. If it were absent, find would give npos and replace would
    // throw, failing the test.
    expected.replace(expected.find(name), name.size(), "\"file\":\"-\"");
    EXPECT_EQ(fromInput.out, expected);
  }

  // No input given: an empty standard input is a failure (1), not a usage error (2).
  Result empty = clitest::Run({"seal", "-", "-o", "-"});
  EXPECT_EQ(empty.code, 1);
  EXPECT_EQ(empty.out, "");
  // Seal data of no known kind: one line on standard error, nothing where
  // the picture would have gone.
  Result unknown = clitest::Run({"seal", "-", "-o", "-"}, Fixture("seal/unknown.bin"));
  EXPECT_EQ(unknown.code, 1);
  EXPECT_EQ(unknown.out, "");
  EXPECT_NE(unknown.err.find("neither a raster picture nor an OFD seal package"),
            std::string::npos)
      << unknown.err;
}

TEST_F(CliConventions, OutputNamesThatAreNotPngAreUsageErrors) {
  struct Case {
    const char* name;
    bool accepted;
  };
  // Only the final extension counts, in any letter case: "png" has no dot, and in ".png.d/x" the
  // match is in the folder's name.
  const Case cases[] = {{"x.png", true},  {"X.PNG", true},       {"x.Png", true},
                        {"x.jpg", false}, {"x", false},          {"x.png.bak", false},
                        {"png", false},   {".png.d/x", false},   {"x.tif", false}};
  for (const Case& c : cases) {
    std::string out = Path(c.name);
    for (const char* command : {"seal", "decode"}) {
      Result result = clitest::Run({command, Fixture(kSeal), "-o", out});
      if (c.accepted) {
        EXPECT_EQ(result.code, 0) << command << " " << c.name << ": " << result.err;
        EXPECT_TRUE(Exists(out)) << command << " " << c.name;
      } else {
        EXPECT_EQ(result.code, 2) << command << " " << c.name;
        EXPECT_NE(result.err.find("PNG"), std::string::npos) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_FALSE(Exists(out)) << command << " " << c.name;
      }
    }
    unlink(out.c_str());
  }
  Result page = clitest::Run({"page", Fixture("ofd/a4-page.ofd"), "-o", Path("page.jpg")});
  EXPECT_EQ(page.code, 2);
}

TEST_F(CliConventions, AFullStandardOutputIsAFailure) {
  const std::vector<std::vector<std::string>> commands = {
      {"--help"},
      {"--version"},
      {"info", "--help"},
      {"info", Fixture(kSeal)},
      {"info", Fixture(kSeal), "--json"},
      {"info", Fixture("ofd/a4-page.ofd")},
      {"seal", Fixture(kSeal), "-o", "-"},
      {"decode", Fixture(kSeal), "-o", "-"},
  };
  for (const std::vector<std::string>& args : commands) {
    // Writes to /dev/full fail with no space left. Short output may sit in a buffer until the end,
    // so even --version has to report an error found at the final flush.
    Result result = clitest::Run(args, "", VARNEL_CLI, "/dev/full");
    std::string line = args[0] + (args.size() > 1 ? " " + args[1] : "");
    EXPECT_EQ(result.code, 1) << line;
    EXPECT_NE(result.err.find("cannot write standard output"), std::string::npos)
        << line << ": " << result.err;
  }
}

TEST_F(CliConventions, InfoJsonIsValidUtf8WhateverTheFileName) {
  std::string seal = Slurp(Fixture(kSeal));
  std::string name = Path("bad\xff" "name \"quoted\" \\.png");
  {
    // The inner block closes the file, so its bytes are written out before the CLI opens it.
    std::ofstream out(name, std::ios::binary);
    out << seal;
  }
  Result info = clitest::Run({"info", name, "--json"});
  ASSERT_EQ(info.code, 0) << info.err;
  EXPECT_TRUE(IsUtf8(info.out)) << info.out;
  // The byte FF cannot occur in UTF-8 and comes out as U+FFFD (EF BF BD); each quote and backslash
  // gains a backslash.
  std::string expected = "\"file\":\"" + dir_ + "/bad\xEF\xBF\xBDname \\\"quoted\\\" \\\\.png\"";
  EXPECT_NE(info.out.find(expected), std::string::npos) << info.out;
}

}  // namespace
