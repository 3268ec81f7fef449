#ifndef VARNEL_TESTS_PLATFORM_SIGN_LOADED_DOCUMENT_H_
#define VARNEL_TESTS_PLATFORM_SIGN_LOADED_DOCUMENT_H_

#include <memory>
#include <string>
#include <vector>

#include "platform/cofd_document.h"
#include "platform/cofd_package.h"
#include "platform/ofd_verifysignatures.h"

// The first document of an OFD package held in memory, loaded through the
// platform contract as a viewer would.
class LoadedDocument {
 public:
  explicit LoadedDocument(std::vector<unsigned char> bytes);
  ~LoadedDocument();
  LoadedDocument(const LoadedDocument&) = delete;
  LoadedDocument& operator=(const LoadedDocument&) = delete;

  // Null when the package or its first document does not load.
  const COFD_Document* document() const { return document_.get(); }

 private:
  std::vector<unsigned char> bytes_;
  COFD_Package* package_ = nullptr;
  std::unique_ptr<COFD_Document> document_;
};

// The reports of a package's first document; `loaded` false when it does not load.
std::vector<OFD_SignatureReport> VerifyBytes(const std::vector<unsigned char>& bytes,
                                             bool* loaded = nullptr);
std::vector<OFD_SignatureReport> VerifyFile(const std::string& path);

#endif  // VARNEL_TESTS_PLATFORM_SIGN_LOADED_DOCUMENT_H_
