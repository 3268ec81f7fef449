// The one shape of attachments, tags and invoices for every front end.
#include "varnel/host_document_data.h"

#include "platform/ofd_verifysignatures.h"

namespace varnel {
namespace host {

namespace {

// Turns a list of strings into an array in the same order; an empty list gives an empty array, not
// null.
Value Texts(const std::vector<std::string>& texts) {
  Value list = Value::Array();
  for (const std::string& text : texts) list.Append(Value::Text(text));
  return list;
}

// Builds one node and, by calling itself for each child, the whole tree below it. The recursion
// goes as deep as the tags nest, and an element without children still carries an empty array, so
// a reader can loop over it unchecked.
Value TagNodeValue(const OFD_TagNode& node) {
  Value objects = Value::Array();
  for (const OFD_TagObjectRef& ref : node.objects) {
    // Page numbers count from 1 here while `pageIndex` counts from 0: index 0 is written as 1, and
    // a negative index, which names no page, as null.
    objects.Append(Value::Object()
                       .Set("pageId", Value::Integer(ref.pageId))
                       .Set("objectId", Value::Integer(ref.objectId))
                       .Set("page", ref.pageIndex < 0 ? Value() : Value::Integer(ref.pageIndex + 1))
                       .Set("found", Value::Bool(ref.found))
                       .Set("part", Value::TextOrNull(ref.part))
                       .Set("text", Value::Text(ref.text))
                       .Set("textLeftOut", Value::Bool(ref.textLeftOut)));
  }
  Value children = Value::Array();
  for (const OFD_TagNode& child : node.children) children.Append(TagNodeValue(child));
  Value out = Value::Object();
  out.Set("name", Value::Text(node.name)).Set("namespace", Value::Text(node.nameSpace));
  out.Set("data", Value::Text(node.data)).Set("objects", std::move(objects));
  out.Set("children", std::move(children));
  return out;
}

// One shape for all fields, with null where there is nothing to tell: `attachment` and `value`
// need the field in the attachment, `page` needs it tagged.
Value FieldValue(const OFD_InvoiceField& f) {
  // Text counts as it stands, but a decimal or a date must also have parsed. A decimal whose text
  // could not be read keeps that text under "attachment" and gets a null "value", so the two cases
  // can be told apart.
  const bool typed = f.inAttachment && (f.kind == OFD_FieldKind::kText ||
                                        (f.kind == OFD_FieldKind::kDecimal && f.number.valid) ||
                                        (f.kind == OFD_FieldKind::kDate && f.date.valid));
  Value out = Value::Object();
  out.Set("name", Value::Text(f.name)).Set("kind", Value::Text(FieldKindName(f.kind)));
  out.Set("attachment", f.inAttachment ? Value::Text(f.attachmentText) : Value());
  out.Set("value", typed ? Value::Text(FieldValueText(f)) : Value());
  out.Set("page", f.tagged ? Value::Text(f.pageText) : Value());
  out.Set("agreement", Value::Text(OFD_AgreementName(f.agreement)));
  // `f.page` is the signature coverage, while the words found on the page are in `f.pageText`.
  out.Set("pageSigned", Value::Text(OFD_CoverageName(f.page)));
  out.Set("missingObjects", Texts(f.missingObjects));
  return out;
}

Value FieldsValue(const std::vector<OFD_InvoiceField>& fields) {
  Value list = Value::Array();
  for (const OFD_InvoiceField& f : fields) list.Append(FieldValue(f));
  return list;
}

// Returns false so that a reader can end with `return Failed(...)`. An empty message becomes "no
// document"; ReadInvoice relies on this, as its signature step gives no reason of its own.
bool Failed(Error& error, const std::string& message) {
  error = Error{ErrorKind::kUnreadableInput, message.empty() ? "no document" : message};
  return false;
}

}  // namespace

// Fills a local list and moves it out only on success, so a failure leaves the caller's list as it
// was.
bool ReadAttachments(const Document& document, std::vector<OFD_Attachment>& attachments,
                     Error& error) {
  std::string why;
  std::vector<OFD_Attachment> found;
  if (!OFD_GetAttachments(&document.platform(), found, why)) return Failed(error, why);
  attachments = std::move(found);
  return true;
}

// Goes through the whole list even after a match, since a second attachment of that name must end
// in an error rather than in the first one's bytes.
bool ReadAttachmentNamed(const Document& document, const std::string& name,
                         std::vector<unsigned char>& bytes, Error& error) {
  std::vector<OFD_Attachment> attachments;
  if (!ReadAttachments(document, attachments, error)) return false;
  // Points into `attachments`, which must not change until the bytes are read.
  const OFD_Attachment* found = nullptr;
  for (const OFD_Attachment& a : attachments) {
    if (a.name != name) continue;
    // Two of one name: which one was meant cannot be told.
    if (found) return Failed(error, "more than one attachment is named " + name);
    found = &a;
  }
  if (!found) return Failed(error, "no attachment is named " + name);
  std::string why;
  if (!OFD_ReadAttachment(&document.platform(), *found, bytes, why)) return Failed(error, why);
  return true;
}

bool ReadTags(const Document& document, std::vector<OFD_CustomTag>& tags, Error& error) {
  std::string why;
  std::vector<OFD_CustomTag> found;
  if (!OFD_GetCustomTags(&document.platform(), found, why)) return Failed(error, why);
  tags = std::move(found);
  return true;
}

// The signatures are verified first because reading the invoice takes their reports. `invoice` is
// written only when both steps succeed.
bool ReadInvoice(const Document& document, OFD_Invoice& invoice, Error& error) {
  std::vector<OFD_SignatureReport> reports;
  std::string why;
  OFD_Invoice read;
  // When the first call fails the second is not made and `why` is still empty.
  if (!OFD_VerifySignatures(&document.platform(), reports) ||
      !OFD_ReadInvoice(&document.platform(), reports, read, why)) {
    return Failed(error, why);
  }
  invoice = std::move(read);
  return true;
}

// The names are part of the output under "kind". Text leaves the switch by `break` and shares the
// last return with a value outside the enum.
const char* FieldKindName(OFD_FieldKind kind) {
  switch (kind) {
    case OFD_FieldKind::kDecimal: return "decimal";
    case OFD_FieldKind::kDate: return "date";
    case OFD_FieldKind::kText: break;
  }
  return "text";
}

// Gives an empty string for a field not in the attachment. It does not look at `valid`, so a
// caller checks that first, as FieldValue does for decimals and dates.
std::string FieldValueText(const OFD_InvoiceField& f) {
  if (!f.inAttachment) return std::string();
  if (f.kind == OFD_FieldKind::kDecimal) return OFD_DecimalText(f.number);
  if (f.kind == OFD_FieldKind::kDate) return OFD_DateText(f.date);
  return f.attachmentText;
}

// "declaredSize" is passed on as text and "size" as a number, so the two can differ.
Value AttachmentValue(const OFD_Attachment& a) {
  Value out = Value::Object();
  out.Set("id", Value::Text(a.id)).Set("name", Value::Text(a.name));
  out.Set("format", Value::Text(a.format)).Set("creationDate", Value::Text(a.creationDate));
  out.Set("declaredSize", Value::Text(a.declaredSize)).Set("visible", Value::Bool(a.visible));
  out.Set("usage", Value::Text(a.usage)).Set("part", Value::TextOrNull(a.part));
  // A negative size means none is known and becomes null; 0 stays 0, an attachment with no bytes.
  out.Set("size", a.size < 0 ? Value() : Value::Integer(a.size));
  out.Set("problem", Value::TextOrNull(a.problem));
  return out;
}

Value TagValue(const OFD_CustomTag& tag) {
  Value out = Value::Object();
  out.Set("typeId", Value::Text(tag.typeId)).Set("namespace", Value::Text(tag.nameSpace));
  out.Set("part", Value::TextOrNull(tag.part)).Set("problem", Value::TextOrNull(tag.problem));
  // A tag with a problem has no tree to show: its root is null and "problem" says why.
  out.Set("root", tag.problem.empty() ? TagNodeValue(tag.root) : Value());
  return out;
}

// Null when the document holds no invoice, which differs from an invoice whose lists are empty.
Value InvoiceValue(const OFD_Invoice& invoice) {
  if (!invoice.present) return Value();
  Value lines = Value::Array();
  // Each line becomes an array of its own, so "lines" is an array of arrays of the same field
  // objects as in "fields".
  for (const OFD_InvoiceLine& line : invoice.lines) lines.Append(FieldsValue(line.fields));
  Value out = Value::Object();
  out.Set("attachment", Value::Text(invoice.attachment));
  out.Set("attachmentPart", Value::Text(invoice.attachmentPart));
  out.Set("namespace", Value::Text(invoice.nameSpace));
  out.Set("tagPart", Value::TextOrNull(invoice.tagPart));
  out.Set("attachmentSigned", Value::Text(OFD_CoverageName(invoice.attachmentCoverage)));
  out.Set("tagsSigned", Value::Text(OFD_CoverageName(invoice.tagCoverage)));
  out.Set("fields", FieldsValue(invoice.fields)).Set("lines", std::move(lines));
  return out;
}

}  // namespace host
}  // namespace varnel
