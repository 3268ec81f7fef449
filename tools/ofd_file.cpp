/*
 * Reads an OFD file into memory, opens the package over those bytes, and hands out documents and
 * then pages, turning each failure into an error text. Open must succeed before a document can be
 * loaded. Indexes count from 0 inside, while page numbers and messages count from 1.
 */
#include "ofd_file.h"

#include "file_io.h"
#include "platform/ica_streamreader.h"

namespace cli {

bool OfdFile::Open(const std::string& path, std::string& error) {
  if (!ReadWholeFile(path, bytes_, error)) return false;
  // The reader works on bytes_ itself, so the vector must not change or go away while the package
  // is in use.
  ICA_StreamReader* reader =
      ICA_StreamReader::CreateMemoryStreamReader(bytes_.data(), bytes_.size(), 0);
  if (!reader) {
    error = "out of memory reading " + path;
    return false;
  }
  if (COFD_Package::CheckFileType(reader) != 1) {
    reader->Release();
    error = path + " is not an OFD package";
    return false;
  }
  // The type check has used the same reader; loading has to start from the first byte.
  reader->SetPosition(0);
  package_.reset(new COFD_Package);
  if (package_->LoadFromStream(reader, 1) != 0) {
    error = path + ": " + package_->GetLastError().c_str();
    return false;
  }
  return true;
}

int OfdFile::DocumentCount() const { return package_ ? package_->GetDocumentCount() : 0; }

std::unique_ptr<COFD_Document> OfdFile::LoadDocument(int index, std::string* error) const {
  // A file that was never opened takes the same path as an index out of range: index 0 then
  // reports "no document 1".
  ICA_XMLNode* body = package_ ? package_->GetDocument(index) : nullptr;
  if (!body) {
    if (error) *error = "the package has no document " + std::to_string(index + 1);
    return nullptr;
  }
  std::unique_ptr<COFD_Document> document(new COFD_Document);
  if (document->LoadDocument(package_.get(), body, index) != 0) {
    if (error) *error = document->GetLastError().c_str();
    return nullptr;
  }
  // Added only once the document has loaded; the failing returns above add no reference.
  package_->AddRef();
  return document;
}

bool LoadPageOfFirstDocument(const OfdFile& file, int number, bool parse,
                             std::unique_ptr<COFD_Document>& document,
                             std::unique_ptr<COFD_Page>& page, std::string& error) {
  document = file.LoadDocument(0, &error);
  if (!document) return false;
  // When the page fails, the document stays loaded in the caller's pointer and page is null.
  page = LoadPageOf(*document, number, parse, error);
  return page != nullptr;
}

std::unique_ptr<COFD_Page> LoadPageOf(COFD_Document& document, int number, bool parse,
                                      std::string& error) {
  int count = document.GetPageCount();
  if (number < 1 || number > count) {
    error = "no page " + std::to_string(number) + " (the document has " + std::to_string(count) +
            ")";
    return nullptr;
  }
  std::unique_ptr<COFD_Page> page(document.LoadPage(number - 1, parse ? 1 : 0));
  if (!page) {
    error = "page " + std::to_string(number) + " does not load";
    return nullptr;
  }
  // Here 0 means failure, the reverse of LoadDocument and LoadFromStream. The page is already
  // owned, so returning null frees it.
  if (parse && page->ParseContents() == 0) {
    error = "page " + std::to_string(number) + ": " + page->GetLastError().c_str();
    return nullptr;
  }
  return page;
}

std::vector<std::string> DocumentWarnings(const COFD_Document& document) {
  std::vector<std::string> lines;
  for (int i = 0; i < document.GetWarningCount(); ++i) {
    lines.push_back(std::string("document: ") + document.GetWarning(i).c_str());
  }
  return lines;
}

// The number only labels the lines, as in "page 3, TEXT"; it should be the one the page was loaded
// with.
std::vector<std::string> PageWarnings(const COFD_Page& page, int number) {
  std::vector<std::string> lines;
  for (int i = 0; i < page.GetWarningCount(); ++i) {
    lines.push_back("page " + std::to_string(number) + ", " + page.GetWarning(i).c_str());
  }
  return lines;
}

}  // namespace cli
