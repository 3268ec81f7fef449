#ifndef VARNEL_HOST_DOCUMENT_DATA_H_
#define VARNEL_HOST_DOCUMENT_DATA_H_

// A document read as data: its attachments, custom tags and e-invoice, each
// in its one shape for every front end (`varnel attachments|tags|invoice
// --json`, Python's Document.attachments, tags() and invoice()).

#include <string>
#include <vector>

#include "host_document.h"
#include "host_value.h"
#include "platform/ofd_attachments.h"
#include "platform/ofd_customtags.h"
#include "platform/ofd_invoice.h"

namespace varnel {
namespace host {

// The document's attachments; false with `error` (unreadable input) set
// when its list cannot be read.
VARNEL_EXPORT bool ReadAttachments(const Document& document,
                                   std::vector<OFD_Attachment>& attachments, Error& error);
// The bytes of the one attachment named `name`; false with `error` set when
// none or several are named so, or it cannot be read.
VARNEL_EXPORT bool ReadAttachmentNamed(const Document& document, const std::string& name,
                                       std::vector<unsigned char>& bytes, Error& error);
// The document's custom tags; false with `error` set when its list cannot
// be read.
VARNEL_EXPORT bool ReadTags(const Document& document, std::vector<OFD_CustomTag>& tags,
                            Error& error);
// The document's invoice, its coverage from the document's own signatures;
// `invoice.present` false for a document without one. False with `error`
// set when the document cannot be read.
VARNEL_EXPORT bool ReadInvoice(const Document& document, OFD_Invoice& invoice, Error& error);

// One attachment: id, name, format, creationDate, declaredSize, visible,
// usage, part, size, problem.
VARNEL_EXPORT Value AttachmentValue(const OFD_Attachment& attachment);
// One tag file: typeId, namespace, part, problem, root (name, namespace,
// data, objects (pageId, objectId, page, found, part, text, textLeftOut),
// children).
VARNEL_EXPORT Value TagValue(const OFD_CustomTag& tag);
// The invoice, null when there is none: attachment, attachmentPart,
// namespace, tagPart, attachmentSigned, tagsSigned, fields, lines (arrays
// of fields). A field: name, kind, attachment, value ("1318.00",
// "2026-03-15" or the text; null when not in the attachment or not a value
// of its kind), page, agreement, pageSigned, missingObjects.
VARNEL_EXPORT Value InvoiceValue(const OFD_Invoice& invoice);
// "decimal", "date" or "text".
VARNEL_EXPORT const char* FieldKindName(OFD_FieldKind kind);
// The typed value as text, as InvoiceValue's "value"; "" when it has none.
VARNEL_EXPORT std::string FieldValueText(const OFD_InvoiceField& field);

}  // namespace host
}  // namespace varnel

#endif  // VARNEL_HOST_DOCUMENT_DATA_H_
