/*
 * Loads an OFD fixture from memory and owns the resulting package and document, so that tests can
 * create seal media that belong to a real document. The constructor reports no error: after a
 * failed load GetDocument returns null, which a test should check before using Media.
 */
#ifndef VARNEL_TESTS_SEALSOURCE_HOLDER_DOCUMENT_H_
#define VARNEL_TESTS_SEALSOURCE_HOLDER_DOCUMENT_H_

#include <memory>
#include <string>
#include <vector>

#include "platform/cofd_document.h"
#include "platform/cofd_multimedia.h"
#include "platform/cofd_package.h"
#include "platform/ica_streamreader.h"
#include "support/fixtures.h"

namespace testsupport {

// An OFD document loaded from a fixture, serving as the resource container
// of seal media made by the test.
class HolderDocument : public COFD_ResourceContainer {
 public:
  explicit HolderDocument(const std::string& relative)
      : bytes_(ReadFile(SourcePath("tests/fixtures/" + relative))) {
    package_ = new COFD_Package;
    ICA_StreamReader* reader =
        ICA_StreamReader::CreateMemoryStreamReader(bytes_.data(), bytes_.size(), 0);
    // Leaves document_ null when the package cannot be read or has no first document; the
    // destructor copes with that, as deleting null does nothing.
    if (package_->LoadFromStream(reader, 1) != 0 || !package_->GetDocument(0)) return;
    document_ = new COFD_Document;
    if (document_->LoadDocument(package_, package_->GetDocument(0), -1) != 0) {
      delete document_;
      document_ = nullptr;
      return;
    }
    package_->AddRef();
  }
  // The document goes before the package it was loaded from. bytes_, which the reader was created
  // over, is destroyed only after this body has run.
  ~HolderDocument() override {
    delete document_;
    package_->ClosePackage();
    delete package_;
  }

  COFD_Document* GetDocument() const override { return document_; }
  COFD_Package* package() const { return package_; }

  // A medium of this document with the two locations.
  std::unique_ptr<COFD_MultiMedia> Media(const char* first, const char* second) {
    // The caller owns the medium, while this holder is passed as its container.
    return std::unique_ptr<COFD_MultiMedia>(new COFD_MultiMedia(this, first, second));
  }

 private:
  std::vector<unsigned char> bytes_;
  COFD_Package* package_ = nullptr;
  COFD_Document* document_ = nullptr;
};

}  // namespace testsupport

#endif  // VARNEL_TESTS_SEALSOURCE_HOLDER_DOCUMENT_H_
