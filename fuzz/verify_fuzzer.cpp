// Signature verification of a package, against the trust fixtures' anchors
// and list. The first byte picks the form: even, the rest is a whole
// package; odd, the rest replaces one part (picked by the byte) of a signed
// fixture, so that mutations reach the signed value, Signature.xml and the
// references rather than the ZIP layer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ofd_truststore.h"
#include "platform/sign/loaded_document.h"
#include "platform/sign/zip_entries.h"
#include "support/fixtures.h"

extern "C" __attribute__((used, visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}

namespace {

void Verify(const std::vector<unsigned char>& package) {
  static const OFD_TrustStore* const store = [] {
    OFD_TrustStore* made = new OFD_TrustStore;  // kept for the whole run
    std::string error;
    auto read = [](const char* name) {
      return testsupport::ReadFile(testsupport::SourcePath(std::string("tests/fixtures/trust/") + name));
    };
    const std::vector<unsigned char> root = read("root.pem"), inter = read("inter.pem"),
                                     crl = read("inter.crl.pem");
    made->AddAnchors(root.data(), root.size(), error);
    made->AddIntermediates(inter.data(), inter.size(), error);
    made->AddCrls(crl.data(), crl.size(), error);
    return made;
  }();
  LoadedDocument doc(package);
  std::vector<OFD_SignatureReport> reports;
  OFD_VerifySignatures(doc.document(), reports, store);
}

}  // namespace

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
    Verify(rest);
  } else {
    ZipEntries entries = base;
    entries[(data[0] / 2) % entries.size()].second = rest;
    Verify(WriteStoredZip(entries));
  }
  return 0;
}
