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

// One page: loaded on first use, its contents parsed once. A platform page
// belongs to one thread at a time, so every use holds the page's lock:
// different pages draw in parallel, one page's draws take turns.
class Page {
 public:
  Page(std::shared_ptr<LoadedDocument> document, int index);

  // The page, loaded (and parsed when `parse`), for as long as this lives;
  // throws Error when it does not load or parse.
  class Use {
   public:
    Use(Page& page, bool parse);
    COFD_Page& operator*() const { return *page_; }
    COFD_Page* operator->() const { return page_; }

   private:
    std::unique_lock<std::mutex> lock_;
    COFD_Page* page_;
  };

  int index() const { return index_; }
  float width_mm();
  float height_mm();
  // What loading and parsing have left out so far, one line each.
  std::vector<std::string> Warnings();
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
