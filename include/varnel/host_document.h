#ifndef VARNEL_HOST_DOCUMENT_H_
#define VARNEL_HOST_DOCUMENT_H_

// The host layer: what every front end (the command line, the Python
// package, the browser binding, the examples, a host of your own) does
// between a file and a drawn page, written once. Open a package from a path
// or bytes, take its documents and pages, draw a page with its seals
// (host_draw.h), turn seal data into a finished picture (host_seal.h),
// verify signatures (host_signatures.h), tell what a file is
// (host_facts.h) and read it as data: attachments, tags, an invoice
// (host_document_data.h). host.h includes them all.
//
// Set-up first: one PlatformScope for the process, before any other call.
//
// Failures return null or false and fill an Error with one line that names
// the cause, in the words the command line prints. Nothing here writes to
// standard output or error.
//
// Threads: a Package and its Documents are read-only once loaded; any
// number of threads may load and draw pages of one Document at once. A Page
// is one thread's at a time (load it once per thread).

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/cca_geometry.h"
#include "varnel.h"

class COFD_Document;
class COFD_Package;
class COFD_Page;
class OFD_TrustStore;

namespace varnel {
namespace host {

// Sets up the platform for a host: the context (CCA_Context::Create) and the
// raster device creator (SetDeviceCreator(CA_CreateRasterDevice)); destroys
// the context when it ends. One for the process, made before any other
// call and outliving every object of the platform.
class VARNEL_EXPORT PlatformScope {
 public:
  PlatformScope();
  ~PlatformScope();
  PlatformScope(const PlatformScope&) = delete;
  PlatformScope& operator=(const PlatformScope&) = delete;
};

// What kind of failure an Error is: the Python package raises one exception
// class per kind.
enum class ErrorKind {
  kGeneral,
  kUnreadableInput,  // a file that cannot be read, or is no OFD package
  kUnknownSealData,  // seal data that gives no picture
  kFontNotFound,     // a stamp text font that cannot be loaded
};

struct Error {
  ErrorKind kind = ErrorKind::kGeneral;
  std::string message;  // one line, no trailing newline
};

// The whole of a regular file; false with `error` (unreadable input) set
// when it cannot be read.
VARNEL_EXPORT bool ReadFile(const std::string& path, std::vector<unsigned char>& bytes,
                            Error& error);
// As ReadFile, with "-" for standard input: for command lines.
VARNEL_EXPORT bool ReadInput(const std::string& path, std::vector<unsigned char>& bytes,
                             Error& error);

class Document;
class Page;

// An OFD package read in place over its bytes. Its documents hold it alive.
class VARNEL_EXPORT Package : public std::enable_shared_from_this<Package> {
 public:
  // The file at `path` ("-": standard input). Null with `error` set when it
  // cannot be read or is no OFD package ("NAME is not an OFD package").
  static std::shared_ptr<Package> Open(const std::string& path, Error& error);
  // The package in `bytes`; `name` is what messages call it ("<bytes>").
  static std::shared_ptr<Package> FromBytes(std::vector<unsigned char> bytes,
                                            const std::string& name, Error& error);
  ~Package();
  Package(const Package&) = delete;
  Package& operator=(const Package&) = delete;

  const std::string& name() const;
  const std::vector<unsigned char>& bytes() const;
  int DocumentCount() const;
  // Document `index` (from 0); null with `error` set when it does not load.
  std::shared_ptr<Document> LoadDocument(int index, Error& error) const;
  COFD_Package& platform() const;

  struct Impl;

 private:
  explicit Package(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// One loaded document and its seal layer (the varnel::Varnel whose cache
// every draw of its pages shares). Its pages hold it alive.
class VARNEL_EXPORT Document : public std::enable_shared_from_this<Document> {
 public:
  ~Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  int index() const;  // in its package, from 0
  const Package& package() const;
  int PageCount() const;
  // Page `index` (from 0), its contents parsed when `parse`; null with
  // `error` set ("no page 9 (the document has 3)", "page 2: ...").
  std::unique_ptr<Page> LoadPage(int index, bool parse, Error& error) const;
  // What loading the document left out, one line each, as the platform
  // words it.
  std::vector<std::string> Warnings() const;
  // The signed values (OFD_SignatureReport::signedValue) of the signatures
  // that are not valid, verified once on first use; safe from any thread.
  const std::set<std::string>& SignedValuesNotValid() const;
  // The signed values of the signatures that are not valid or, checked
  // against `trust`, not trusted; with no anchors in `trust` the same as
  // SignedValuesNotValid. Verified at each call.
  std::set<std::string> SignedValuesNotTrusted(const OFD_TrustStore& trust) const;

  COFD_Document& platform() const;
  varnel::Varnel& seals() const;

  struct Impl;

 private:
  friend class Package;
  explicit Document(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// A seal annotation's place on the page, in page millimetres.
struct SealPlace {
  CCA_GRect boundary;
  CCA_GRect clip;  // IsRectNull() when the annotation has none
};

// One page of a loaded document; one thread's at a time.
class VARNEL_EXPORT Page {
 public:
  ~Page();
  Page(const Page&) = delete;
  Page& operator=(const Page&) = delete;

  int index() const;  // from 0; messages say "page index+1"
  const Document& document() const;
  float WidthMm() const;
  float HeightMm() const;
  // Parses the contents once; false with `error` set when they cannot be
  // read at all.
  bool Parse(Error& error);
  bool parsed() const;
  // What loading (and parsing) the page left out, one line each, as the
  // platform words it.
  std::vector<std::string> Warnings() const;
  std::vector<SealPlace> Seals() const;

  COFD_Page& platform() const;

  struct Impl;

 private:
  friend class Document;
  explicit Page(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace host
}  // namespace varnel

#endif  // VARNEL_HOST_DOCUMENT_H_
