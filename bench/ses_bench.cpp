// Reading seal files and signed values, and digesting what verification
// digests: parsing is a view over the bytes (no copy), so it should cost
// next to nothing beside the picture decode that follows it; the stepwise
// digest that CalcDigest drives in 16 KiB chunks should keep up with the
// one-shot one.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/cca_binarybuf.h"
#include "platform/crf_referenceoesplugin.h"
#include "ses/ses_model.h"
#include "support/fixtures.h"
#include "varnel/varnel.h"

namespace {

std::string Fixture(const char* name) {
  std::vector<unsigned char> bytes =
      testsupport::ReadFile(testsupport::SourcePath(std::string("tests/fixtures/sign/") + name));
  return std::string(bytes.begin(), bytes.end());
}

void BM_ParseSesObject(benchmark::State& state, const char* file) {
  std::string bytes = Fixture(file);
  ses::Bytes view{reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()};
  for (auto _ : state) {
    ses::SesObject object = ses::ParseSesObject(view);
    benchmark::DoNotOptimize(object.kind);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK_CAPTURE(BM_ParseSesObject, seal_2014, "seal-2014-png.esl");
BENCHMARK_CAPTURE(BM_ParseSesObject, seal_2020, "seal-2020-png.esl");
BENCHMARK_CAPTURE(BM_ParseSesObject, signed_value_2020, "signed-value-2020.dat");
BENCHMARK_CAPTURE(BM_ParseSesObject, pkcs7, "signed-value-pkcs7.dat");

// A page render asks for the picture of every seal it draws.
void BM_PictureFromSignedValue(benchmark::State& state) {
  std::string value = Fixture("signed-value-2020.dat");
  CRF_ReferenceOESPlugin plugin;
  for (auto _ : state) {
    std::string picture, type;
    int width = 0, height = 0;
    benchmark::DoNotOptimize(
        plugin.GetPictureFromFirst(nullptr, value, 0, picture, type, width, height));
  }
}
BENCHMARK(BM_PictureFromSignedValue);

std::string Data(std::size_t size) {
  std::string data(size, '\0');
  for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<char>(i * 131 + (i >> 9));
  return data;
}

void BM_Sm3OneShot(benchmark::State& state) {
  std::string data = Data(static_cast<std::size_t>(state.range(0)));
  CRF_ReferenceOESPlugin plugin;
  for (auto _ : state) {
    std::string digest;
    benchmark::DoNotOptimize(plugin.DigestOnce(nullptr, data, "SM3", digest));
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Sm3OneShot)->Arg(4 << 10)->Arg(1 << 20);

void BM_Sm3StepwiseThroughCalcDigest(benchmark::State& state) {
  std::string data = Data(static_cast<std::size_t>(state.range(0)));
  CRF_ReferenceOESPlugin plugin;
  for (auto _ : state) {
    CCA_BinaryBuf digest;
    benchmark::DoNotOptimize(varnel::CalcDigest(reinterpret_cast<unsigned char*>(&data[0]),
                                                static_cast<unsigned int>(data.size()), "SM3",
                                                &plugin, nullptr, digest));
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Sm3StepwiseThroughCalcDigest)->Arg(4 << 10)->Arg(1 << 20);

}  // namespace

BENCHMARK_MAIN();
