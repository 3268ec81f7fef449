#ifndef VARNEL_PLATFORM_OFD_INVOICE_H_
#define VARNEL_PLATFORM_OFD_INVOICE_H_

// The fields of an electronic invoice, read from the e-invoice XML the
// document attaches and checked against what the pages show where the
// document's custom tags point, and against what its signatures cover.
//
// Agreement is decided after this normalisation of both sides: white space
// (ASCII, no-break and ideographic spaces) removed; full-width ASCII forms
// (U+FF01..U+FF5E) made ASCII; the currency signs U+00A5 and U+FFE5 removed.
// Amounts, prices and quantities then compare as decimal numbers
// ("¥10000.00" agrees with "10000.0"), dates as dates ("2020年08月05日"
// agrees with "2020-08-05"), and other text as the strings left.

#include <string>
#include <vector>

#include "ca_export.h"
#include "ofd_verifysignatures.h"

class COFD_Document;

// A decimal number held exactly: `units` / 10^`scale` ("318.00" is 31800, 2).
struct OFD_Decimal {
  bool valid = false;
  long long units = 0;
  int scale = 0;
};
// "318.00"; "" when not valid.
CA_EXPORT std::string OFD_DecimalText(const OFD_Decimal& value);
// The decimal a text spells after the normalisation above ("¥1,234.50" and
// "-0.5" included, commas between thousands allowed); not valid for anything else or
// past 18 digits.
CA_EXPORT OFD_Decimal OFD_ParseDecimal(const std::string& text);

struct OFD_Date {
  bool valid = false;
  int year = 0, month = 0, day = 0;
};
// "2020-10-10"; "" when not valid.
CA_EXPORT std::string OFD_DateText(const OFD_Date& date);
// "2020年10月10日", "2020-10-10", "2020/10/10", "20201010", after the
// normalisation above; not valid for anything else or a day the calendar
// does not have.
CA_EXPORT OFD_Date OFD_ParseDate(const std::string& text);

enum class OFD_FieldKind { kText, kDecimal, kDate };

enum class OFD_Agreement {
  kAgree,
  kDisagree,
  kNotShown,         // no tag points at a page object for it, or the objects draw no text
  kNotInAttachment,  // the tags name it, the attachment does not
};
// "agree", "disagree", "not shown", "not in attachment".
CA_EXPORT const char* OFD_AgreementName(OFD_Agreement agreement);

enum class OFD_Coverage {
  kSigned,    // a valid signature covers the part
  kUnsigned,  // the part exists, no valid signature covers it
  kNone,      // there is no such part
};
// "signed", "unsigned", "none".
CA_EXPORT const char* OFD_CoverageName(OFD_Coverage coverage);

struct OFD_InvoiceField {
  // Local name in the attachment or the tags ("InvoiceNo"); with its
  // containers when the local name sits in several ("Buyer/Name").
  std::string name;
  OFD_FieldKind kind = OFD_FieldKind::kText;
  bool inAttachment = false;
  std::string attachmentText;  // as written, white space trimmed
  OFD_Decimal number;          // kDecimal (amounts, prices, quantities): the attachment's value
  OFD_Date date;               // kDate: the attachment's value
  bool tagged = false;         // a tag points at page objects for it
  std::string pageText;        // the text those objects draw, joined in tag order
  // Page objects the tags point at that the page does not hold.
  std::vector<std::string> missingObjects;  // "page 10 object 70"
  OFD_Agreement agreement = OFD_Agreement::kNotShown;
  // Of the parts holding the tagged objects: kSigned only when every one is.
  OFD_Coverage page = OFD_Coverage::kNone;
};

struct OFD_InvoiceLine {
  std::vector<OFD_InvoiceField> fields;
};

struct OFD_Invoice {
  bool present = false;  // false: the document carries no invoice
  std::string attachment;      // the attachment's name
  std::string attachmentPart;  // from the root
  std::string nameSpace;       // of the e-invoice XML
  std::string tagPart;         // the tag file, "" when none names the invoice's fields
  // Of the attachment's part and the tag file's part themselves; the lists
  // that name them are parts of their own (OFD_GetUncoveredParts).
  OFD_Coverage attachmentCoverage = OFD_Coverage::kNone;
  OFD_Coverage tagCoverage = OFD_Coverage::kNone;
  std::vector<OFD_InvoiceField> fields;  // the attachment's order, then fields only tags name
  std::vector<OFD_InvoiceLine> lines;    // GoodsInfo rows
  std::vector<std::string> warnings;     // a tag file or attachment that cannot be read
};

// Reads the invoice of `document`: the first attachment whose XML is an
// e-invoice (root eInvoice, in the http://www.edrm.org.cn/schema/e-invoice/
// namespaces), and the custom tags of the same namespace. `reports` are the
// document's signature reports (OFD_VerifySignatures), for what they cover.
// A document without one gives `present` false, not a failure. False, with
// `error` set, only when the document is null or not loaded, or its
// attachment or tag list cannot be read.
CA_EXPORT bool OFD_ReadInvoice(const COFD_Document* document,
                               const std::vector<OFD_SignatureReport>& reports,
                               OFD_Invoice& invoice, std::string& error);

#endif  // VARNEL_PLATFORM_OFD_INVOICE_H_
