// Verifying a signed invoice: the loaded document's signatures (digests of
// the signed parts, two SM2 verifications), and the whole of `varnel verify`
// from the file's bytes. Goal: under 5 ms for an invoice.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/sign/loaded_document.h"
#include "support/fixtures.h"

namespace {

// Any name other than "sample" selects the repository fixture. A sample that cannot be located
// comes back as an empty vector, not an error, so skipping is left to the caller.
std::vector<unsigned char> Invoice(const std::string& which) {
  if (which == "sample") {
    const std::string path = testsupport::SamplesPath("documents/999.ofd");
    return path.empty() ? std::vector<unsigned char>() : testsupport::ReadFile(path);
  }
  return testsupport::ReadFile(testsupport::SourcePath("tests/fixtures/sign/signed-invoice.ofd"));
}

void VerifyLoaded(benchmark::State& state, const std::string& which) {
  // Loading stays outside the timed loop, so the figure covers verification alone.
  LoadedDocument doc(Invoice(which));
  if (!doc.document()) {
    state.SkipWithError("no such document");
    return;
  }
  for (auto _ : state) {
    std::vector<OFD_SignatureReport> reports;
    OFD_VerifySignatures(doc.document(), reports);
    // Tested on every pass so that a verification that fails early does not count as a fast one;
    // the first signature's state stands for the invoice. SkipWithError does not leave the loop by
    // itself, hence the return.
    if (reports.empty() || reports[0].state != OFD_SignatureState::kValid) {
      state.SkipWithError("the invoice does not verify");
      return;
    }
    benchmark::DoNotOptimize(reports.data());
  }
}

void LoadAndVerify(benchmark::State& state, const std::string& which) {
  // The file is read once here, so the loop times the work from memory and no disk access.
  const std::vector<unsigned char> bytes = Invoice(which);
  if (bytes.empty()) {
    state.SkipWithError("no such document");
    return;
  }
  for (auto _ : state) {
    // The reports are not inspected here: a timing from this loop says nothing about validity,
    // which VerifyLoaded checks.
    std::vector<OFD_SignatureReport> reports = VerifyBytes(bytes);
    benchmark::DoNotOptimize(reports.data());
  }
}

BENCHMARK_CAPTURE(VerifyLoaded, fixture_invoice, std::string("fixture"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(VerifyLoaded, sample_999, std::string("sample"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadAndVerify, fixture_invoice, std::string("fixture"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadAndVerify, sample_999, std::string("sample"))->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
