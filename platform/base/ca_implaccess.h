#ifndef VARNEL_PLATFORM_BASE_CA_IMPLACCESS_H_
#define VARNEL_PLATFORM_BASE_CA_IMPLACCESS_H_

#include <memory>

// How the platform's own code reaches the Impl behind a contract object
// (fonts, the context, packages, documents, pages, page blocks, render
// contexts): hosts see no accessor, and the renderer reads the OFD model
// through ofd/ofd_pagedrawing.h instead.
struct CA_ImplAccess {
  template <class T>
  static typename T::Impl* Of(const T* object) {
    return object ? object->impl_ : nullptr;
  }
  template <class T, class D>
  static typename T::Impl* Of(const std::unique_ptr<T, D>& object) {
    return Of(object.get());
  }
};

#endif  // VARNEL_PLATFORM_BASE_CA_IMPLACCESS_H_
