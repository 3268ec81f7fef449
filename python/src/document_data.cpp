// Documents as data: attachments, custom tags and invoice fields, in the
// shapes of `varnel attachments --json`, `tags --json` and `invoice --json`.
#include <pybind11/pybind11.h>

#include "document.h"
#include "errors.h"
#include "platform/ofd_attachments.h"
#include "platform/ofd_customtags.h"
#include "platform/ofd_invoice.h"
#include "platform/ofd_verifysignatures.h"

namespace py = pybind11;

namespace vpy {

namespace {

py::object TextOrNone(const std::string& text) {
  return text.empty() ? py::object(py::none()) : py::object(py::str(text));
}

COFD_Document* DocumentOf(const Document& document) { return &document.loaded().platform(); }

std::vector<OFD_Attachment> AttachmentsOf(const Document& document) {
  std::vector<OFD_Attachment> attachments;
  std::string error;
  bool read;
  {
    py::gil_scoped_release unlocked;
    read = OFD_GetAttachments(DocumentOf(document), attachments, error);
  }
  if (!read) throw Error(ErrorKind::kUnreadableInput, error);
  return attachments;
}

py::list Attachments(const Document& document) {
  py::list list;
  for (const OFD_Attachment& a : AttachmentsOf(document)) {
    py::dict entry;
    entry["id"] = a.id;
    entry["name"] = a.name;
    entry["format"] = a.format;
    entry["creationDate"] = a.creationDate;
    entry["declaredSize"] = a.declaredSize;
    entry["visible"] = a.visible;
    entry["usage"] = a.usage;
    entry["part"] = TextOrNone(a.part);
    entry["size"] = a.size < 0 ? py::object(py::none()) : py::object(py::int_(a.size));
    entry["problem"] = TextOrNone(a.problem);
    list.append(entry);
  }
  return list;
}

py::bytes ReadAttachment(const Document& document, const std::string& name) {
  const OFD_Attachment* found = nullptr;
  const std::vector<OFD_Attachment> attachments = AttachmentsOf(document);
  for (const OFD_Attachment& a : attachments) {
    if (a.name != name) continue;
    if (found) throw Error(ErrorKind::kUnreadableInput, "more than one attachment is named " + name);
    found = &a;
  }
  if (!found) throw Error(ErrorKind::kUnreadableInput, "no attachment is named " + name);
  std::vector<unsigned char> bytes;
  std::string error;
  bool read;
  {
    py::gil_scoped_release unlocked;
    read = OFD_ReadAttachment(DocumentOf(document), *found, bytes, error);
  }
  if (!read) throw Error(ErrorKind::kUnreadableInput, error);
  return py::bytes(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

py::dict TagNode(const OFD_TagNode& node) {
  py::dict entry;
  entry["name"] = node.name;
  entry["namespace"] = node.nameSpace;
  entry["data"] = node.data;
  py::list objects;
  for (const OFD_TagObjectRef& ref : node.objects) {
    py::dict object;
    object["pageId"] = ref.pageId;
    object["objectId"] = ref.objectId;
    object["page"] = ref.pageIndex < 0 ? py::object(py::none()) : py::object(py::int_(ref.pageIndex + 1));
    object["found"] = ref.found;
    object["part"] = TextOrNone(ref.part);
    object["text"] = ref.text;
    objects.append(object);
  }
  entry["objects"] = objects;
  py::list children;
  for (const OFD_TagNode& child : node.children) children.append(TagNode(child));
  entry["children"] = children;
  return entry;
}

py::list Tags(const Document& document) {
  std::vector<OFD_CustomTag> tags;
  std::string error;
  bool read;
  {
    py::gil_scoped_release unlocked;
    read = OFD_GetCustomTags(DocumentOf(document), tags, error);
  }
  if (!read) throw Error(ErrorKind::kUnreadableInput, error);
  py::list list;
  for (const OFD_CustomTag& tag : tags) {
    py::dict entry;
    entry["typeId"] = tag.typeId;
    entry["namespace"] = tag.nameSpace;
    entry["part"] = TextOrNone(tag.part);
    entry["problem"] = TextOrNone(tag.problem);
    entry["root"] = tag.problem.empty() ? py::object(TagNode(tag.root)) : py::object(py::none());
    list.append(entry);
  }
  return list;
}

const char* KindName(OFD_FieldKind kind) {
  switch (kind) {
    case OFD_FieldKind::kDecimal: return "decimal";
    case OFD_FieldKind::kDate: return "date";
    case OFD_FieldKind::kText: break;
  }
  return "text";
}

// The typed value as text ("318.00", "2020-10-10"); the Python face makes it
// a Decimal or a date.
py::object TypedValue(const OFD_InvoiceField& f) {
  if (!f.inAttachment) return py::none();
  if (f.kind == OFD_FieldKind::kDecimal) return TextOrNone(OFD_DecimalText(f.number));
  if (f.kind == OFD_FieldKind::kDate) return TextOrNone(OFD_DateText(f.date));
  return py::str(f.attachmentText);
}

py::dict Field(const OFD_InvoiceField& f) {
  py::dict entry;
  entry["name"] = f.name;
  entry["kind"] = KindName(f.kind);
  entry["attachment"] = f.inAttachment ? py::object(py::str(f.attachmentText)) : py::object(py::none());
  entry["value"] = TypedValue(f);
  entry["page"] = f.tagged ? py::object(py::str(f.pageText)) : py::object(py::none());
  entry["agreement"] = OFD_AgreementName(f.agreement);
  entry["pageSigned"] = OFD_CoverageName(f.page);
  py::list missing;
  for (const std::string& m : f.missingObjects) missing.append(py::str(m));
  entry["missingObjects"] = missing;
  return entry;
}

py::dict Invoice(const Document& document) {
  std::vector<OFD_SignatureReport> reports;
  OFD_Invoice invoice;
  std::string error;
  bool read;
  {
    py::gil_scoped_release unlocked;
    read = OFD_VerifySignatures(DocumentOf(document), reports) &&
           OFD_ReadInvoice(DocumentOf(document), reports, invoice, error);
  }
  if (!read) throw Error(ErrorKind::kUnreadableInput, error.empty() ? "no document" : error);
  py::dict result;
  py::list warnings;
  for (const std::string& w : invoice.warnings) warnings.append(py::str(w));
  result["warnings"] = warnings;
  if (!invoice.present) {
    result["invoice"] = py::none();
    return result;
  }
  py::dict entry;
  entry["attachment"] = invoice.attachment;
  entry["attachmentPart"] = invoice.attachmentPart;
  entry["namespace"] = invoice.nameSpace;
  entry["tagPart"] = TextOrNone(invoice.tagPart);
  entry["attachmentSigned"] = OFD_CoverageName(invoice.attachmentCoverage);
  entry["tagsSigned"] = OFD_CoverageName(invoice.tagCoverage);
  py::list fields;
  for (const OFD_InvoiceField& f : invoice.fields) fields.append(Field(f));
  entry["fields"] = fields;
  py::list lines;
  for (const OFD_InvoiceLine& line : invoice.lines) {
    py::list row;
    for (const OFD_InvoiceField& f : line.fields) row.append(Field(f));
    lines.append(row);
  }
  entry["lines"] = lines;
  result["invoice"] = entry;
  return result;
}

}  // namespace

void BindDocumentData(py::module_& module) {
  module.def("_attachments", &Attachments, py::arg("document"));
  module.def("_read_attachment", &ReadAttachment, py::arg("document"), py::arg("name"));
  module.def("_tags", &Tags, py::arg("document"));
  module.def("_invoice", &Invoice, py::arg("document"));
}

}  // namespace vpy
