/*
 * Holds the private state of a page block: the list of graphic units it owns, destroyed along with
 * it.
 */
#ifndef VARNEL_PLATFORM_OFD_COFD_PAGEBLOCK_IMPL_H_
#define VARNEL_PLATFORM_OFD_COFD_PAGEBLOCK_IMPL_H_

#include <memory>
#include <vector>

#include "ofd/ofd_graphicunit.h"
#include "platform/ca_object.h"
#include "platform/cofd_pageobject.h"

struct COFD_PageBlock::Impl : public CCA_Object {
  std::vector<std::unique_ptr<OFD_GraphicUnit>> units;
};

#endif  // VARNEL_PLATFORM_OFD_COFD_PAGEBLOCK_IMPL_H_
