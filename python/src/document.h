#ifndef VARNEL_PYTHON_DOCUMENT_H_
#define VARNEL_PYTHON_DOCUMENT_H_

#include <pybind11/pybind11.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "varnel/host.h"

namespace vpy {

// One page: loaded on first use, its contents parsed once. A platform page
// belongs to one thread at a time, so every use holds the page's lock:
// different pages draw in parallel, one page's draws take turns.
class Page {
 public:
  Page(std::shared_ptr<const varnel::host::Document> document, int index);

  // The page, loaded (and parsed when `parse`), for as long as this lives;
  // throws Error when it does not load or parse.
  class Use {
   public:
    Use(Page& page, bool parse);
    varnel::host::Page& operator*() const { return *page_; }
    varnel::host::Page* operator->() const { return page_; }

   private:
    std::unique_lock<std::mutex> lock_;
    varnel::host::Page* page_;
  };

  int index() const { return index_; }
  const varnel::host::Document& document() const { return *document_; }

 private:
  varnel::host::Page& Loaded();

  std::shared_ptr<const varnel::host::Document> document_;
  int index_;
  std::mutex mutex_;
  std::unique_ptr<varnel::host::Page> page_;
};

// The Python Document: the first document of a package and its pages, made
// on demand.
class Document {
 public:
  explicit Document(std::shared_ptr<varnel::host::Document> loaded);
  int size() const { return loaded_->PageCount(); }
  std::shared_ptr<Page> page(int index);
  const varnel::host::Document& loaded() const { return *loaded_; }

 private:
  std::shared_ptr<varnel::host::Document> loaded_;
  std::mutex mutex_;
  std::vector<std::shared_ptr<Page>> pages_;
};

// Bytes from bytes-like data or a path, for calls that take either; `name`
// is what messages call them. Throws Error (unreadable input).
std::vector<unsigned char> BytesOf(const pybind11::object& source, std::string& name);

// Host facts as Python objects: dicts, lists, str, int, float, bool, None.
pybind11::object ToPython(const varnel::host::Value& value);

void BindDocument(pybind11::module_& module);

}  // namespace vpy

#endif  // VARNEL_PYTHON_DOCUMENT_H_
