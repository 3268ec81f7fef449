// Document.verify: the platform's signature verification, in the shape of
// `varnel verify --json`.
#include <pybind11/pybind11.h>

#include "document.h"
#include "errors.h"
#include "platform/ofd_verifysignatures.h"

namespace py = pybind11;

namespace vpy {

namespace {

const char* CheckName(OFD_Check check, const char* passed, const char* failed) {
  switch (check) {
    case OFD_Check::kPassed: return passed;
    case OFD_Check::kFailed: return failed;
    default: return "absent";
  }
}

py::object TextOrNone(const std::string& text) {
  return text.empty() ? py::object(py::none()) : py::object(py::str(text));
}

py::list Strings(const std::vector<std::string>& texts) {
  py::list list;
  for (const std::string& text : texts) list.append(py::str(text));
  return list;
}

py::dict ToDict(const OFD_SignatureReport& report) {
  py::dict entry;
  entry["id"] = report.id;
  entry["type"] = report.type;
  entry["format"] = report.format;
  entry["state"] = OFD_SignatureStateName(report.state);
  entry["reason"] = TextOrNone(report.reason);
  if (report.signer.present) {
    py::dict signer;
    signer["subject"] = report.signer.subject;
    signer["issuer"] = report.signer.issuer;
    signer["serial"] = report.signer.serial;
    signer["notBefore"] = report.signer.notBefore;
    signer["notAfter"] = report.signer.notAfter;
    entry["signer"] = signer;
  } else {
    entry["signer"] = py::none();
  }
  entry["signedAt"] = TextOrNone(report.signedAt);
  entry["warnings"] = Strings(report.warnings);
  if (report.seal.present) {
    py::dict seal;
    seal["name"] = report.seal.name;
    seal["esID"] = report.seal.esID;
    seal["pictureType"] = report.seal.pictureType;
    seal["widthMm"] = report.seal.widthMm;
    seal["heightMm"] = report.seal.heightMm;
    seal["maker"] = report.seal.maker;
    seal["makerSignature"] = CheckName(report.seal.makerSignature, "valid", "invalid");
    entry["seal"] = seal;
  } else {
    entry["seal"] = py::none();
  }
  py::dict references;
  references["total"] = report.references.total;
  references["matching"] = report.references.matching;
  references["failed"] = Strings(report.references.failed);
  entry["references"] = references;
  entry["dataHash"] = CheckName(report.dataHash, "match", "mismatch");
  entry["signature"] = CheckName(report.signature, "valid", "invalid");
  entry["covers"] = Strings(report.references.covered);
  entry["signatureParts"] = Strings(report.signatureParts);
  return entry;
}

// The reports and the parts no valid signature covers, as
// `varnel verify --json` has them.
py::dict Verify(const Document& document) {
  std::vector<OFD_SignatureReport> reports;
  std::vector<std::string> uncovered;
  bool verified;
  {
    py::gil_scoped_release unlocked;
    COFD_Document* doc = document.loaded()->document();
    verified = OFD_VerifySignatures(doc, reports) && OFD_GetUncoveredParts(doc, reports, uncovered);
  }
  if (!verified) throw Error(ErrorKind::kUnreadableInput, "the document cannot be verified");
  py::list list;
  for (const OFD_SignatureReport& report : reports) list.append(ToDict(report));
  py::dict result;
  result["signatures"] = list;
  result["uncovered"] = Strings(uncovered);
  return result;
}

}  // namespace

void BindVerify(py::module_& module) {
  module.def("_verify", &Verify, py::arg("document"));
}

}  // namespace vpy
