// Changed copies of signed documents never come out valid: one byte of one
// part flipped, at positions spread over every part, for each format.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "loaded_document.h"
#include "support/fixtures.h"
#include "zip_entries.h"

namespace {

// Gives the package's bytes rather than its path, so that every change is made to a copy in memory
// and the fixture on disk stays as it is.
std::vector<unsigned char> Fixture(const std::string& name) {
  return testsupport::ReadFile(testsupport::SourcePath("tests/fixtures/sign/" + name));
}

// The sizes are compared first because the subtraction is unsigned: for a text shorter than the
// tail it would wrap round to a huge position and compare would throw.
bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The control for the tests below: reading and rewriting a package must not disturb its
// signatures, or a state other than valid after a change would prove nothing about that change.
TEST(Tamper, RepackagingUnchangedKeepsEverySignatureValid) {
  for (const char* file : {"signed-2020.ofd", "signed-2014.ofd", "signed-pkcs7.ofd"}) {
    ZipEntries entries;
    ASSERT_TRUE(ReadZipEntries(Fixture(file), entries)) << file;
    std::vector<OFD_SignatureReport> reports = VerifyBytes(WriteStoredZip(entries));
    ASSERT_EQ(reports.size(), 1u) << file;
    EXPECT_EQ(reports[0].state, OFD_SignatureState::kValid) << file << ": " << reports[0].reason;
  }
}

TEST(Tamper, OneFlippedByteAnywhereIsNeverValid) {
  const char* files[] = {"signed-2020.ofd", "signed-2014.ofd", "signed-2020-raw-rs.ofd",
                         "signed-2014-negative-rs.ofd", "signed-pkcs7.ofd",
                         "signed-pkcs7-noattrs.ofd"};
  for (const char* file : files) {
    ZipEntries original;
    ASSERT_TRUE(ReadZipEntries(Fixture(file), original)) << file;
    for (std::size_t e = 0; e < original.size(); ++e) {
      const std::string& name = original[e].first;
      // Signatures.xml only lists the signatures; dropping one from it is
      // not a change of anything signed.
      if (EndsWith(name, "Signatures.xml")) continue;
      // A PKCS#7 signedData's outer fields (version, digest algorithm list)
      // are signed by nobody; its signed value is swept on the SES files.
      if (EndsWith(name, "SignedValue.dat") && std::string(file).find("pkcs7") != std::string::npos) {
        continue;
      }
      const std::size_t size = original[e].second.size();
      // Gives at most 23 positions per part, and a step of at least 1. A part of 1000 bytes has
      // step 44 and is tried at 0, 44 and so on up to 968; one of 10 bytes is tried at every byte,
      // and an empty one not at all.
      const std::size_t step = size / 23 + 1;
      for (std::size_t at = 0; at < size; at += step) {
        // A fresh copy for each position, so that exactly one byte differs from the signed
        // package; flipping in place would pile up the changes.
        ZipEntries changed = original;
        // XOR with a mask that is not zero always changes the byte. This one flips a single bit,
        // which for an ASCII letter swaps its case, so XML text often stays well formed and the
        // change has to be caught by the verification instead of the parser.
        changed[e].second[at] ^= 0x20;
        bool loaded = false;
        std::vector<OFD_SignatureReport> reports = VerifyBytes(WriteStoredZip(changed), &loaded);
        if (!loaded) continue;  // OFD.xml or Document.xml no longer loads: nothing shown as valid
        // A document that loads but gives no reports passes too; only a report of kValid breaks
        // the rule.
        for (const OFD_SignatureReport& r : reports) {
          EXPECT_NE(r.state, OFD_SignatureState::kValid)
              << file << ": " << name << " byte " << at << " flipped";
        }
      }
    }
  }
}

TEST(Tamper, RemovedPartsGiveTheirStates) {
  // removed is the exact entry name in the package, without a leading slash, while the part names
  // in reasonStart have one. reasonStart is only the beginning of the expected reason.
  struct Case {
    const char* file;
    const char* removed;
    OFD_SignatureState state;
    const char* reasonStart;
  };
  // What is lost decides the state: without Signature.xml or SignedValue.dat the signature cannot
  // be checked at all, while a missing part that it covers counts as a change of the document.
  const Case cases[] = {
      {"signed-2020.ofd", "Doc_0/Signs/Sign_0/Signature.xml", OFD_SignatureState::kUnverifiable,
       "signed value missing"},
      {"signed-2020.ofd", "Doc_0/Signs/Sign_0/SignedValue.dat", OFD_SignatureState::kUnverifiable,
       "signed value missing"},
      {"signed-2020.ofd", "Doc_0/Signs/Sign_0/Seal.esl", OFD_SignatureState::kModified,
       "changed after signing: /Doc_0/Signs/Sign_0/Seal.esl"},
      {"signed-2014.ofd", "Doc_0/Pages/Page_0/Content.xml", OFD_SignatureState::kModified,
       "changed after signing"},
      {"signed-pkcs7.ofd", "Doc_0/PublicRes.xml", OFD_SignatureState::kModified,
       "changed after signing: /Doc_0/PublicRes.xml"},
      // Without the signed value there is no key for references over Z.
      {"signed-2014.ofd", "Doc_0/Signs/Sign_0/SignedValue.dat", OFD_SignatureState::kUnverifiable,
       "signed value missing"},
  };
  for (const Case& c : cases) {
    ZipEntries entries;
    ASSERT_TRUE(ReadZipEntries(Fixture(c.file), entries));
    const std::size_t before = entries.size();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
      if (it->first == c.removed) {
        // Erasing invalidates the iterator, so the loop has to be left before its increment runs.
        entries.erase(it);
        break;
      }
    }
    // Catches a name in the table that matches no entry; the package would otherwise be verified
    // unchanged.
    ASSERT_EQ(entries.size(), before - 1) << c.removed;
    std::vector<OFD_SignatureReport> reports = VerifyBytes(WriteStoredZip(entries));
    ASSERT_EQ(reports.size(), 1u) << c.file << " without " << c.removed;
    EXPECT_EQ(reports[0].state, c.state) << c.file << " without " << c.removed;
    EXPECT_EQ(reports[0].reason.rfind(c.reasonStart, 0), 0u) << reports[0].reason;
    // A signature that could not be checked must not claim, anywhere in its reason, that parts
    // were changed.
    if (c.state == OFD_SignatureState::kUnverifiable) {
      EXPECT_EQ(reports[0].reason.find("changed after signing"), std::string::npos)
          << reports[0].reason;
    }
  }
}

TEST(Tamper, SeveralThreadsVerifyOneDocument) {
  LoadedDocument doc(Fixture("signed-two.ofd"));
  ASSERT_NE(doc.document(), nullptr);
  // All six slots exist before the first thread starts, and each thread writes to its own one. The
  // outer vector never grows while they run, so the references stay good and no lock is needed
  // around the results.
  std::vector<std::vector<OFD_SignatureReport>> results(6);
  std::vector<std::thread> threads;
  for (auto& result : results) {
    // result names an element of results, not a loop copy, so the captured reference outlives the
    // iteration. The document is shared by all the threads on purpose.
    threads.emplace_back([&doc, &result] {
      for (int i = 0; i < 5; ++i) {
        // Emptied before each round, so that the size checked below is that of the last round
        // alone.
        result.clear();
        OFD_VerifySignatures(doc.document(), result);
      }
    });
  }
  // Joining comes before any fatal check: leaving the test with a thread still joinable would end
  // the process, and the results may only be read once their writers are done.
  for (std::thread& t : threads) t.join();
  for (const auto& result : results) {
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(result[0].state, OFD_SignatureState::kValid);
    EXPECT_EQ(result[1].state, OFD_SignatureState::kValid);
  }
}

}  // namespace
