#ifndef VARNEL_PYTHON_ERRORS_H_
#define VARNEL_PYTHON_ERRORS_H_

#include <pybind11/pybind11.h>

#include <stdexcept>
#include <string>

#include "varnel/host_document.h"

namespace vpy {

// Which Python exception a failure becomes; all derive from varnel.Error.
using ErrorKind = varnel::host::ErrorKind;

// Thrown by the binding with the CLI's one-line message; turned into the
// Python exception of its kind when it crosses into Python.
class Error : public std::runtime_error {
 public:
  Error(ErrorKind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  explicit Error(const varnel::host::Error& error) : Error(error.kind, error.message) {}
  ErrorKind kind() const { return kind_; }

 private:
  ErrorKind kind_;
};

// Adds varnel.Error and its subclasses to the module and translates Error.
void BindErrors(pybind11::module_& module);

}  // namespace vpy

#endif  // VARNEL_PYTHON_ERRORS_H_
