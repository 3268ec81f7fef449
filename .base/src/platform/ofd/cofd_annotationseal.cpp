/*
 * Owns the seal's appearance block: replacing it or destroying the seal deletes it, and setting
 * the same pointer again changes nothing.
 */
#include "platform/cofd_annotationseal.h"

#include "platform/cofd_pageobject.h"

COFD_AnnotationSeal::COFD_AnnotationSeal() = default;

COFD_AnnotationSeal::~COFD_AnnotationSeal() { delete appearance_; }

void COFD_AnnotationSeal::SetAppearance(COFD_PageBlock* appearance) {
  if (appearance == appearance_) return;
  delete appearance_;
  appearance_ = appearance;
}
