/*
 * Gives every ErrorKind a Python exception class and raises that class when an Error leaves a
 * bound function. BindErrors creates the base class first because the other three derive from it,
 * and stores each one in an array indexed by kind. The translator reads that array later, so a new
 * kind needs a larger array and its own entry here.
 */
#include "errors.h"

namespace py = pybind11;

namespace vpy {

namespace {

// The exception classes live as long as the module; they are created once,
// on import, and referenced from the translator.
PyObject* exceptionClasses[4] = {};

PyObject* AddClass(py::module_& module, const char* name, PyObject* base, const char* doc) {
  std::string qualified = std::string("varnel.") + name;
  PyObject* type = PyErr_NewExceptionWithDoc(qualified.c_str(), doc, base, nullptr);
  if (!type) throw py::error_already_set();
  // The module gets its own reference through the borrow. The one from creation is never released,
  // so the stored pointer stays valid even if the attribute is deleted.
  module.add_object(name, py::reinterpret_borrow<py::object>(type));
  return type;
}

}  // namespace

void BindErrors(py::module_& module) {
  PyObject* base = AddClass(module, "Error", PyExc_Exception,
                            "A varnel call failed; the message is the CLI's one line.");
  exceptionClasses[static_cast<int>(ErrorKind::kGeneral)] = base;
  exceptionClasses[static_cast<int>(ErrorKind::kUnreadableInput)] =
      AddClass(module, "UnreadableInputError", base,
               "The input cannot be read: missing file, not an OFD package, a part that does "
               "not load, or a limit of the platform.");
  exceptionClasses[static_cast<int>(ErrorKind::kUnknownSealData)] =
      AddClass(module, "UnknownSealDataError", base,
               "Seal data that is neither a picture, an OFD seal package nor a seal or signed "
               "value with a picture.");
  exceptionClasses[static_cast<int>(ErrorKind::kFontNotFound)] =
      AddClass(module, "FontNotFoundError", base, "The stamp text's font cannot be loaded.");
  py::register_exception_translator([](std::exception_ptr pending) {
    try {
      // An exception that is not an Error escapes this try, and pybind11 passes it to the
      // translators registered earlier.
      if (pending) std::rethrow_exception(pending);
    } catch (const Error& error) {
      PyErr_SetString(exceptionClasses[static_cast<int>(error.kind())], error.what());
    }
  });
}

}  // namespace vpy
