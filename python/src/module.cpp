// The extension module varnel._varnel. Importing it creates the platform
// context and registers the raster device; the context ends at interpreter
// exit.
#include <pybind11/pybind11.h>

#include "errors.h"
#include "stamp.h"
#include "varnel/host_document.h"
#include "varnel/varnel.h"

namespace py = pybind11;

namespace vpy {
void BindDocument(py::module_& module);
void BindSealCalls(py::module_& module);
void BindVerify(py::module_& module);
void BindCommandLine(py::module_& module);
void BindDocumentData(py::module_& module);
}  // namespace vpy

PYBIND11_MODULE(_varnel, module) {
  module.doc() = "varnel: OFD pages, electronic seals, stamp text and signature checks.";
  auto* platform = new varnel::host::PlatformScope;
  // Python's atexit runs before the interpreter tears modules down, while no
  // call of ours can still be running on another thread that Python knows.
  py::module_::import("atexit").attr("register")(py::cpp_function([platform]() {
    delete platform;
  }));
  vpy::BindErrors(module);
  vpy::BindStamp(module);
  vpy::BindDocument(module);
  vpy::BindSealCalls(module);
  vpy::BindVerify(module);
  vpy::BindCommandLine(module);
  module.add_object("__version__", py::str(varnel::Version()));
  vpy::BindDocumentData(module);
}
