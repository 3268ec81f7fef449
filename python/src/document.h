#ifndef VARNEL_PYTHON_DOCUMENT_H_
#define VARNEL_PYTHON_DOCUMENT_H_

#include <pybind11/pybind11.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/cofd_document.h"
#include "platform/cofd_package.h"
#include "platform/cofd_page.h"
#include "varnel/owners.h"
#include "varnel/varnel.h"

namespace vpy {

// The bytes of a package, the package read over them, its first document and
// the seal layer of that document. Read-only once opened; pages share it.
class LoadedDocument {
 public:
  // Throws Error (unreadable input) with the CLI's message.
  LoadedDocument(std::vector<unsigned char> bytes, std::string name);
  ~LoadedDocument();
  LoadedDocument(const LoadedDocument&) = delete;
  LoadedDocument& operator=(const LoadedDocument&) = delete;

  const std::string& name() const { return name_; }
  const std::vector<unsigned char>& bytes() const { return bytes_; }
  COFD_Package* package() const { return package_.get(); }
  COFD_Document* document() const { return document_.get(); }
  varnel::Varnel& seals() { return *seals_; }
  int page_count() const { return document_->GetPageCount(); }

 private:
  std::vector<unsigned char> bytes_;
  std::string name_;
  varnel::ReaderPtr reader_;
  varnel::PackagePtr package_;
  varnel::DocumentPtr document_;
  std::unique_ptr<varnel::Varnel> seals_;
};

// One page: loaded on first use, its contents parsed once.
class Page {
 public:
  Page(std::shared_ptr<LoadedDocument> document, int index);

  int index() const { return index_; }
  float width_mm();
  float height_mm();
  // The page with its size and annotations read; throws when it does not load.
  COFD_Page& Header();
  // What loading and parsing have left out so far, one line each.
  std::vector<std::string> Warnings();
  // The page with its contents parsed, for drawing; throws when it cannot be.
  COFD_Page& Parsed();
  LoadedDocument& document() { return *document_; }

 private:
  COFD_Page& Loaded();

  std::shared_ptr<LoadedDocument> document_;
  int index_;
  std::mutex mutex_;
  varnel::PagePtr page_;
  bool parsed_ = false;
};

// The Python Document: the loaded document and its pages, made on demand.
class Document {
 public:
  explicit Document(std::shared_ptr<LoadedDocument> loaded);
  int size() const { return loaded_->page_count(); }
  std::shared_ptr<Page> page(int index);
  const std::shared_ptr<LoadedDocument>& loaded() const { return loaded_; }

 private:
  std::shared_ptr<LoadedDocument> loaded_;
  std::mutex mutex_;
  std::vector<std::shared_ptr<Page>> pages_;
};

// Reads a file whole; throws Error (unreadable input) with the CLI's message.
std::vector<unsigned char> ReadFile(const std::string& path);

void BindDocument(pybind11::module_& module);

}  // namespace vpy

#endif  // VARNEL_PYTHON_DOCUMENT_H_
