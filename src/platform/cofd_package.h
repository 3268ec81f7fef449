#ifndef VARNEL_PLATFORM_COFD_PACKAGE_H_
#define VARNEL_PLATFORM_COFD_PACKAGE_H_

#include "ca_export.h"
#include "ca_object.h"
#include "cca_string.h"

class COFD_Document;
class ICA_StreamReader;
class ICA_XMLNode;

// An OFD package (a ZIP container with OFD.xml at its root).
//
// Reference count: a package starts at 0; a document loaded from it holds
// one reference, which its creator adds with AddRef() after LoadDocument and
// which the document's destructor gives back. The package is destroyed by its
// creator (delete) after ClosePackage(), once no document holds it.
//
// Threads: once loaded, parts may be read from any number of threads at once
// (LoadRawStream, and the documents and pages over it); the reference count
// is atomic. LoadFromStream, ClosePackage and deleting need it idle.
class CA_EXPORT COFD_Package : public CCA_Object {
 public:
  COFD_Package();
  virtual ~COFD_Package();
  COFD_Package(const COFD_Package&) = delete;
  COFD_Package& operator=(const COFD_Package&) = delete;

  // 1 when the stream looks like an OFD package (a ZIP whose entries include
  // OFD.xml); 0 otherwise. Reads from the current position.
  static int CheckFileType(ICA_StreamReader* reader);

  // Opens the container and parses OFD.xml. With `takeOver` 1 the package
  // owns the reader and releases it on ClosePackage. 0 when loaded; non-zero
  // for a stream that is no OFD package, a package past the limits below, or
  // an unreadable OFD.xml.
  int LoadFromStream(ICA_StreamReader* reader, int takeOver);
  void ClosePackage();

  int GetDocumentCount() const;
  // The DocBody element of document `index` (the node LoadDocument takes), or
  // null.
  ICA_XMLNode* GetDocument(int index) const;

  // A new reader over the bytes of a part, or null. `location` is resolved
  // against the document's folder, or from the package root when it starts
  // with "/"; one that would leave the package, has a URL scheme or is a
  // system path gives null. A part name matches case-blind when exactly one
  // entry does. `flag` is accepted for the contract (1: whole part in memory).
  ICA_StreamReader* LoadRawStream(COFD_Document* document, const CCA_String& location, int flag);

  // Why the last load or part read of this package failed, in one line that
  // names the cause ("too many entries (100000 > 20000)"); empty when none
  // failed. Parts read from several threads share it: the document and page
  // keep their own.
  CCA_String GetLastError() const;

  int AddRef();
  int ReleaseRef();
  int GetRefCount() const;

  struct Impl;

 private:
  // The platform's own code reaches the Impl (platform/base/ca_implaccess.h).
  friend struct CA_ImplAccess;
  Impl* impl_ = nullptr;
};

// Limits against hostile packages; past them loading or a part read fails
// with an error that names the limit.
constexpr long long OFD_MAX_ENTRIES = 20000;
constexpr long long OFD_MAX_ENTRY_BYTES = 256ll << 20;
// Signatures of one document's signature list (entries past it are not read).
constexpr int OFD_MAX_SIGNATURES = 1000;
constexpr long long OFD_MAX_TOTAL_BYTES = 1024ll << 20;
constexpr int OFD_MAX_XML_DEPTH = 256;
// Elements (and CDATA sections) of one XML part.
constexpr long long OFD_MAX_XML_ELEMENTS = 2000000;
// Memory the parsed XML parts of one package may hold at once: each part is
// charged an estimate of its tree (its bytes, 80 bytes a node, 48 an
// attribute) from a scan made while it is inflated, so that a part that
// cannot fit is refused before it is parsed.
constexpr long long OFD_XML_BUDGET_BYTES = 256ll << 20;

#endif  // VARNEL_PLATFORM_COFD_PACKAGE_H_
