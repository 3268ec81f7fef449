// Documents as data: attachments, custom tags and invoice fields, in the
// host layer's one shape (that of `varnel attachments|tags|invoice --json`).
#include <pybind11/pybind11.h>

#include "document.h"
#include "errors.h"
#include "varnel/host_document_data.h"

namespace py = pybind11;

namespace vpy {

namespace {

using varnel::host::Value;

// The records are read into C++ values without the GIL; ToPython then makes one list entry per
// attachment, in the order read.
py::list Attachments(const Document& document) {
  std::vector<OFD_Attachment> attachments;
  varnel::host::Error error;
  bool read;
  {
    py::gil_scoped_release unlocked;
    read = varnel::host::ReadAttachments(document.loaded(), attachments, error);
  }
  if (!read) throw Error(error);
  py::list list;
  for (const OFD_Attachment& a : attachments) {
    list.append(ToPython(varnel::host::AttachmentValue(a)));
  }
  return list;
}

// `name` is a C++ copy made by pybind11, so it stays valid while the GIL is released. The content
// goes back with its length, so zero bytes inside an attachment are kept.
py::bytes ReadAttachment(const Document& document, const std::string& name) {
  std::vector<unsigned char> bytes;
  varnel::host::Error error;
  bool read;
  {
    py::gil_scoped_release unlocked;
    read = varnel::host::ReadAttachmentNamed(document.loaded(), name, bytes, error);
  }
  if (!read) throw Error(error);
  return py::bytes(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Gives the whole list or an Error: a failed read throws before the Python list is begun.
py::list Tags(const Document& document) {
  std::vector<OFD_CustomTag> tags;
  varnel::host::Error error;
  bool read;
  {
    py::gil_scoped_release unlocked;
    read = varnel::host::ReadTags(document.loaded(), tags, error);
  }
  if (!read) throw Error(error);
  py::list list;
  for (const OFD_CustomTag& tag : tags) list.append(ToPython(varnel::host::TagValue(tag)));
  return list;
}

// The fields go under 'invoice' and the reader's warnings beside them under 'warnings', so a
// warning does not raise; only a failed read does.
py::dict Invoice(const Document& document) {
  OFD_Invoice invoice;
  varnel::host::Error error;
  bool read;
  {
    py::gil_scoped_release unlocked;
    read = varnel::host::ReadInvoice(document.loaded(), invoice, error);
  }
  if (!read) throw Error(error);
  py::list warnings;
  for (const std::string& warning : invoice.warnings) warnings.append(py::str(warning));
  py::dict result;
  result["invoice"] = ToPython(varnel::host::InvoiceValue(invoice));
  result["warnings"] = warnings;
  return result;
}

}  // namespace

// Each function takes a Document, so BindDocument has to register that class first; the module's
// start-up calls it earlier.
void BindDocumentData(py::module_& module) {
  module.def("_attachments", &Attachments, py::arg("document"));
  module.def("_read_attachment", &ReadAttachment, py::arg("document"), py::arg("name"));
  module.def("_tags", &Tags, py::arg("document"));
  module.def("_invoice", &Invoice, py::arg("document"));
}

}  // namespace vpy
