#include "signature_reports.h"

#include <memory>

namespace cli {

const char kIntegrityOnly[] =
    "integrity only: certificates are not checked against any trust anchor";

bool VerifyOfdFile(const OfdFile& file, std::vector<OFD_SignatureReport>& reports,
                   std::string& error) {
  int loaded = 0;
  for (int i = 0; i < file.DocumentCount(); ++i) {
    std::unique_ptr<COFD_Document> document = file.LoadDocument(i);
    if (!document) continue;
    ++loaded;
    OFD_VerifySignatures(document.get(), reports);
  }
  if (loaded == 0) error = "the package has no document that loads";
  return loaded > 0;
}

}  // namespace cli
