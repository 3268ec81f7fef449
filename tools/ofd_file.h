#ifndef VARNEL_TOOLS_OFD_FILE_H_
#define VARNEL_TOOLS_OFD_FILE_H_

#include <memory>
#include <string>
#include <vector>

#include "platform/cofd_document.h"
#include "platform/cofd_package.h"
#include "platform/cofd_page.h"
#include "varnel/owners.h"

namespace cli {

// An OFD package opened from a file. Documents and pages taken from it must
// be released before it.
class OfdFile {
 public:
  OfdFile() = default;
  OfdFile(const OfdFile&) = delete;
  OfdFile& operator=(const OfdFile&) = delete;

  // False with `error` set when the file cannot be read or is no OFD package.
  bool Open(const std::string& path, std::string& error);
  int DocumentCount() const;
  COFD_Package* package() const { return package_.get(); }
  // Document `index`, holding its reference on the package; null, with
  // `error` set when given, when it does not load.
  std::unique_ptr<COFD_Document> LoadDocument(int index, std::string* error = nullptr) const;

 private:
  std::vector<unsigned char> bytes_;  // read in place by the package
  varnel::PackagePtr package_;
};

// Page `number` (from 1) of the first document, its contents parsed when
// `parse`; false with `error` set otherwise.
bool LoadPageOfFirstDocument(const OfdFile& file, int number, bool parse,
                             std::unique_ptr<COFD_Document>& document,
                             std::unique_ptr<COFD_Page>& page, std::string& error);

// Page `number` (from 1) of a loaded document, as above; null with `error`
// set. Safe from several threads over one document.
std::unique_ptr<COFD_Page> LoadPageOf(COFD_Document& document, int number, bool parse,
                                      std::string& error);

// "DOC: TEXT" lines of what loading the document left out.
std::vector<std::string> DocumentWarnings(const COFD_Document& document);
// "page N: TEXT" lines of what loading and parsing page `number` left out.
std::vector<std::string> PageWarnings(const COFD_Page& page, int number);

}  // namespace cli

#endif  // VARNEL_TOOLS_OFD_FILE_H_
