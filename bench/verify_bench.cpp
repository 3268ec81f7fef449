// Verifying a signed invoice: the loaded document's signatures (digests of
// the signed parts, two SM2 verifications), and the whole of `varnel verify`
// from the file's bytes. Goal: under 5 ms for an invoice. Beside it, one
// signature with its trust checked (two chains to a root, a revocation list,
// a timestamp token) against the same with no anchors given.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/ofd_truststore.h"
#include "platform/sign/loaded_document.h"
#include "support/fixtures.h"

namespace {

// Only "sample" selects the sample document, and any other name falls through to the fixture. An
// empty sample path gives an empty vector instead of a read, which LoadAndVerify tests for before
// it starts timing.
std::vector<unsigned char> Invoice(const std::string& which) {
  if (which == "sample") {
    const std::string path = testsupport::SamplesPath("documents/999.ofd");
    return path.empty() ? std::vector<unsigned char>() : testsupport::ReadFile(path);
  }
  return testsupport::ReadFile(testsupport::SourcePath("tests/fixtures/sign/signed-invoice.ofd"));
}

// The document is loaded once, before the timed loop, so an iteration covers the signature checks
// but not the opening of the package.
void VerifyLoaded(benchmark::State& state, const std::string& which) {
  LoadedDocument doc(Invoice(which));
  if (!doc.document()) {
    state.SkipWithError("no such document");
    return;
  }
  for (auto _ : state) {
    std::vector<OFD_SignatureReport> reports;
    OFD_VerifySignatures(doc.document(), reports);
    // The empty test must come first, since it guards reports[0]. A run whose first signature is
    // not valid ends with an error instead of reporting a time for a check that failed.
    if (reports.empty() || reports[0].state != OFD_SignatureState::kValid) {
      state.SkipWithError("the invoice does not verify");
      return;
    }
    benchmark::DoNotOptimize(reports.data());
  }
}

// The file is read before the loop and its bytes are reused, so each iteration pays for everything
// VerifyBytes does from memory but not for disk access.
void LoadAndVerify(benchmark::State& state, const std::string& which) {
  const std::vector<unsigned char> bytes = Invoice(which);
  if (bytes.empty()) {
    state.SkipWithError("no such document");
    return;
  }
  for (auto _ : state) {
    std::vector<OFD_SignatureReport> reports = VerifyBytes(bytes);
    benchmark::DoNotOptimize(reports.data());
  }
}

std::vector<unsigned char> TrustFile(const char* name) {
  return testsupport::ReadFile(testsupport::SourcePath(std::string("tests/fixtures/trust/") + name));
}

// Both variants verify the same document and pass a store. With anchors false the store stays
// empty, so the difference between the two times is the cost of checking trust.
void VerifyTrust(benchmark::State& state, bool anchors) {
  LoadedDocument doc(TrustFile("trust-timestamp-2020.ofd"));
  OFD_TrustStore store;
  std::string error;
  const std::vector<unsigned char> root = TrustFile("root.pem"), inter = TrustFile("inter.pem"),
                                   crl = TrustFile("inter.crl.pem");
  // Short-circuiting skips all three loads when anchors is false, and otherwise stops at the first
  // that fails.
  if (anchors && (!store.AddAnchors(root.data(), root.size(), error) ||
                  !store.AddIntermediates(inter.data(), inter.size(), error) ||
                  !store.AddCrls(crl.data(), crl.size(), error))) {
    state.SkipWithError("the trust fixtures do not load");
    return;
  }
  // The expected state follows the variant: kTrusted with the root loaded, kUnknown with the empty
  // store.
  const OFD_TrustState wanted = anchors ? OFD_TrustState::kTrusted : OFD_TrustState::kUnknown;
  for (auto _ : state) {
    std::vector<OFD_SignatureReport> reports;
    OFD_VerifySignatures(doc.document(), reports, &store);
    // The size test also keeps reports[0] in range.
    if (reports.size() != 1 || reports[0].trust.state != wanted) {
      state.SkipWithError("the trust fixture does not come out as it should");
      return;
    }
    benchmark::DoNotOptimize(reports.data());
  }
}

BENCHMARK_CAPTURE(VerifyTrust, no_anchors, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(VerifyTrust, root_crl_timestamp, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(VerifyLoaded, fixture_invoice, std::string("fixture"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(VerifyLoaded, sample_999, std::string("sample"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadAndVerify, fixture_invoice, std::string("fixture"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadAndVerify, sample_999, std::string("sample"))->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
