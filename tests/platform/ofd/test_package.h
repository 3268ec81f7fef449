#ifndef VARNEL_TESTS_PLATFORM_OFD_TEST_PACKAGE_H_
#define VARNEL_TESTS_PLATFORM_OFD_TEST_PACKAGE_H_

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/cofd_document.h"
#include "platform/cofd_package.h"
#include "platform/cofd_page.h"

namespace ofdtest {

using Entries = std::vector<std::pair<std::string, std::string>>;

// A ZIP archive (deflated entries) holding `entries` in order, written by the
// tests' one ZIP writer (support/zip_writer.h).
std::vector<unsigned char> BuildZip(const Entries& entries);

// OFD.xml naming one document at `docRoot`, with an optional Signatures.
std::string OfdXml(const std::string& docRoot = "Doc_0/Document.xml",
                   const std::string& signatures = "");
// Document.xml with one page per BaseLoc (IDs 1, 2, ...), extra CommonData
// children and extra Document children.
std::string DocumentXml(const std::vector<std::string>& pages, const std::string& common = "",
                        const std::string& extra = "");
// A page Content.xml with one layer holding `objects`.
std::string PageXml(const std::string& objects, const std::string& head = "");

// A loaded package, its first document and its pages, released in order.
class Loaded {
 public:
  explicit Loaded(const Entries& entries);
  ~Loaded();
  bool ok() const { return document_ != nullptr; }
  COFD_Package* package() { return package_; }
  COFD_Document* document() { return document_; }
  // A page owned by this object (null when it cannot be loaded).
  COFD_Page* Page(int index, bool parse = true);

 private:
  std::vector<unsigned char> bytes_;
  COFD_Package* package_ = nullptr;
  COFD_Document* document_ = nullptr;
  std::vector<COFD_Page*> pages_;
};

}  // namespace ofdtest

#endif  // VARNEL_TESTS_PLATFORM_OFD_TEST_PACKAGE_H_
