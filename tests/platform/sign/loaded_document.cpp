/*
 * Loads the first document of an in-memory OFD package and runs signature verification on it. The
 * constructor stops at the first failing step and leaves document_ null, which callers see through
 * document(). VerifyBytes keeps the loaded document alive while the reports are filled in.
 */
#include "loaded_document.h"

#include "platform/ica_streamreader.h"
#include "support/fixtures.h"

LoadedDocument::LoadedDocument(std::vector<unsigned char> bytes) : bytes_(std::move(bytes)) {
  ICA_StreamReader* reader =
      ICA_StreamReader::CreateMemoryStreamReader(bytes_.data(), bytes_.size(), 0);
  if (!reader) return;
  package_ = new COFD_Package;
  if (package_->LoadFromStream(reader, 1) != 0) return;
  ICA_XMLNode* body = package_->GetDocument(0);
  if (!body) return;
  std::unique_ptr<COFD_Document> document(new COFD_Document);
  if (document->LoadDocument(package_, body, 0) != 0) return;
  package_->AddRef();
  document_ = std::move(document);
}

LoadedDocument::~LoadedDocument() {
  // The document was loaded from the package, so it goes first, before the package is closed and
  // deleted.
  document_.reset();
  if (!package_) return;
  package_->ClosePackage();
  delete package_;
}

std::vector<OFD_SignatureReport> VerifyBytes(const std::vector<unsigned char>& bytes,
                                             bool* loaded) {
  LoadedDocument doc(bytes);
  std::vector<OFD_SignatureReport> reports;
  const bool ok = OFD_VerifySignatures(doc.document(), reports);
  if (loaded) *loaded = ok;
  return reports;
}

std::vector<OFD_SignatureReport> VerifyFile(const std::string& path) {
  return VerifyBytes(testsupport::ReadFile(path));
}
