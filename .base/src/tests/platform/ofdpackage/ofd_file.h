#ifndef VARNEL_TESTS_PLATFORM_OFDPACKAGE_OFD_FILE_H_
#define VARNEL_TESTS_PLATFORM_OFDPACKAGE_OFD_FILE_H_

#include <memory>
#include <string>
#include <vector>

#include "platform/cofd_document.h"
#include "platform/cofd_package.h"
#include "platform/cofd_page.h"

namespace ofdtest {

// A package loaded from bytes the way the library loads a seal: memory
// reader, package, first document. Whatever step fails leaves the later
// members null; they are released in the contract's order (document, then
// ClosePackage, then the package).
class OfdFile {
 public:
  explicit OfdFile(std::vector<unsigned char> bytes);
  OfdFile(const OfdFile&) = delete;
  OfdFile& operator=(const OfdFile&) = delete;

  // Loads tests/fixtures/ofd/<name>; a missing file gives empty bytes.
  static std::unique_ptr<OfdFile> Fixture(const std::string& name);

  // LoadFromStream's result (0 = loaded).
  int load_status() const { return load_status_; }
  COFD_Package* package() const { return package_.get(); }
  // The first document, or null when the package has none or it did not load.
  COFD_Document* document() const { return document_.get(); }
  int document_status() const { return document_status_; }
  const std::vector<unsigned char>& bytes() const { return bytes_; }

  // LoadPage(index, 1); null when there is no document or no such page.
  std::unique_ptr<COFD_Page> Page(int index) const;
  // A part through LoadRawStream; false (and `out` untouched) for no stream.
  bool ReadPart(const char* location, std::vector<unsigned char>* out) const;

 private:
  struct PackageCloser {
    void operator()(COFD_Package* package) const;
  };

  std::vector<unsigned char> bytes_;  // read in place by the package's reader
  // Members, so that an out-of-memory exception half-way through the
  // constructor still releases them, the document first.
  std::unique_ptr<COFD_Package, PackageCloser> package_;
  std::unique_ptr<COFD_Document> document_;
  int load_status_ = -1;
  int document_status_ = -1;
};

}  // namespace ofdtest

#endif  // VARNEL_TESTS_PLATFORM_OFDPACKAGE_OFD_FILE_H_
