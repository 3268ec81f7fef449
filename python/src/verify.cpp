// Document.verify: the platform's signature verification, in the shape of
// `varnel verify --json` (the host layer's one report shape).
#include <pybind11/pybind11.h>

#include <memory>
#include <string>
#include <vector>

#include "varnel/host_trust.h"

#include "document.h"
#include "errors.h"

namespace py = pybind11;

namespace vpy {

namespace {

using varnel::host::TrustItem;

// One item of trust=, intermediates= or crls=: a path (str) or the bytes of a file.
struct TrustEntry {
  TrustItem item;
  // True when value holds a path, false when it holds the file's own bytes.
  bool isPath;
  std::string value;
};

// Copies each entry into a std::string, so that Load can later run without touching a Python
// object. A bytes entry is kept as content and anything else is cast as a path; a value that does
// not convert to a string throws here, while the GIL is still held.
void Collect(const py::list& items, TrustItem item, std::vector<TrustEntry>& entries) {
  for (const py::handle& entry : items) {
    if (py::isinstance<py::bytes>(entry)) {
      entries.push_back(TrustEntry{item, false, entry.cast<std::string>()});
    } else {
      entries.push_back(TrustEntry{item, true, entry.cast<std::string>()});
    }
  }
}

// Fills the store in list order and stops at the first entry that fails, with error set. Entries
// added before it stay in the store, so the caller must drop the store on false.
bool Load(const std::vector<TrustEntry>& entries, OFD_TrustStore& store, varnel::host::Error& error) {
  for (const TrustEntry& entry : entries) {
    if (entry.isPath) {
      if (!varnel::host::AddTrustPath(store, entry.item, entry.value, error)) return false;
      continue;
    }
    const auto* data = reinterpret_cast<const unsigned char*>(entry.value.data());
    std::string why;
    // The item picks the store method; whatever is neither an anchor nor an intermediate goes in
    // as a CRL.
    const bool added = entry.item == TrustItem::kAnchors
                           ? store.AddAnchors(data, entry.value.size(), why)
                       : entry.item == TrustItem::kIntermediates
                           ? store.AddIntermediates(data, entry.value.size(), why)
                           : store.AddCrls(data, entry.value.size(), why);
    if (!added) {
      error = varnel::host::Error{varnel::host::ErrorKind::kUnreadableInput, "<bytes>: " + why};
      return false;
    }
  }
  return true;
}

// The reports, the parts no valid signature covers and the warnings of the
// signature list, as `varnel verify --json` has them, checked against the anchors given.
py::dict Verify(const Document& document, const py::list& trust, const py::list& intermediates,
                const py::list& crls) {
  std::vector<TrustEntry> entries;
  Collect(trust, TrustItem::kAnchors, entries);
  Collect(intermediates, TrustItem::kIntermediates, entries);
  Collect(crls, TrustItem::kCrls, entries);
  varnel::host::Verification verification;
  varnel::host::Error error;
  bool verified;
  {
    // Other Python threads may run during loading and verification, so nothing in this block may
    // use a Python object. The lists were copied above, and results leave through plain C++
    // variables.
    py::gil_scoped_release unlocked;
    OFD_TrustStore store;
    varnel::host::VerifyOptions options;
    // Null only when all three lists are empty: a call with just crls still passes a store. The
    // store is declared in this block because options merely points to it.
    options.trust = entries.empty() ? nullptr : &store;
    verified = Load(entries, store, error) &&
               varnel::host::VerifyDocument(document.loaded(), verification, error, options);
  }
  // Thrown after the block, once the GIL is held again, since turning it into a Python exception
  // needs the interpreter.
  if (!verified) throw Error(error);
  py::list list;
  for (const OFD_SignatureReport& report : verification.reports) {
    list.append(ToPython(varnel::host::SignatureReportValue(report)));
  }
  py::list uncovered;
  for (const std::string& part : verification.uncovered) uncovered.append(py::str(part));
  py::list warnings;
  for (const std::string& warning : verification.warnings) warnings.append(py::str(warning));
  py::dict result;
  result["signatures"] = list;
  result["uncovered"] = uncovered;
  result["warnings"] = warnings;
  // The note follows what the verification reports about anchors, not whether the caller passed
  // any entries.
  result["note"] = py::str(verification.anchors ? varnel::host::kTrustChecked
                                                : varnel::host::kIntegrityOnly);
  return result;
}

}  // namespace

void BindVerify(py::module_& module) {
  // The default lists are created once, at binding, and shared by later calls, so Verify must only
  // read them.
  module.def("_verify", &Verify, py::arg("document"), py::arg("trust") = py::list(),
             py::arg("intermediates") = py::list(), py::arg("crls") = py::list());
  module.add_object("INTEGRITY_ONLY", py::str(varnel::host::kIntegrityOnly));
}

}  // namespace vpy
