#ifndef VARNEL_PLATFORM_HOST_HOST_OBJECTS_H_
#define VARNEL_PLATFORM_HOST_HOST_OBJECTS_H_

// What the host layer's handles hold.

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "varnel/host_document.h"
#include "varnel/owners.h"
#include "varnel/varnel.h"

namespace varnel {
namespace host {

struct Package::Impl {
  std::vector<unsigned char> bytes;  // read in place by the package
  std::string name;
  varnel::ReaderPtr reader;
  varnel::PackagePtr package;

  ~Impl() {
    package.reset();  // before the reader it reads
    reader.reset();
  }
};

struct Document::Impl {
  std::shared_ptr<const Package> package;
  int index = 0;
  varnel::DocumentPtr document;
  std::unique_ptr<varnel::Varnel> seals;
  mutable std::once_flag verified;
  mutable std::set<std::string> notValid;

  ~Impl() {
    seals.reset();  // the seal layer, then the document, before the package
    document.reset();
  }
};

struct Page::Impl {
  std::shared_ptr<const Document> document;
  int index = 0;
  varnel::PagePtr page;
  bool parsed = false;
};

}  // namespace host
}  // namespace varnel

#endif  // VARNEL_PLATFORM_HOST_HOST_OBJECTS_H_
