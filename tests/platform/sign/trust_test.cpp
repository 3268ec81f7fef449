// Who signed: every trust fixture against chosen anchors, intermediates and
// revocation lists, with the integrity state left as it was.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <string>
#include <set>
#include <thread>
#include <vector>

#include "loaded_document.h"
#include "platform/ofd_truststore.h"
#include "support/fixtures.h"
#include "zip_entries.h"

namespace {

using Trust = OFD_TrustState;
using State = OFD_SignatureState;
using Check = OFD_Check;

std::string Fixture(const std::string& name) {
  return testsupport::SourcePath("tests/fixtures/trust/" + name);
}

// File names under tests/fixtures/trust, grouped by the role the store gives them. The order
// matters to the brace lists below: {{"root.pem"}, {"inter.pem"}, {}} is one anchor, one
// intermediate and no revocation list.
struct Inputs {
  std::vector<const char*> anchors, intermediates, crls;
};

// As a user gives them: the root, with the intermediate beside it.
const Inputs kNone{};
const Inputs kRoot{{"root.pem"}, {"inter.pem"}, {}};
// Differs from kRoot by the revocation list alone, so a file that is trusted with kRoot and
// "revoked" with this one shows that the list made the difference.
const Inputs kRootCrl{{"root.pem"}, {"inter.pem"}, {"inter.crl.pem"}};

// Returns void because the ASSERT macros leave a function with a plain return. A failed one ends
// Fill but not its caller, which goes on with a half-filled store; the test is marked failed all
// the same.
void Fill(OFD_TrustStore& store, const Inputs& inputs) {
  std::string error;
  for (const char* name : inputs.anchors) {
    std::vector<unsigned char> bytes = testsupport::ReadFile(Fixture(name));
    ASSERT_TRUE(store.AddAnchors(bytes.data(), bytes.size(), error)) << name << ": " << error;
  }
  for (const char* name : inputs.intermediates) {
    std::vector<unsigned char> bytes = testsupport::ReadFile(Fixture(name));
    ASSERT_TRUE(store.AddIntermediates(bytes.data(), bytes.size(), error)) << name << ": " << error;
  }
  for (const char* name : inputs.crls) {
    std::vector<unsigned char> bytes = testsupport::ReadFile(Fixture(name));
    ASSERT_TRUE(store.AddCrls(bytes.data(), bytes.size(), error)) << name << ": " << error;
  }
}

// Verifies a package held in memory against `store`, which may be null for no store at all. A
// package that does not load hands a null document to the verifier, so callers look at the number
// of reports before they index them.
std::vector<OFD_SignatureReport> VerifyWith(const std::vector<unsigned char>& package,
                                            const OFD_TrustStore* store) {
  LoadedDocument doc(package);
  std::vector<OFD_SignatureReport> reports;
  OFD_VerifySignatures(doc.document(), reports, store);
  return reports;
}

// Builds a new store on each call, so no anchor carries over from one row to the next. The count
// is checked with EXPECT because ASSERT does not compile in a function that returns a value; with
// no report a blank one is returned, which spares callers an index into an empty vector.
OFD_SignatureReport VerifyOne(const std::string& file, const Inputs& inputs) {
  OFD_TrustStore store;
  Fill(store, inputs);
  std::vector<OFD_SignatureReport> reports = VerifyWith(testsupport::ReadFile(Fixture(file)), &store);
  EXPECT_EQ(reports.size(), 1u) << file;
  return reports.empty() ? OFD_SignatureReport() : reports[0];
}

// One row: a file, what the store holds, and the report expected. Integrity (`state`) and trust
// are separate expectations, since a signature can be intact while its signer is unknown or
// untrusted.
struct Case {
  const char* file;
  Inputs inputs;
  State state;
  Trust trust;
  const char* problem;  // the first of the reason's problems; "" when trusted
  const char* timeSource;
};

// The two values expected in signingTimeSource, compared whole. Rows whose timestamp does not
// check expect kClaim: the time then falls back to the one in the signed value.
const char kClaim[] = "signed value";
const char kToken[] = "timestamp";

// The same file comes back with different inputs, so that a changed result can only come from the
// store: trust-2020.ofd is trusted with the root and the intermediate, but gives "unknown issuer"
// with the root alone. The state is kValid in every row but that of trust-2020-edited-name.ofd,
// where the changed name also breaks integrity.
const Case kCases[] = {
    {"trust-2020.ofd", kNone, State::kValid, Trust::kUnknown, "no trust anchors given", kClaim},
    {"trust-2020.ofd", kRoot, State::kValid, Trust::kTrusted, "", kClaim},
    // Any certificate may be an anchor: an intermediate, or the signer's and maker's own.
    {"trust-2020.ofd", {{"inter.pem"}, {}, {}}, State::kValid, Trust::kTrusted, "", kClaim},
    {"trust-2020.ofd", {{"signer.der", "maker.der"}, {}, {}}, State::kValid, Trust::kTrusted, "",
     kClaim},
    // The seal maker's chain counts as much as the signer's.
    {"trust-2020.ofd", {{"signer.der"}, {}, {}}, State::kValid, Trust::kUntrusted,
     "unknown issuer", kClaim},
    {"trust-2020.ofd", {{"root.pem"}, {}, {}}, State::kValid, Trust::kUntrusted, "unknown issuer",
     kClaim},
    {"trust-2020.ofd", {{"other.pem"}, {"inter.pem"}, {}}, State::kValid, Trust::kUntrusted,
     "unknown issuer", kClaim},
    {"trust-2014.ofd", kRoot, State::kValid, Trust::kTrusted, "", kClaim},
    // PKCS#7 brings its own intermediate.
    {"trust-pkcs7.ofd", {{"root.der"}, {}, {}}, State::kValid, Trust::kTrusted, "", kClaim},
    {"trust-pkcs7-no-chain.ofd", {{"root.der"}, {}, {}}, State::kValid, Trust::kUntrusted,
     "unknown issuer", kClaim},
    {"trust-pkcs7-no-chain.ofd", kRoot, State::kValid, Trust::kTrusted, "", kClaim},
    // The signer is found by issuer and serial, not by place.
    {"trust-pkcs7-chain-first.ofd", {{"root.der"}, {}, {}}, State::kValid, Trust::kTrusted, "",
     kClaim},
    {"trust-revoked.ofd", kRoot, State::kValid, Trust::kTrusted, "", kClaim},
    {"trust-revoked.ofd", kRootCrl, State::kValid, Trust::kUntrusted, "revoked", kClaim},
    {"trust-2020.ofd", kRootCrl, State::kValid, Trust::kTrusted, "", kClaim},
    {"trust-expired.ofd", kRoot, State::kValid, Trust::kUntrusted, "expired at signing time",
     kClaim},
    {"trust-not-yet-valid.ofd", kRoot, State::kValid, Trust::kUntrusted,
     "not yet valid at signing time", kClaim},
    {"trust-no-signing-usage.ofd", kRoot, State::kValid, Trust::kUntrusted, "wrong key usage",
     kClaim},
    {"trust-seal-expired.ofd", kRoot, State::kValid, Trust::kUntrusted, "seal expired", kClaim},
    {"trust-self-signed.ofd", kNone, State::kValid, Trust::kUnknown, "no trust anchors given",
     kClaim},
    {"trust-self-signed.ofd", kRoot, State::kValid, Trust::kUntrusted, "unknown issuer", kClaim},
    {"trust-self-signed.ofd", {{"selfsigned.pem", "root.pem"}, {"inter.pem"}, {}}, State::kValid,
     Trust::kTrusted, "", kClaim},
    // Certificates changed after signing: PKCS#7 signs none of its own, so
    // integrity holds while the names are forged.
    {"trust-pkcs7-edited-name.ofd", kNone, State::kValid, Trust::kUnknown,
     "no trust anchors given", kClaim},
    {"trust-pkcs7-edited-name.ofd", kRoot, State::kValid, Trust::kUntrusted,
     "bad certificate signature", kClaim},
    {"trust-pkcs7-edited-name.ofd", {{"signer.der"}, {}, {}}, State::kValid, Trust::kUntrusted,
     "unknown issuer", kClaim},
    // A self-signed certificate with an edited name fails its own signature, anchors or not.
    {"trust-pkcs7-edited-self-signed.ofd", kNone, State::kValid, Trust::kUntrusted,
     "bad certificate signature", kClaim},
    {"trust-pkcs7-edited-self-signed.ofd", {{"selfsigned.pem"}, {}, {}}, State::kValid,
     Trust::kUntrusted, "bad certificate signature", kClaim},
    {"trust-2020-edited-name.ofd", kRoot, State::kInvalid, Trust::kUntrusted,
     "bad certificate signature", kClaim},
    // Timestamps: the token's time becomes the signing time once it checks.
    {"trust-timestamp-2020.ofd", kRoot, State::kValid, Trust::kTrusted, "", kToken},
    {"trust-timestamp-pkcs7.ofd", {{"root.pem"}, {}, {}}, State::kValid, Trust::kTrusted, "",
     kToken},
    {"trust-timestamp-response.ofd", kRoot, State::kValid, Trust::kTrusted, "", kToken},
    {"trust-timestamp-2020.ofd", kNone, State::kValid, Trust::kUnknown, "no trust anchors given",
     kClaim},
    // A TSA no anchor leads to is only not used.
    {"trust-timestamp-2020.ofd", {{"inter.pem"}, {}, {}}, State::kValid, Trust::kTrusted, "",
     kClaim},
    // A token without certificates: its TSA's certificate may be given instead.
    {"trust-timestamp-no-tsa-certificate.ofd", kRoot, State::kValid, Trust::kUntrusted,
     "bad timestamp", kClaim},
    {"trust-timestamp-no-tsa-certificate.ofd", {{"root.pem"}, {"inter.pem", "tsa.pem"}, {}},
     State::kValid, Trust::kTrusted, "", kToken},
    {"trust-timestamp-no-tsa-certificate.ofd", {{"root.pem", "tsa.pem"}, {"inter.pem"}, {}},
     State::kValid, Trust::kTrusted, "", kToken},
    {"trust-timestamp-wrong-value.ofd", kRoot, State::kValid, Trust::kUntrusted, "bad timestamp",
     kClaim},
    {"trust-timestamp-no-purpose.ofd", kRoot, State::kValid, Trust::kUntrusted, "bad timestamp",
     kClaim},
    {"trust-timestamp-bad-signature.ofd", kRoot, State::kValid, Trust::kUntrusted,
     "bad timestamp", kClaim},
    {"trust-timestamp-later.ofd", kRoot, State::kValid, Trust::kTrusted, "", kToken},
    {"trust-timestamp-sm2.ofd", kRoot, State::kValid, Trust::kTrusted, "", kToken},
    {"trust-timestamp-before-revocation.ofd", kRootCrl, State::kValid, Trust::kTrusted, "",
     kToken},
};

TEST(Trust, EachFixtureGivesItsState) {
  for (const Case& c : kCases) {
    const OFD_SignatureReport r = VerifyOne(c.file, c.inputs);
    // Names the row in a failure, as the table repeats files: "trust-2020.ofd with 1 anchors
    // (root.pem): " and then the reason. Only the first anchor is named, and the check for an
    // empty list must come before the [0].
    const std::string where = std::string(c.file) + " with " +
                              std::to_string(c.inputs.anchors.size()) + " anchors (" +
                              (c.inputs.anchors.empty() ? "" : c.inputs.anchors[0]) + "): " +
                              r.trust.reason;
    EXPECT_EQ(r.state, c.state) << where;
    EXPECT_EQ(r.trust.state, c.trust) << where;
    // An empty `problem` marks a row that must be trusted, which then may carry neither problems
    // nor a reason.
    if (*c.problem) {
      // Must stop the test here, since the next line reads problems[0]. It also ends the walk
      // through the table, so later rows stay unchecked until this one is mended.
      ASSERT_FALSE(r.trust.problems.empty()) << where;
      EXPECT_EQ(r.trust.problems[0], c.problem) << where;
      // rfind with position 0 can match only at the start, so this is a prefix test: the reason
      // has to open with the first problem and may go on with details.
      EXPECT_EQ(r.trust.reason.rfind(c.problem, 0), 0u) << where;
    } else {
      EXPECT_TRUE(r.trust.problems.empty()) << where;
      EXPECT_EQ(r.trust.reason, "") << where;
    }
    EXPECT_EQ(r.trust.signingTimeSource, c.timeSource) << where;
  }
}

// A chain lists the signer first and ends at the anchor it reached, not at the root. For the same
// file the root gives three names, the intermediate as anchor two, and the signer's own
// certificate as anchor one.
TEST(Trust, ChainRunsFromTheSignerToTheAnchor) {
  const OFD_SignatureReport full = VerifyOne("trust-2020.ofd", kRoot);
  EXPECT_EQ(full.trust.chain,
            (std::vector<std::string>{"CN=varnel trusted signer,O=varnel trust,C=CN",
                                      "CN=varnel trust intermediate,O=varnel trust,C=CN",
                                      "CN=varnel trust root,O=varnel trust,C=CN"}));
  EXPECT_EQ(full.trust.makerChain.front(), "CN=varnel trusted seal maker,O=varnel trust,C=CN");
  EXPECT_EQ(full.trust.makerChain.back(), "CN=varnel trust root,O=varnel trust,C=CN");
  EXPECT_EQ(full.trust.signingTime, "2026-03-15T08:30:00Z");
  // Depends on the clock of the machine: it holds as long as the fixture's certificates are within
  // their dates on the day the test runs.
  EXPECT_EQ(full.trust.validNow, Check::kPassed);
  const OFD_SignatureReport partial = VerifyOne("trust-2020.ofd", {{"inter.pem"}, {}, {}});
  EXPECT_EQ(partial.trust.chain.size(), 2u);
  const OFD_SignatureReport own = VerifyOne("trust-2020.ofd", {{"signer.der", "maker.der"}, {}, {}});
  EXPECT_EQ(own.trust.chain, std::vector<std::string>{"CN=varnel trusted signer,O=varnel trust,C=CN"});
}

// Two clocks are at work: the trust state goes by the signing time, validNow by the day of the
// run. The second fixture therefore needs a certificate that starts after its signing time but
// before today.
TEST(Trust, ValidityNowIsReportedApartFromSigningTime) {
  // Expired long before the signature: untrusted, and not valid now either.
  EXPECT_EQ(VerifyOne("trust-expired.ofd", kRoot).trust.validNow, Check::kFailed);
  // Not valid when it signed, valid now: only the signing time counts.
  const OFD_SignatureReport later = VerifyOne("trust-not-yet-valid.ofd", kRoot);
  EXPECT_EQ(later.trust.state, Trust::kUntrusted);
  EXPECT_EQ(later.trust.validNow, Check::kPassed);
}

TEST(Trust, TimestampFactsAreReported) {
  const OFD_SignatureReport token = VerifyOne("trust-timestamp-later.ofd", kRoot);
  EXPECT_TRUE(token.trust.timestamp.present);
  EXPECT_EQ(token.trust.timestamp.check, Check::kPassed);
  EXPECT_EQ(token.trust.timestamp.time, "2026-07-01T12:00:00Z");
  // The same value as the token's time: a token that checks sets the signing time.
  EXPECT_EQ(token.trust.signingTime, "2026-07-01T12:00:00Z");
  EXPECT_EQ(token.trust.timestamp.tsa, "CN=varnel TSA,O=varnel trust,C=CN");
  // openssl ts stamps with the time it ran: the signing time follows it.
  const OFD_SignatureReport made = VerifyOne("trust-timestamp-2020.ofd", kRoot);
  EXPECT_EQ(made.trust.signingTime, made.trust.timestamp.time);
  // Compares text, which orders times correctly here because both have the same fixed-width form,
  // year first and ending in Z.
  EXPECT_GT(made.trust.signingTime, std::string("2026-03-15T08:30:00Z"));

  // With the intermediate as the only anchor the signer is still trusted, but the TSA's chain
  // leads nowhere. The failed token then shows up as a warning and in its own check, and the
  // signing time comes from the signed value, as the table's row for these inputs expects.
  const OFD_SignatureReport unknownTsa = VerifyOne("trust-timestamp-2020.ofd", {{"inter.pem"}, {}, {}});
  EXPECT_EQ(unknownTsa.trust.timestamp.check, Check::kFailed);
  EXPECT_EQ(unknownTsa.trust.timestamp.reason.rfind("unknown issuer", 0), 0u);
  EXPECT_FALSE(unknownTsa.trust.warnings.empty());

  // In the table this file and the next both give "bad timestamp". Only the detail in the reason
  // tells a token over other data from a certificate that may not stamp, so that text is searched.
  const OFD_SignatureReport wrong = VerifyOne("trust-timestamp-wrong-value.ofd", kRoot);
  EXPECT_EQ(wrong.trust.timestamp.check, Check::kFailed);
  EXPECT_NE(wrong.trust.reason.find("message imprint"), std::string::npos) << wrong.trust.reason;
  const OFD_SignatureReport purpose = VerifyOne("trust-timestamp-no-purpose.ofd", kRoot);
  EXPECT_NE(purpose.trust.reason.find("timestamping key purpose"), std::string::npos)
      << purpose.trust.reason;

  // A missing token is kAbsent, not kFailed: having no timestamp does not count against a
  // signature.
  const OFD_SignatureReport none = VerifyOne("trust-2020.ofd", kRoot);
  EXPECT_FALSE(none.trust.timestamp.present);
  EXPECT_EQ(none.trust.timestamp.check, Check::kAbsent);
}

// With the same inputs trust-revoked.ofd is untrusted. Here the token proves that the signature
// existed before the revocation, so the finding moves from the problems to the warnings and the
// state stays trusted.
TEST(Trust, RevocationAfterATimestampIsOnlyAWarning) {
  const OFD_SignatureReport r = VerifyOne("trust-timestamp-before-revocation.ofd", kRootCrl);
  EXPECT_EQ(r.trust.state, Trust::kTrusted);
  ASSERT_EQ(r.trust.warnings.size(), 1u);
  EXPECT_NE(r.trust.warnings[0].find("after the timestamp"), std::string::npos);
}

// Full paths of the .ofd files directly in `folder`. A folder that cannot be opened gives an empty
// list and no error, so callers have to check that they got something. readdir promises no order;
// sorting keeps runs alike.
std::vector<std::string> OfdFiles(const std::string& folder) {
  std::vector<std::string> files;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      // Longer than four characters, so that compare starts inside the name and a file called just
      // ".ofd" is left out.
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".ofd") == 0) {
        files.push_back(folder + "/" + name);
      }
    }
    closedir(dir);
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Verifies every file of both fixture folders twice, without a store and with one that holds a
// root, an intermediate and a revocation list. State, reason and signer must agree: trust may add
// to a report but not alter its integrity part.
TEST(Trust, IntegrityIsTheSameWithOrWithoutAnchors) {
  OFD_TrustStore store;
  Fill(store, kRootCrl);
  std::vector<std::string> files = OfdFiles(testsupport::SourcePath("tests/fixtures/trust"));
  for (const std::string& file : OfdFiles(testsupport::SourcePath("tests/fixtures/sign"))) {
    files.push_back(file);
  }
  // Without this a missing folder would leave the loop with nothing to do and the test would pass.
  ASSERT_GT(files.size(), 40u);
  for (const std::string& file : files) {
    const std::vector<unsigned char> bytes = testsupport::ReadFile(file);
    const std::vector<OFD_SignatureReport> plain = VerifyBytes(bytes);
    const std::vector<OFD_SignatureReport> trusted = VerifyWith(bytes, &store);
    ASSERT_EQ(plain.size(), trusted.size()) << file;
    for (std::size_t i = 0; i < plain.size(); ++i) {
      EXPECT_EQ(plain[i].state, trusted[i].state) << file;
      EXPECT_EQ(plain[i].reason, trusted[i].reason) << file;
      EXPECT_EQ(plain[i].signer.subject, trusted[i].signer.subject) << file;
      // The sign fixtures come from another authority.
      if (file.find("/sign/") != std::string::npos) {
        EXPECT_NE(trusted[i].trust.state, Trust::kTrusted) << file;
      }
    }
  }
}

// The signer's certificate in a PKCS#7 value, and beside toSign in the 2020
// layout, is covered by no signature: whichever byte of it changes, the copy
// is never trusted.
TEST(Trust, NoCopyWithAChangedCertificateIsTrusted) {
  const std::vector<unsigned char> signer = testsupport::ReadFile(Fixture("signer.der"));
  for (const char* file : {"trust-pkcs7.ofd", "trust-2020.ofd"}) {
    ZipEntries original;
    ASSERT_TRUE(ReadZipEntries(testsupport::ReadFile(Fixture(file)), original));
    auto value = std::find_if(original.begin(), original.end(), [](const auto& e) {
      return e.first.find("SignedValue.dat") != std::string::npos;
    });
    ASSERT_NE(value, original.end());
    // Both copies: a 2020 seal lists the signer's certificate inside toSign
    // too, where a change breaks the signature and so must break trust.
    const auto first = std::search(value->second.begin(), value->second.end(), signer.begin(),
                                   signer.end());
    // search finds the first copy and find_end the last. Both give end() when there is none, so
    // checking `last` covers the two.
    const auto last = std::find_end(value->second.begin(), value->second.end(), signer.begin(),
                                    signer.end());
    ASSERT_NE(last, value->second.end());
    // A set, so that a value with a single copy, where both searches meet at the same offset, is
    // walked once and not twice.
    std::set<std::size_t> starts{static_cast<std::size_t>(first - value->second.begin()),
                                 static_cast<std::size_t>(last - value->second.begin())};
    // An index rather than the iterator, because the flips are made in copies of `original`, where
    // an iterator into it means nothing.
    const std::size_t index = static_cast<std::size_t>(value - original.begin());

    // Two ways to trust: through a chain up to the root, and with the signer's, maker's and
    // intermediate certificates as anchors themselves. The second would show a changed certificate
    // being taken for the anchor it resembles.
    for (const Inputs& inputs : {kRootCrl, Inputs{{"signer.der", "maker.der", "inter.pem"}, {}, {}}}) {
      OFD_TrustStore store;
      Fill(store, inputs);
      // The unchanged package, written by the same zip writer as the changed ones, must be trusted
      // first; otherwise the loop below would pass for a reason that has nothing to do with the
      // flipped byte.
      ASSERT_EQ(VerifyWith(WriteStoredZip(original), &store).at(0).trust.state, Trust::kTrusted);
      int trusted = 0;
      // Past the outer header, every field of the certificate is hit.
      for (std::size_t start : starts)
      for (std::size_t i = 4; i < signer.size(); ++i) {
        // A new copy for each byte, so that exactly one differs: with a certificate at offset 100,
        // i = 4 changes byte 104 and nothing else.
        ZipEntries changed = original;
        changed[index].second[start + i] ^= 0x01;
        for (const OFD_SignatureReport& r : VerifyWith(WriteStoredZip(changed), &store)) {
          // No report at all is fine too: a change may leave the package without a readable
          // signature.
          if (r.trust.state != Trust::kTrusted) continue;
          ++trusted;
          // Does not stop the test, so a single run lists every byte that slipped through.
          ADD_FAILURE() << file << ": byte " << i
                        << " of the signer's certificate flipped: trusted as " << r.signer.subject;
        }
      }
      EXPECT_EQ(trusted, 0) << file;
    }
  }
}

// The store is filled before the first thread starts and is only read through a const pointer
// afterwards. The test covers verifying at the same time, not adding certificates while others
// verify.
TEST(Trust, OneStoreServesManyThreads) {
  OFD_TrustStore store;
  Fill(store, kRootCrl);
  const std::vector<unsigned char> good = testsupport::ReadFile(Fixture("trust-timestamp-2020.ofd"));
  const std::vector<unsigned char> revoked = testsupport::ReadFile(Fixture("trust-revoked.ofd"));
  std::vector<std::thread> threads;
  // One counter per thread, so no lock is needed: different elements of a vector<int> may be
  // written at once, which would not hold for vector<bool>.
  std::vector<int> right(8, 0);
  for (int t = 0; t < 8; ++t) {
    // `t` is captured by value because the loop goes on changing it while the thread runs. The
    // rest is by reference and outlives the threads, which are joined below.
    threads.emplace_back([&, t] {
      for (int round = 0; round < 5; ++round) {
        // Neighbouring threads work on different documents in the same round: thread 0 takes the
        // good one in rounds 0, 2 and 4, thread 1 the revoked one. A result leaking from one
        // verification into another would miss the wanted state.
        const bool even = (t + round) % 2 == 0;
        std::vector<OFD_SignatureReport> reports = VerifyWith(even ? good : revoked, &store);
        const Trust wanted = even ? Trust::kTrusted : Trust::kUntrusted;
        if (reports.size() == 1 && reports[0].trust.state == wanted) ++right[t];
      }
    });
  }
  // Joined before the counters are read; the join is what makes the threads' writes visible here.
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < 8; ++t) EXPECT_EQ(right[t], 5) << "thread " << t;
}

TEST(TrustStore, ReadsPemAndDerAndRefusesTheRest) {
  // The same bytes go to AddAnchors and to AddCrls, and the flags say which of them must accept. A
  // certificate is refused as a revocation list and the other way round.
  struct Row {
    std::vector<unsigned char> bytes;
    bool anchors, crls;
  };
  const std::vector<unsigned char> pem = testsupport::ReadFile(Fixture("root.pem"));
  std::vector<unsigned char> twoPem = pem;
  const std::vector<unsigned char> inter = testsupport::ReadFile(Fixture("inter.pem"));
  twoPem.insert(twoPem.end(), inter.begin(), inter.end());
  std::vector<unsigned char> twoDer = testsupport::ReadFile(Fixture("root.der"));
  const std::vector<unsigned char> interDer = testsupport::ReadFile(Fixture("inter.der"));
  twoDer.insert(twoDer.end(), interDer.begin(), interDer.end());
  std::vector<unsigned char> cutDer = interDer;
  // One byte short, the certificate ends before the length in its header says, so it must be
  // refused rather than read in part.
  cutDer.pop_back();
  const std::string text = "not a certificate\n";
  const std::vector<unsigned char> crl = testsupport::ReadFile(Fixture("inter.crl.pem"));
  const Row rows[] = {
      {pem, true, false},
      {twoPem, true, false},
      {twoDer, true, false},
      {cutDer, false, false},
      {std::vector<unsigned char>(text.begin(), text.end()), false, false},
      {{}, false, false},
      {crl, false, true},
  };
  for (const Row& row : rows) {
    OFD_TrustStore store;
    std::string error;
    EXPECT_EQ(store.AddAnchors(row.bytes.data(), row.bytes.size(), error), row.anchors)
        << row.bytes.size() << " bytes";
    // The error text must agree with the result: empty when the bytes were accepted, filled when
    // they were refused.
    EXPECT_EQ(error.empty(), row.anchors);
    // Needed because a refused AddAnchors has left its text behind, which would be taken for an
    // error of AddCrls.
    error.clear();
    EXPECT_EQ(store.AddCrls(row.bytes.data(), row.bytes.size(), error), row.crls);
    EXPECT_EQ(error.empty(), row.crls);
  }
  OFD_TrustStore store;
  std::string error;
  ASSERT_TRUE(store.AddAnchors(twoPem.data(), twoPem.size(), error));
  ASSERT_TRUE(store.AddAnchors(twoDer.data(), twoDer.size(), error));
  // Two certificates from the PEM bytes and two from the DER bytes, added by separate calls: a
  // later call adds to the anchors and does not replace them.
  EXPECT_EQ(store.AnchorCount(), 4u);
  EXPECT_FALSE(store.AddAnchors(text.data() ? reinterpret_cast<const unsigned char*>(text.data())
                                            : nullptr,
                                text.size(), error));
  // Refused bytes leave the anchors already in the store as they were.
  EXPECT_EQ(store.AnchorCount(), 4u);
}

// Public signed documents: another authority's anchor leads nowhere, and
// no anchors leave every signature unknown.
TEST(Trust, PublicSamplesAreNeverTrustedByAStranger) {
  const std::string folder = testsupport::SamplesPath("documents");
  if (folder.empty()) GTEST_SKIP() << "no public samples";
  OFD_TrustStore store;
  Fill(store, kRoot);
  int signatures = 0;
  for (const std::string& file : OfdFiles(folder)) {
    const std::vector<unsigned char> bytes = testsupport::ReadFile(file);
    const std::vector<OFD_SignatureReport> plain = VerifyWith(bytes, nullptr);
    const std::vector<OFD_SignatureReport> stranger = VerifyWith(bytes, &store);
    ASSERT_EQ(plain.size(), stranger.size()) << file;
    for (std::size_t i = 0; i < plain.size(); ++i) {
      ++signatures;
      EXPECT_EQ(plain[i].state, stranger[i].state) << file;
      // Asks only for "not trusted", not for kUnknown: as the table shows for an edited
      // self-signed certificate, a signature can be untrusted even without anchors.
      EXPECT_NE(plain[i].trust.state, Trust::kTrusted) << file;
      EXPECT_EQ(stranger[i].trust.state, Trust::kUntrusted) << file << ": " << stranger[i].trust.reason;
    }
  }
  // Fails when the folder exists but holds no signed document, where the checks above would not
  // have run at all.
  EXPECT_GT(signatures, 0);
}

}  // namespace
