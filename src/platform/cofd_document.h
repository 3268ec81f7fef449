#ifndef VARNEL_PLATFORM_COFD_DOCUMENT_H_
#define VARNEL_PLATFORM_COFD_DOCUMENT_H_

#include "ca_export.h"
#include "ca_object.h"
#include "cca_string.h"

class COFD_Package;
class COFD_Page;
class ICA_XMLNode;

// One document of a package: Document.xml with its common data, pages,
// annotations and signatures.
//
// Threads: once LoadDocument has returned, the document is read-only and any
// number of threads may load, parse and draw its pages at once (each its own
// COFD_Page), read its page count and package and ask its warnings; its
// fonts and pictures are shared by those pages and safe to share. Loading
// into it and deleting it need it idle on every other thread, and its pages
// deleted first.
class CA_EXPORT COFD_Document : public CCA_Object {
 public:
  COFD_Document();
  // Gives back the reference on the package that its loader added.
  virtual ~COFD_Document();
  COFD_Document(const COFD_Document&) = delete;
  COFD_Document& operator=(const COFD_Document&) = delete;

  // Loads the document whose DocBody is `docBody` (COFD_Package::GetDocument).
  // `index` is accepted for the contract (-1: not known). 0 when loaded.
  int LoadDocument(COFD_Package* package, ICA_XMLNode* docBody, int index);

  COFD_Package* GetPackage() const;
  int GetPageCount() const;
  // A new page object (the caller deletes it), or null. With `parse` 0 only
  // the page's size and annotations are read; with 1 the same, contents are
  // still parsed by COFD_Page::ParseContents.
  COFD_Page* LoadPage(int index, int parse);
  // The folder of Document.xml inside the package ("Doc_0/").
  CCA_String GetDocumentFolder() const;

  // Why LoadDocument failed, in one line that names the cause; empty after
  // a load.
  CCA_String GetLastError() const;
  // What loading left out (a resource, annotation or signature part that
  // cannot be read, a seal whose files are missing), one line each.
  int GetWarningCount() const;
  CCA_String GetWarning(int index) const;

  struct Impl;

 private:
  // The platform's own code reaches the Impl (platform/base/ca_implaccess.h).
  friend struct CA_ImplAccess;
  Impl* impl_ = nullptr;
};

#endif  // VARNEL_PLATFORM_COFD_DOCUMENT_H_
