// verify, page --verify and convert --verify with trust anchors: exit
// statuses, VARNEL_TRUST, trust files that cannot be used, the JSON fields
// and the seals crossed out.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cli_process.h"
#include "support/fixtures.h"

namespace {

using clitest::Result;


// Runs the command-line program as a child process on signed sample documents and compares exit
// statuses, printed text and drawn files with what is expected. Short fixture names become full
// paths, and clitest::Run returns the status with both output streams. Trust anchors reach the
// program as options or through the environment, where env(1) sets the variable for that one
// child. Tests that draw use a fixture class with its own temporary folder, which deletes just the
// files named through Path(), so output names have to come from there.
std::string Trust(const std::string& name) {
  return testsupport::SourcePath("tests/fixtures/trust/" + name);
}

std::string Sign(const std::string& name) {
  return testsupport::SourcePath("tests/fixtures/sign/" + name);
}

// Binary mode keeps the bytes exact for the picture comparisons. A file that cannot be opened
// reads as an empty string, so the exit status has to be checked as well as the contents.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The command with VARNEL_TRUST set, through env(1).
Result RunWithTrustVariable(const std::string& value, std::vector<std::string> args) {
  // env(1) takes leading NAME=value words as assignments and runs the first word without "=", so
  // the assignment must stand before the program: VARNEL_TRUST=..., VARNEL_CLI, verify, document.
  // args is a copy, so the caller's list keeps its own words.
  args.insert(args.begin(), {"VARNEL_TRUST=" + value, VARNEL_CLI});
  return clitest::Run(args, "", "/usr/bin/env");
}

TEST(CliTrust, ExitStatusSaysValidTrustedOrNot) {
  const std::string root = Trust("root.pem"), inter = Trust("inter.pem");
  struct Row {
    std::vector<std::string> args;
    // 0 is valid, and trusted if anchors were given; 4 is valid but not trusted; 3 is not valid; 1
    // is a trust file that cannot be used; 2 is an option without its value.
    int code;
  };
  // Rows are best read in pairs. trust-revoked.ofd gives 0 with root and intermediate, and 4 once
  // inter.crl.pem is added, so revocation shows only when a list is given. inter.der alone gives
  // 0: an intermediate can serve as the anchor.
  const Row rows[] = {
      // No anchors: integrity alone decides, as before.
      {{"verify", Trust("trust-2020.ofd")}, 0},
      {{"verify", Trust("trust-2020.ofd"), "--trust", root, "--intermediates", inter}, 0},
      {{"verify", Trust("trust-2020.ofd"), "--trust", Trust("inter.der")}, 0},
      // A folder of anchors, and anchors that lead nowhere.
      {{"verify", Trust("trust-2020.ofd"), "--trust", testsupport::SourcePath("tests/fixtures/trust")}, 0},
      {{"verify", Trust("trust-2020.ofd"), "--trust", Trust("other.pem"), "--intermediates", inter}, 4},
      {{"verify", Trust("trust-revoked.ofd"), "--trust", root, "--intermediates", inter}, 0},
      {{"verify", Trust("trust-revoked.ofd"), "--trust", root, "--intermediates", inter, "--crl",
        Trust("inter.crl.pem")},
       4},
      {{"verify", Trust("trust-expired.ofd"), "--trust", root, "--intermediates", inter, "--json"}, 4},
      // Each of the three options may be given more than once.
      {{"verify", Trust("trust-revoked.ofd"), "--trust", Trust("other.pem"), "--trust", root,
        "--intermediates", Trust("signer.pem"), "--intermediates", inter, "--crl", Trust("inter.crl.pem"),
        "--crl", Trust("inter.crl.pem")},
       4},
      {{"verify", Trust("trust-2020.ofd"), "--trust", Trust("other.pem"), "--trust", root,
        "--intermediates", Trust("signer.pem"), "--intermediates", inter},
       0},
      // Not valid outranks not trusted.
      {{"verify", Trust("trust-2020-edited-name.ofd"), "--trust", root, "--intermediates", inter}, 3},
      {{"verify", Sign("tampered-page.ofd"), "--trust", root}, 3},
      // A self-signed certificate with an edited name, and no anchors: still valid integrity.
      {{"verify", Trust("trust-pkcs7-edited-self-signed.ofd")}, 0},
      // Trust files that cannot be used.
      {{"verify", Trust("trust-2020.ofd"), "--trust", "/nonexistent/root.pem"}, 1},
      {{"verify", Trust("trust-2020.ofd"), "--trust", Trust("README.md")}, 1},
      {{"verify", Trust("trust-2020.ofd"), "--crl", root}, 1},
      {{"verify", Trust("trust-2020.ofd"), "--trust"}, 2},
  };
  for (const Row& row : rows) {
    Result r = clitest::Run(row.args);
    std::string line;
    for (const std::string& word : row.args) line += word + " ";
    EXPECT_EQ(r.code, row.code) << line << "\n" << r.out << r.err;
    if (row.code == 1) {
      // rfind with position 0 can match only at the very start, so the result is 0 exactly when
      // the message begins with the prefix.
      EXPECT_EQ(r.err.rfind("varnel verify: ", 0), 0u) << r.err;
    }
  }
}

TEST(CliTrust, VarnelTrustIsTheDefaultList) {
  const std::string doc = Trust("trust-2020.ofd");
  // The doubled colon leaves an empty entry between the two paths; status 0 means it is passed
  // over and not treated as a file that cannot be used.
  const std::string both = Trust("root.pem") + "::" + Trust("inter.pem");
  EXPECT_EQ(RunWithTrustVariable(both, {"verify", doc}).code, 0);
  EXPECT_EQ(RunWithTrustVariable(Trust("other.pem"), {"verify", doc}).code, 4);
  // --trust replaces the list.
  EXPECT_EQ(RunWithTrustVariable(Trust("other.pem"), {"verify", doc, "--trust", Trust("inter.pem")})
                .code,
            0);
  EXPECT_EQ(RunWithTrustVariable("", {"verify", doc}).code, 0);
  // A path in the variable that cannot be used must fail with 1 and be named, not fall back to
  // checking integrity alone.
  Result missing = RunWithTrustVariable("/nonexistent", {"verify", doc});
  EXPECT_EQ(missing.code, 1);
  EXPECT_NE(missing.err.find("/nonexistent"), std::string::npos) << missing.err;
}

TEST(CliTrust, ReportsTrustBesideIntegrity) {
  Result json = clitest::Run({"verify", Trust("trust-timestamp-later.ofd"), "--trust", Trust("root.pem"),
                     "--intermediates", Trust("inter.pem"), "--json"});
  EXPECT_EQ(json.code, 0) << json.err;
  // Each field is looked for as an exact piece of the output, so key order and the absence of
  // spaces are checked too: "trustReason" has to follow "trust" directly. The chain runs from the
  // signer to the root.
  for (const std::string& field :
       {std::string("\"state\":\"valid\""), std::string("\"trust\":\"trusted\",\"trustReason\":null"),
        std::string("\"chain\":[\"CN=varnel later signer,O=varnel trust,C=CN\",\"CN=varnel trust "
                    "intermediate,O=varnel trust,C=CN\",\"CN=varnel trust root,O=varnel trust,C=CN\"]"),
        std::string("\"signingTime\":\"2026-07-01T12:00:00Z\",\"signingTimeSource\":\"timestamp\""),
        std::string("\"timestamp\":{\"time\":\"2026-07-01T12:00:00Z\",\"tsa\":\"CN=varnel TSA,O=varnel "
                    "trust,C=CN\",\"check\":\"valid\",\"reason\":null}"),
        std::string("\"note\":\"certificates checked against the given trust anchors\"")}) {
    EXPECT_NE(json.out.find(field), std::string::npos) << field << "\n" << json.out;
  }
  Result text = clitest::Run({"verify", Trust("trust-expired.ofd"), "--trust", Trust("root.pem"),
                     "--intermediates", Trust("inter.pem")});
  // Status 4 goes with a signature line that still says valid: the lost trust is reported on a
  // line of its own and does not change the integrity result.
  EXPECT_EQ(text.code, 4);
  EXPECT_NE(text.out.find("signature 1 (Seal, SES-2020): valid"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("  trust: untrusted: expired at signing time: the signer's certificate"),
            std::string::npos)
      << text.out;
  EXPECT_NE(text.out.find("certificates not valid now"), std::string::npos) << text.out;
  Result none = clitest::Run({"verify", Trust("trust-2020.ofd")});
  EXPECT_NE(none.out.find("  trust: unknown: no trust anchors given"), std::string::npos) << none.out;
  EXPECT_NE(none.out.find("not checked against any trust anchor"), std::string::npos) << none.out;
}

class CliTrustFiles : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/varnel-trust-XXXXXX";
    // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array. If
    // it fails, the assertion keeps the test body from running and dir_ stays empty.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    // Path() records what it names, so the list is walked without it.
    for (const std::string& name : made_) unlink((dir_ + "/" + name).c_str());
    rmdir(dir_.c_str());
  }
  std::string Path(const std::string& name) {
    // A name may be recorded twice, as trusted.svg is; the second unlink then finds nothing to
    // remove. A file not recorded here would make the rmdir in TearDown fail.
    made_.push_back(name);
    return dir_ + "/" + name;
  }

 private:
  std::string dir_;
  std::vector<std::string> made_;
};

// With anchors, --verify crosses out the seals that are valid but not
// trusted; without, only those not valid, as before.
TEST_F(CliTrustFiles, PageVerifyCrossesOutSealsThatAreNotTrusted) {
  const std::string doc = Trust("trust-2020.ofd");
  const std::vector<std::string> page = {"page", doc, "--dpi", "40", "-o"};
  auto draw = [&](const std::string& out, std::vector<std::string> extra) {
    std::vector<std::string> args = page;
    args.push_back(out);
    args.insert(args.end(), extra.begin(), extra.end());
    Result r = clitest::Run(args);
    EXPECT_EQ(r.code, 0) << r.err;
    return Slurp(out);
  };
  const std::string plain = draw(Path("plain.png"), {});
  const std::string crossed = draw(Path("crossed.png"), {"--cross-out"});
  // The two reference pictures must differ before anything else is compared. If they were equal,
  // the checks below could not tell a crossed-out seal from a plain one.
  ASSERT_NE(plain, crossed);
  EXPECT_EQ(draw(Path("verified.png"), {"--verify"}), plain);
  EXPECT_EQ(draw(Path("trusted.png"), {"--verify", "--trust", Trust("root.pem"), "--intermediates",
                                        Trust("inter.pem")}),
            plain);
  EXPECT_EQ(draw(Path("stranger.png"), {"--verify", "--trust", Trust("other.pem")}), crossed);
  // Anchors alone cross nothing out: --verify asks for it.
  EXPECT_EQ(draw(Path("anchors.png"), {"--trust", Trust("other.pem")}), plain);

  Result convertTrusted = clitest::Run({"convert", doc, "-o", Path("trusted.svg"), "--verify", "--trust",
                               Trust("inter.pem")});
  Result convertStranger = clitest::Run({"convert", doc, "-o", Path("stranger.svg"), "--verify", "--trust",
                                Trust("other.pem")});
  Result convertPlain = clitest::Run({"convert", doc, "-o", Path("plain.svg")});
  ASSERT_EQ(convertTrusted.code, 0) << convertTrusted.err;
  ASSERT_EQ(convertStranger.code, 0) << convertStranger.err;
  EXPECT_EQ(Slurp(Path("trusted.svg")), Slurp(Path("plain.svg")));
  // No crossed-out SVG is made as a reference, so the untrusted case is only required to differ
  // from the plain drawing, while the trusted one must equal it byte for byte.
  EXPECT_NE(Slurp(Path("stranger.svg")), Slurp(Path("plain.svg")));
}

}  // namespace
