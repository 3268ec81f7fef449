/*
 * Turns the bytes of an OFD package into a chain of handles: a package, its documents, their
 * pages. Each step checks its result, fills the caller's Error and returns null on failure, and
 * leaves the Error alone on success. A page holds a shared pointer to its document, and a document
 * one to its package, so a caller may drop the outer handles and keep a page. The signature
 * queries run on a loaded document and sort signed values by the state that verification reports.
 */
#include "varnel/host_document.h"

#include "host/host_objects.h"
#include "platform/cofd_annotationseal.h"
#include "platform/cofd_document.h"
#include "platform/cofd_package.h"
#include "platform/cofd_page.h"
#include "platform/ica_streamreader.h"
#include "platform/ofd_truststore.h"
#include "platform/ofd_verifysignatures.h"

namespace varnel {
namespace host {

namespace {

Error Unreadable(std::string message) { return Error{ErrorKind::kUnreadableInput, std::move(message)}; }

}  // namespace

Package::Package(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Package::~Package() = default;

std::shared_ptr<Package> Package::Open(const std::string& path, Error& error) {
  std::vector<unsigned char> bytes;
  if (!ReadInput(path, bytes, error)) return nullptr;
  return FromBytes(std::move(bytes), path, error);
}

// Open comes through here too, with the path as `name`; the name is kept for the handle and starts
// the error messages.
std::shared_ptr<Package> Package::FromBytes(std::vector<unsigned char> bytes,
                                            const std::string& name, Error& error) {
  std::unique_ptr<Impl> impl(new Impl);
  // The bytes must reach their final home before the reader is made, since the reader is given a
  // pointer into this vector. Impl stays at one heap address when its owner moves into the
  // Package, so that pointer holds.
  impl->bytes = std::move(bytes);
  impl->name = name;
  impl->reader.reset(
      ICA_StreamReader::CreateMemoryStreamReader(impl->bytes.data(), impl->bytes.size(), 0));
  if (!impl->reader) throw std::bad_alloc();
  if (COFD_Package::CheckFileType(impl->reader.get()) != 1) {
    error = Unreadable(name + " is not an OFD package");
    return nullptr;
  }
  // The file type check reads from the same reader, so loading starts again from the first byte.
  impl->reader->SetPosition(0);
  impl->package.reset(new COFD_Package);
  if (impl->package->LoadFromStream(impl->reader.get(), 0) != 0) {
    error = Unreadable(name + ": " + impl->package->GetLastError().c_str());
    return nullptr;
  }
  // Held by a shared_ptr from the start, because LoadDocument calls shared_from_this on it.
  return std::shared_ptr<Package>(new Package(std::move(impl)));
}

const std::string& Package::name() const { return impl_->name; }
const std::vector<unsigned char>& Package::bytes() const { return impl_->bytes; }
int Package::DocumentCount() const { return impl_->package->GetDocumentCount(); }
COFD_Package& Package::platform() const { return *impl_->package; }

// `index` counts from 0 and messages count from 1: index 2 in a package of two documents gives
// "the package has no document 3". A negative index is refused before the platform is asked.
std::shared_ptr<Document> Package::LoadDocument(int index, Error& error) const {
  ICA_XMLNode* body = index >= 0 ? impl_->package->GetDocument(index) : nullptr;
  if (!body) {
    error = Unreadable("the package has no document " + std::to_string(index + 1));
    return nullptr;
  }
  std::unique_ptr<Document::Impl> impl(new Document::Impl);
  impl->document.reset(new COFD_Document);
  if (impl->document->LoadDocument(impl_->package.get(), body, index) != 0) {
    error = Unreadable(impl->document->GetLastError().c_str());
    return nullptr;
  }
  impl_->package->AddRef();
  impl->package = shared_from_this();
  impl->index = index;
  // Built on the platform document, so it comes after a successful load and is torn down before
  // that document.
  impl->seals.reset(new varnel::Varnel(impl->document.get()));
  return std::shared_ptr<Document>(new Document(std::move(impl)));
}

Document::Document(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Document::~Document() = default;

int Document::index() const { return impl_->index; }
const Package& Document::package() const { return *impl_->package; }
int Document::PageCount() const { return impl_->document->GetPageCount(); }
COFD_Document& Document::platform() const { return *impl_->document; }
varnel::Varnel& Document::seals() const { return *impl_->seals; }

std::vector<std::string> Document::Warnings() const {
  const COFD_Document& document = *impl_->document;
  std::vector<std::string> lines;
  for (int i = 0; i < document.GetWarningCount(); ++i) lines.push_back(document.GetWarning(i).c_str());
  return lines;
}

// The first call verifies and fills the set; later calls return the same set, and call_once makes
// concurrent first calls wait for one run. The reference is good as long as the document handle
// lives. States other than kValid count as not valid, and reports without a signed value are left
// out.
const std::set<std::string>& Document::SignedValuesNotValid() const {
  std::call_once(impl_->verified, [this] {
    std::vector<OFD_SignatureReport> reports;
    OFD_VerifySignatures(impl_->document.get(), reports);
    for (const OFD_SignatureReport& report : reports) {
      if (report.state != OFD_SignatureState::kValid && !report.signedValue.empty()) {
        impl_->notValid.insert(report.signedValue);
      }
    }
  });
  return impl_->notValid;
}

// Without anchors this is a copy of the integrity result. With anchors it verifies again on each
// call, because the answer depends on the given store and cannot share the cached set. A signature
// that is kValid but whose trust is not kTrusted lands in the result.
std::set<std::string> Document::SignedValuesNotTrusted(const OFD_TrustStore& trust) const {
  if (trust.AnchorCount() == 0) return SignedValuesNotValid();
  std::vector<OFD_SignatureReport> reports;
  OFD_VerifySignatures(impl_->document.get(), reports, &trust);
  std::set<std::string> found;
  for (const OFD_SignatureReport& report : reports) {
    if ((report.state != OFD_SignatureState::kValid ||
         report.trust.state != OFD_TrustState::kTrusted) &&
        !report.signedValue.empty()) {
      found.insert(report.signedValue);
    }
  }
  return found;
}

std::unique_ptr<Page> Document::LoadPage(int index, bool parse, Error& error) const {
  const int count = PageCount();
  const std::string number = std::to_string(index + 1);
  // A page out of range is a kGeneral error, not unreadable input: index 5 of a document with 5
  // pages gives "no page 6 (the document has 5)".
  if (index < 0 || index >= count) {
    error = Error{ErrorKind::kGeneral,
                  "no page " + number + " (the document has " + std::to_string(count) + ")"};
    return nullptr;
  }
  std::unique_ptr<Page::Impl> impl(new Page::Impl);
  impl->page.reset(impl_->document->LoadPage(index, parse ? 1 : 0));
  if (!impl->page) {
    error = Error{ErrorKind::kUnreadableInput, "page " + number + " does not load"};
    return nullptr;
  }
  impl->document = shared_from_this();
  impl->index = index;
  std::unique_ptr<Page> page(new Page(std::move(impl)));
  // With `parse` false the page comes back unparsed and the caller may call Parse later. When
  // parsing fails here the page is dropped and `error` holds the reason from Parse.
  if (parse && !page->Parse(error)) return nullptr;
  return page;
}

Page::Page(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Page::~Page() = default;

int Page::index() const { return impl_->index; }
const Document& Page::document() const { return *impl_->document; }
float Page::WidthMm() const { return impl_->page->GetWidth(); }
float Page::HeightMm() const { return impl_->page->GetHeight(); }
COFD_Page& Page::platform() const { return *impl_->page; }
bool Page::parsed() const { return impl_->parsed; }

bool Page::Parse(Error& error) {
  if (impl_->parsed) return true;
  // Zero means failure here, the reverse of LoadFromStream and LoadDocument above. `parsed` stays
  // false then, so a later call tries again.
  if (impl_->page->ParseContents() == 0) {
    error = Error{ErrorKind::kUnreadableInput, "page " + std::to_string(impl_->index + 1) + ": " +
                                                   impl_->page->GetLastError().c_str()};
    return false;
  }
  impl_->parsed = true;
  return true;
}

std::vector<std::string> Page::Warnings() const {
  const COFD_Page& page = *impl_->page;
  std::vector<std::string> lines;
  for (int i = 0; i < page.GetWarningCount(); ++i) lines.push_back(page.GetWarning(i).c_str());
  return lines;
}

std::vector<SealPlace> Page::Seals() const {
  std::vector<SealPlace> places;
  const COFD_Page& page = *impl_->page;
  for (int i = 0; i < page.GetSealAnnotationCount(); ++i) {
    // Missing entries are skipped, so a position in the result need not be the platform's
    // annotation index.
    if (const COFD_AnnotationSeal* seal = page.GetSealAnnotation(i)) {
      places.push_back(SealPlace{seal->GetBoundary(), seal->GetClip()});
    }
  }
  return places;
}

}  // namespace host
}  // namespace varnel
