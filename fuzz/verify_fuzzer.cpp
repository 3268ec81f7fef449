// Signature verification of a package. The first byte picks the form: even,
// the rest is a whole package; odd, the rest replaces one part (picked by
// the byte) of a signed fixture, so that mutations reach the signed value,
// Signature.xml and the references rather than the ZIP layer.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/sign/loaded_document.h"
#include "platform/sign/zip_entries.h"
#include "support/fixtures.h"

extern "C" __attribute__((used, visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const ZipEntries base = [] {
    ZipEntries entries;
    ReadZipEntries(testsupport::ReadFile(
                       testsupport::SourcePath("tests/fixtures/sign/signed-two.ofd")),
                   entries);
    return entries;
  }();
  if (size == 0) return 0;
  std::vector<unsigned char> rest(data + 1, data + size);
  if (data[0] % 2 == 0 || base.empty()) {
    VerifyBytes(rest);
  } else {
    ZipEntries entries = base;
    entries[(data[0] / 2) % entries.size()].second = rest;
    VerifyBytes(WriteStoredZip(entries));
  }
  return 0;
}
