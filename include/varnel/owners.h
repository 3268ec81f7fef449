#ifndef VARNEL_OWNERS_H_
#define VARNEL_OWNERS_H_

// Owners for the platform objects a host creates: each alias releases its
// object the way the platform wants it released, on every path.
//
//   varnel::PackagePtr package(new COFD_Package);
//   varnel::DibPtr picture(varnel::ParseSealImage(...));
//
// Release order still matters where the platform says so: documents and
// pages before the package they came from, fonts before CCA_Context::Destroy.

#include <memory>

#include "platform/cca_dib.h"
#include "platform/cca_font.h"
#include "platform/cofd_document.h"
#include "platform/cofd_package.h"
#include "platform/cofd_page.h"
#include "platform/cofd_render.h"
#include "platform/ica_device.h"
#include "platform/ica_streamreader.h"

namespace varnel {

// Bitmaps, devices, fonts, documents, pages, render contexts and renderers
// go through their virtual destructor and the platform's deallocation, which
// std::unique_ptr's own deleter does (the aliases below).

// Stream readers are reference-counted: the owner gives its reference back.
struct ReaderRelease {
  void operator()(ICA_StreamReader* reader) const {
    if (reader) reader->Release();
  }
};

// A package is closed (which releases a reader it took over) and then deleted.
struct PackageClose {
  void operator()(COFD_Package* package) const {
    if (!package) return;
    package->ClosePackage();
    delete package;
  }
};

using DibPtr = std::unique_ptr<CCA_Dib>;
using DevicePtr = std::unique_ptr<ICA_Device>;
using FontPtr = std::unique_ptr<CCA_Font>;
using ReaderPtr = std::unique_ptr<ICA_StreamReader, ReaderRelease>;
using PackagePtr = std::unique_ptr<COFD_Package, PackageClose>;
using DocumentPtr = std::unique_ptr<COFD_Document>;
using PagePtr = std::unique_ptr<COFD_Page>;
using RenderContextPtr = std::unique_ptr<COFD_RenderContext>;
using ProgressiveRenderPtr = std::unique_ptr<COFD_ProgressiveRender>;

}  // namespace varnel

#endif  // VARNEL_OWNERS_H_
