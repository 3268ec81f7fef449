#ifndef VARNEL_PLATFORM_COFD_PAGEOBJECT_H_
#define VARNEL_PLATFORM_COFD_PAGEOBJECT_H_

#include "ca_export.h"
#include "ca_object.h"

class COFD_Page;

// A drawable object of a page's contents (or of an annotation's appearance).
class CA_EXPORT COFD_PageObject : public CCA_Object {
 public:
  virtual ~COFD_PageObject();
  // The page the object is drawn on (for its resources).
  void SetPage(COFD_Page* page) { page_ = page; }
  COFD_Page* GetPage() const { return page_; }

 protected:
  COFD_PageObject() = default;

 private:
  COFD_Page* page_ = nullptr;
};

// A group of page objects (PageBlock, a layer, an appearance).
class CA_EXPORT COFD_PageBlock : public COFD_PageObject {
 public:
  COFD_PageBlock();
  ~COFD_PageBlock() override;

  struct Impl;

 private:
  // The platform's own code reaches the Impl (platform/base/ca_implaccess.h).
  friend struct CA_ImplAccess;
  Impl* impl_ = nullptr;
};

#endif  // VARNEL_PLATFORM_COFD_PAGEOBJECT_H_
