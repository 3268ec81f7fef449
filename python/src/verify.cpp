// Document.verify: the platform's signature verification, in the shape of
// `varnel verify --json` (the host layer's one report shape).
#include <pybind11/pybind11.h>

#include "document.h"
#include "errors.h"

namespace py = pybind11;

namespace vpy {

namespace {

// The reports and the parts no valid signature covers, as
// `varnel verify --json` has them.
py::dict Verify(const Document& document) {
  varnel::host::Verification verification;
  varnel::host::Error error;
  bool verified;
  {
    py::gil_scoped_release unlocked;
    verified = varnel::host::VerifyDocument(document.loaded(), verification, error);
  }
  if (!verified) throw Error(error);
  py::list list;
  for (const OFD_SignatureReport& report : verification.reports) {
    list.append(ToPython(varnel::host::SignatureReportValue(report)));
  }
  py::list uncovered;
  for (const std::string& part : verification.uncovered) uncovered.append(py::str(part));
  py::dict result;
  result["signatures"] = list;
  result["uncovered"] = uncovered;
  return result;
}

}  // namespace

void BindVerify(py::module_& module) {
  module.def("_verify", &Verify, py::arg("document"));
  module.add_object("INTEGRITY_ONLY", py::str(varnel::host::kIntegrityOnly));
}

}  // namespace vpy
