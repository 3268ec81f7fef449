// varnel invoice: the fields of an electronic invoice, as its attachment
// states them and as its pages show them, with what signatures cover.
#include "commands.h"

#include <cstdio>
#include <memory>

#include "cli_args.h"
#include "platform/ofd_invoice.h"
#include "varnel/host.h"

namespace cli {

// Declares json and csv as two separate flags; that they exclude each other is a rule of
// RunInvoice, not of the table.
const CommandSpec& InvoiceCommand() {
  static const CommandSpec spec = {
      "invoice",
      "DOC.ofd [--json | --csv]",
      "an e-invoice's fields, checked against its pages and signatures",
      "Reads the e-invoice XML the document attaches and, for every field, gives\n"
      "three answers: the attachment's value, the text of the page objects the\n"
      "custom tags point at, and whether the two agree (agree, disagree, not\n"
      "shown, not in attachment). Before comparing, white space is removed,\n"
      "full-width characters made ASCII and the currency signs removed; amounts\n"
      "then compare as numbers and dates as dates. Each field also says whether\n"
      "a valid signature covers the attachment, the tag file and the page\n"
      "(signed, unsigned, none). Line items are rows of fields.\n"
      "A document without an invoice prints \"no invoice\".\n",
      {{"Options",
        {{"json", "", "print JSON instead of text"},
         {"csv", "", "print CSV: one row per field, line items numbered"}}}},
      "Exit status: 0 done (with or without an invoice), 1 the document cannot be\n"
      "read, 2 usage error.\n",
      "  varnel invoice invoice.ofd\n"
      "  varnel invoice invoice.ofd --csv > fields.csv\n"};
  return spec;
}

namespace {

using varnel::host::FieldKindName;
using varnel::host::FieldValueText;

// Puts "; " between items, so two objects 12 and 15 give "12; 15" and an empty list gives an empty
// string.
std::string Joined(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& item : items) out += (out.empty() ? "" : "; ") + item;
  return out;
}

using varnel::host::Value;

// The warnings go into the object here although RunInvoice also prints them to standard error, so
// a reader of the JSON alone still gets them.
void WriteJson(const std::string& path, const OFD_Invoice& invoice) {
  Value warnings = Value::Array();
  for (const std::string& warning : invoice.warnings) warnings.Append(Value::Text(warning));
  Value json = Value::Object()
                   .Set("file", Value::Text(path))
                   .Set("invoice", varnel::host::InvoiceValue(invoice))
                   .Set("warnings", std::move(warnings));
  std::printf("%s\n", json.ToJson().c_str());
}

// Quotes a cell just when it holds a comma, a quote or a line break, and doubles the quotes
// inside: a,b becomes "a,b" and 5" pipe becomes "5"" pipe". Other text passes unchanged.
std::string CsvCell(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (char ch : text) out += ch == '"' ? std::string("\"\"") : std::string(1, ch);
  return out + "\"";
}

// line is empty for a field of the invoice itself and the item's number for a line item. The
// attachment and tag coverage belong to the whole invoice and repeat on each row; the page
// coverage is the field's own.
void CsvRow(const OFD_Invoice& invoice, const std::string& line, const OFD_InvoiceField& f) {
  // The order of these eleven cells must match the header in WriteCsv. The attachment and value
  // cells stay empty for a field the attachment lacks.
  const std::vector<std::string> cells = {
      line, f.name, FieldKindName(f.kind), f.inAttachment ? f.attachmentText : "",
      f.inAttachment ? FieldValueText(f) : "", f.pageText, OFD_AgreementName(f.agreement),
      OFD_CoverageName(invoice.attachmentCoverage), OFD_CoverageName(invoice.tagCoverage),
      OFD_CoverageName(f.page), Joined(f.missingObjects)};
  std::string row;
  for (std::size_t i = 0; i < cells.size(); ++i) row += (i ? "," : "") + CsvCell(cells[i]);
  // Rows end in CR LF, the usual line end of CSV, as the header does.
  std::printf("%s\r\n", row.c_str());
}

void WriteCsv(const OFD_Invoice& invoice) {
  std::printf(
      "line,field,kind,attachment,value,page,agreement,attachment_signed,tags_signed,"
      "page_signed,missing_objects\r\n");
  for (const OFD_InvoiceField& f : invoice.fields) CsvRow(invoice, "", f);
  // Line items are numbered from 1 and their fields use the same columns as the invoice's own, so
  // the table keeps one shape.
  for (std::size_t i = 0; i < invoice.lines.size(); ++i) {
    for (const OFD_InvoiceField& f : invoice.lines[i].fields) {
      CsvRow(invoice, std::to_string(i + 1), f);
    }
  }
}

// Writes one line per field: the attachment's value, the page's text, then the verdict. A dash
// means the side is absent, while "" means it is there but empty.
void PrintField(const OFD_InvoiceField& f, const char* indent) {
  std::printf("%s%s: ", indent, f.name.c_str());
  if (f.inAttachment) {
    const std::string value = FieldValueText(f);
    // When there is no value text the attachment's raw text is shown, so the reader still sees
    // what was written.
    std::printf("\"%s\"", (value.empty() ? f.attachmentText : value).c_str());
  } else {
    std::printf("-");
  }
  std::printf(", page ");
  if (f.tagged) std::printf("\"%s\"", f.pageText.c_str()); else std::printf("-");
  std::printf(": %s", OFD_AgreementName(f.agreement));
  // A page coverage of kNone is left out rather than printed.
  if (f.page != OFD_Coverage::kNone) std::printf(", page %s", OFD_CoverageName(f.page));
  if (!f.missingObjects.empty()) std::printf(", missing %s", Joined(f.missingObjects).c_str());
  std::printf("\n");
}

void PrintText(const std::string& path, const OFD_Invoice& invoice) {
  std::printf("%s: invoice in attachment %s (%s, %s)\n", path.c_str(), invoice.attachment.c_str(),
              invoice.attachmentPart.c_str(), OFD_CoverageName(invoice.attachmentCoverage));
  // An empty tagPart means there is no tag file, so no coverage is given for it.
  if (invoice.tagPart.empty()) {
    std::printf("  tags: none\n");
  } else {
    std::printf("  tags: %s (%s)\n", invoice.tagPart.c_str(), OFD_CoverageName(invoice.tagCoverage));
  }
  for (const OFD_InvoiceField& f : invoice.fields) PrintField(f, "  ");
  for (std::size_t i = 0; i < invoice.lines.size(); ++i) {
    std::printf("  line %zu\n", i + 1);
    for (const OFD_InvoiceField& f : invoice.lines[i].fields) PrintField(f, "    ");
  }
}

}  // namespace

// Opens the document, reads the invoice, and prints it in one of three forms. A document without
// an invoice is not a failure: ReadInvoice succeeds, present is false, and the exit status is
// still kExitOk.
int RunInvoice(const std::vector<std::string>& words) {
  const char* name = "invoice";
  Args args;
  std::string error;
  if (!args.Parse(words, InvoiceCommand(), error)) return Fail(name, kExitUsage, error);
  if (args.Positionals().size() != 1) return Fail(name, kExitUsage, "needs one DOC.ofd");
  if (args.Has("json") && args.Has("csv")) {
    return Fail(name, kExitUsage, "--json or --csv, not both");
  }
  const std::string path = args.Positionals()[0];
  std::shared_ptr<varnel::host::Document> document = OpenFirstDocument(path, error);
  if (!document) return Fail(name, kExitFailed, error);
  OFD_Invoice invoice;
  varnel::host::Error failure;
  if (!varnel::host::ReadInvoice(*document, invoice, failure)) {
    return Fail(name, kExitFailed, failure.message);
  }
  // Warnings go to standard error, which keeps redirected JSON or CSV free of them.
  for (const std::string& warning : invoice.warnings) {
    std::fprintf(stderr, "varnel invoice: %s: %s\n", path.c_str(), warning.c_str());
  }
  // JSON is tested before present, so a script gets an object even when there is no invoice. With
  // --csv the same document gives the "no invoice" line and no header.
  if (args.Has("json")) {
    WriteJson(path, invoice);
  } else if (!invoice.present) {
    std::printf("%s: no invoice\n", path.c_str());
  } else if (args.Has("csv")) {
    WriteCsv(invoice);
  } else {
    PrintText(path, invoice);
  }
  return kExitOk;
}

}  // namespace cli
