#ifndef VARNEL_PLATFORM_COFD_ANNOTATIONSEAL_H_
#define VARNEL_PLATFORM_COFD_ANNOTATIONSEAL_H_

#include "ca_export.h"
#include "ca_object.h"
#include "cca_geometry.h"

class COFD_MultiMedia;
class COFD_PageBlock;

// A seal annotation: where a seal lies on its page and what it shows. For a
// signature, the appearance holds one image object that fills the boundary
// and refers to a seal medium (COFD_MultiMedia) whose first location is the
// signature's SignedValue and whose second is its seal file, if named; the
// renderer asks its seal-image parser for that picture. When the annotation
// has a clip rectangle, that image object is clipped to it (a seal stamped
// across several pages shows on each page only its own slice). For a page
// annotation of type Stamp, the appearance is the annotation's own drawing,
// positioned relative to the boundary's top-left corner (its pictures are
// drawn multiplied, like seal pictures). Stamp annotations with nothing to
// draw, and signatures of type Sign, give no seal annotation. A Stamp
// annotation may show only on screen (Print="false") or only in print
// (NoView="true"); a signature's seal shows in both.
class CA_EXPORT COFD_AnnotationSeal : public CCA_Object {
 public:
  COFD_AnnotationSeal();
  virtual ~COFD_AnnotationSeal();
  COFD_AnnotationSeal(const COFD_AnnotationSeal&) = delete;
  COFD_AnnotationSeal& operator=(const COFD_AnnotationSeal&) = delete;

  // Page millimetres.
  const CCA_GRect& GetBoundary() const { return boundary_; }
  void SetBoundary(const CCA_GRect& boundary) { boundary_ = boundary; }
  // Relative to the boundary's top-left corner; a null rectangle when absent.
  const CCA_GRect& GetClip() const { return clip_; }
  void SetClip(const CCA_GRect& clip) { clip_ = clip; }
  // Whether it is drawn when printing (true) or on screen (false).
  bool IsShown(bool printing) const { return printing ? print_ : view_; }
  void SetShown(bool view, bool print) {
    view_ = view;
    print_ = print;
  }
  // Owned by the annotation; may be null.
  COFD_PageBlock* GetAppearance() const { return appearance_; }
  // Takes ownership.
  void SetAppearance(COFD_PageBlock* appearance);

 private:
  CCA_GRect boundary_;
  CCA_GRect clip_;
  bool view_ = true;
  bool print_ = true;
  COFD_PageBlock* appearance_ = nullptr;
};

// The seal medium a signature's seal is drawn from, owned by its appearance;
// null for an annotation that has none (a Stamp annotation).
CA_EXPORT const COFD_MultiMedia* OFD_GetSealMedia(const COFD_AnnotationSeal* seal);

#endif  // VARNEL_PLATFORM_COFD_ANNOTATIONSEAL_H_
