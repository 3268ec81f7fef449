// Documents as data: attachments, custom tags and the invoice reader. The
// first byte picks the form: even, the rest is a whole package; odd, the
// rest replaces one part (picked by the byte) of the signed invoice fixture,
// so that mutations reach the tag file, the attachment and the pages.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ofd_attachments.h"
#include "platform/ofd_customtags.h"
#include "platform/ofd_invoice.h"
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
                       testsupport::SourcePath("tests/fixtures/invoice/invoice-signed.ofd")),
                   entries);
    return entries;
  }();
  if (size == 0) return 0;
  std::vector<unsigned char> rest(data + 1, data + size);
  if (data[0] % 2 == 1 && !base.empty()) {
    ZipEntries entries = base;
    entries[(data[0] / 2) % entries.size()].second = rest;
    rest = WriteStoredZip(entries);
  }
  LoadedDocument doc(rest);
  if (!doc.document()) return 0;
  std::string error;
  std::vector<OFD_Attachment> attachments;
  if (OFD_GetAttachments(doc.document(), attachments, error)) {
    for (const OFD_Attachment& a : attachments) {
      std::vector<unsigned char> bytes;
      OFD_ReadAttachment(doc.document(), a, bytes, error);
    }
  }
  std::vector<OFD_CustomTag> tags;
  OFD_GetCustomTags(doc.document(), tags, error);
  std::vector<OFD_SignatureReport> reports;
  OFD_VerifySignatures(doc.document(), reports);
  OFD_Invoice invoice;
  OFD_ReadInvoice(doc.document(), reports, invoice, error);
  return 0;
}
