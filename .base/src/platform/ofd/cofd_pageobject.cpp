/*
 * Defines page object destructors and the page block's ownership of its Impl.
 */
#include "platform/cofd_pageobject.h"

#include "ofd/cofd_pageblock_impl.h"

COFD_PageObject::~COFD_PageObject() = default;

COFD_PageBlock::COFD_PageBlock() : impl_(new Impl) {}

COFD_PageBlock::~COFD_PageBlock() { delete impl_; }
