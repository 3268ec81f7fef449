#ifndef VARNEL_PLATFORM_COFD_PAGE_H_
#define VARNEL_PLATFORM_COFD_PAGE_H_

#include "ca_export.h"
#include "ca_object.h"
#include "cca_geometry.h"
#include "cca_matrix.h"
#include "cca_string.h"

class COFD_AnnotationSeal;
class COFD_Document;

// One page of a document. Created by COFD_Document::LoadPage; the caller
// deletes it.
//
// Threads: a page, with its seal annotations, is one thread's at a time
// (parsing fills it, drawing a seal tells its appearance the page). To draw
// the same page on two threads at once, load it twice: pages of one
// document, even the same one loaded twice, draw on any threads at once.
class CA_EXPORT COFD_Page : public CCA_Object {
 public:
  virtual ~COFD_Page();
  COFD_Page(const COFD_Page&) = delete;
  COFD_Page& operator=(const COFD_Page&) = delete;

  // Parses Content.xml with the page's templates and resources. Non-zero when
  // parsed; 0 when the contents cannot be read at all. A bad object costs
  // that object only. Objects past OFD_MAX_RENDER_UNITS graphic units
  // (composite units drawn many times count each time) are left out, with a
  // warning.
  int ParseContents();

  COFD_Document* GetDocument() const;
  // Page area (PhysicalBox) in millimetres.
  CCA_GRect GetPageArea() const;
  float GetWidth() const;
  float GetHeight() const;
  // Maps the page onto the w x h pixel area at (x, y), turned by `rotate`
  // quarter turns clockwise.
  CCA_Matrix GetDisplayMatrix(int x, int y, int w, int h, int rotate) const;

  // Seal annotations of the page, from the document's signatures and from
  // the page's Stamp annotations. They belong to the page.
  int GetSealAnnotationCount() const;
  COFD_AnnotationSeal* GetSealAnnotation(int index) const;

  // Why ParseContents failed, in one line that names the cause.
  CCA_String GetLastError() const;
  // What loading and parsing the page left out (a template, resource part or
  // picture that cannot be read, a seal whose files are missing), one line
  // each; the document's own warnings are not repeated.
  int GetWarningCount() const;
  CCA_String GetWarning(int index) const;

  struct Impl;

 protected:
  COFD_Page();

 private:
  friend class COFD_Document;
  // The platform's own code reaches the Impl (platform/base/ca_implaccess.h).
  friend struct CA_ImplAccess;
  Impl* impl_ = nullptr;
};

#endif  // VARNEL_PLATFORM_COFD_PAGE_H_
