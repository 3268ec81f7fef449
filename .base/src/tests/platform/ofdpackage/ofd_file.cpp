/*
 * Loads a package and its first document from bytes held in memory, then hands out pages and raw
 * parts. The constructor does all the loading and stops at the first step that fails, so the
 * accessors test the pointers they depend on before using them.
 */
#include "ofd_file.h"

#include "platform/ica_streamreader.h"
#include "platform/ica_xmlnode.h"
#include "support/fixtures.h"

namespace ofdtest {

void OfdFile::PackageCloser::operator()(COFD_Package* package) const {
  package->ClosePackage();
  delete package;
}

OfdFile::OfdFile(std::vector<unsigned char> bytes) : bytes_(std::move(bytes)) {
  ICA_StreamReader* reader =
      ICA_StreamReader::CreateMemoryStreamReader(bytes_.data(), bytes_.size(), 0);
  if (!reader) return;
  try {
    // Until LoadFromStream gets it, the reader is held only by a raw pointer, so a throwing
    // allocation has to release it by hand.
    package_.reset(new COFD_Package);
  } catch (...) {
    reader->Release();
    throw;
  }
  load_status_ = package_->LoadFromStream(reader, 1);
  if (load_status_ != 0 || package_->GetDocumentCount() <= 0) return;
  ICA_XMLNode* node = package_->GetDocument(0);
  if (!node) return;
  std::unique_ptr<COFD_Document> document(new COFD_Document);
  document_status_ = document->LoadDocument(package_.get(), node, -1);
  // On failure the local document is deleted here, while the package is still open.
  if (document_status_ != 0) return;
  package_->AddRef();
  document_ = std::move(document);
}

std::unique_ptr<OfdFile> OfdFile::Fixture(const std::string& name) {
  return std::make_unique<OfdFile>(
      testsupport::ReadFile(testsupport::SourcePath("tests/fixtures/ofd/" + name)));
}

std::unique_ptr<COFD_Page> OfdFile::Page(int index) const {
  if (!document_) return nullptr;
  return std::unique_ptr<COFD_Page>(document_->LoadPage(index, 1));
}

bool OfdFile::ReadPart(const char* location, std::vector<unsigned char>* out) const {
  if (!package_) return false;
  ICA_StreamReader* reader = package_->LoadRawStream(document_.get(), location, 1);
  if (!reader) return false;
  std::vector<unsigned char> bytes(reader->GetSize());
  reader->SetPosition(0);
  size_t got = bytes.empty() ? 0 : reader->ReadBlock(bytes.data(), bytes.size());
  reader->Release();
  // Cuts the buffer to what was really read, so a short read leaves no zero-filled tail.
  bytes.resize(got);
  *out = std::move(bytes);
  return true;
}

}  // namespace ofdtest
