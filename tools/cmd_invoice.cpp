// varnel invoice: the fields of an electronic invoice, as its attachment
// states them and as its pages show them, with what signatures cover.
#include "commands.h"

#include <cstdio>
#include <memory>

#include "cli_args.h"
#include "json_writer.h"
#include "ofd_file.h"
#include "platform/ofd_invoice.h"

namespace cli {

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
      "read, 2 usage error.\n"};
  return spec;
}

namespace {

const char* KindName(OFD_FieldKind kind) {
  switch (kind) {
    case OFD_FieldKind::kDecimal: return "decimal";
    case OFD_FieldKind::kDate: return "date";
    case OFD_FieldKind::kText: break;
  }
  return "text";
}

// The typed value: the exact decimal, the ISO date, or the text.
std::string TypedValue(const OFD_InvoiceField& f) {
  if (f.kind == OFD_FieldKind::kDecimal && f.number.valid) return OFD_DecimalText(f.number);
  if (f.kind == OFD_FieldKind::kDate && f.date.valid) return OFD_DateText(f.date);
  return f.attachmentText;
}

std::string Joined(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& item : items) out += (out.empty() ? "" : "; ") + item;
  return out;
}

void WriteField(JsonWriter& json, const OFD_InvoiceField& f) {
  json.BeginObject().Key("name").String(f.name).Key("kind").String(KindName(f.kind));
  json.Key("attachment");
  if (f.inAttachment) json.String(f.attachmentText); else json.Null();
  json.Key("value");
  if (!f.inAttachment) {
    json.Null();
  } else if ((f.kind == OFD_FieldKind::kDecimal && !f.number.valid) ||
             (f.kind == OFD_FieldKind::kDate && !f.date.valid)) {
    json.Null();
  } else {
    json.String(TypedValue(f));
  }
  json.Key("page");
  if (f.tagged) json.String(f.pageText); else json.Null();
  json.Key("agreement").String(OFD_AgreementName(f.agreement));
  json.Key("pageSigned").String(OFD_CoverageName(f.page));
  json.Key("missingObjects").BeginArray();
  for (const std::string& missing : f.missingObjects) json.String(missing);
  json.EndArray().EndObject();
}

void WriteJson(const std::string& path, const OFD_Invoice& invoice) {
  JsonWriter json;
  json.BeginObject().Key("file").String(path).Key("invoice");
  if (!invoice.present) {
    json.Null();
  } else {
    json.BeginObject().Key("attachment").String(invoice.attachment);
    json.Key("attachmentPart").String(invoice.attachmentPart);
    json.Key("namespace").String(invoice.nameSpace).Key("tagPart");
    if (invoice.tagPart.empty()) json.Null(); else json.String(invoice.tagPart);
    json.Key("attachmentSigned").String(OFD_CoverageName(invoice.attachmentCoverage));
    json.Key("tagsSigned").String(OFD_CoverageName(invoice.tagCoverage));
    json.Key("fields").BeginArray();
    for (const OFD_InvoiceField& f : invoice.fields) WriteField(json, f);
    json.EndArray().Key("lines").BeginArray();
    for (const OFD_InvoiceLine& line : invoice.lines) {
      json.BeginArray();
      for (const OFD_InvoiceField& f : line.fields) WriteField(json, f);
      json.EndArray();
    }
    json.EndArray().EndObject();
  }
  json.Key("warnings").BeginArray();
  for (const std::string& warning : invoice.warnings) json.String(warning);
  json.EndArray().EndObject();
  std::printf("%s\n", json.Text().c_str());
}

std::string CsvCell(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (char ch : text) out += ch == '"' ? std::string("\"\"") : std::string(1, ch);
  return out + "\"";
}

void CsvRow(const OFD_Invoice& invoice, const std::string& line, const OFD_InvoiceField& f) {
  const std::vector<std::string> cells = {
      line, f.name, KindName(f.kind), f.inAttachment ? f.attachmentText : "",
      f.inAttachment ? TypedValue(f) : "", f.pageText, OFD_AgreementName(f.agreement),
      OFD_CoverageName(invoice.attachmentCoverage), OFD_CoverageName(invoice.tagCoverage),
      OFD_CoverageName(f.page), Joined(f.missingObjects)};
  std::string row;
  for (std::size_t i = 0; i < cells.size(); ++i) row += (i ? "," : "") + CsvCell(cells[i]);
  std::printf("%s\r\n", row.c_str());
}

void WriteCsv(const OFD_Invoice& invoice) {
  std::printf(
      "line,field,kind,attachment,value,page,agreement,attachment_signed,tags_signed,"
      "page_signed,missing_objects\r\n");
  for (const OFD_InvoiceField& f : invoice.fields) CsvRow(invoice, "", f);
  for (std::size_t i = 0; i < invoice.lines.size(); ++i) {
    for (const OFD_InvoiceField& f : invoice.lines[i].fields) {
      CsvRow(invoice, std::to_string(i + 1), f);
    }
  }
}

void PrintField(const OFD_InvoiceField& f, const char* indent) {
  std::printf("%s%s: ", indent, f.name.c_str());
  if (f.inAttachment) std::printf("\"%s\"", TypedValue(f).c_str()); else std::printf("-");
  std::printf(", page ");
  if (f.tagged) std::printf("\"%s\"", f.pageText.c_str()); else std::printf("-");
  std::printf(": %s", OFD_AgreementName(f.agreement));
  if (f.page != OFD_Coverage::kNone) std::printf(", page %s", OFD_CoverageName(f.page));
  if (!f.missingObjects.empty()) std::printf(", missing %s", Joined(f.missingObjects).c_str());
  std::printf("\n");
}

void PrintText(const std::string& path, const OFD_Invoice& invoice) {
  std::printf("%s: invoice in attachment %s (%s, %s)\n", path.c_str(), invoice.attachment.c_str(),
              invoice.attachmentPart.c_str(), OFD_CoverageName(invoice.attachmentCoverage));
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

int RunInvoice(const std::vector<std::string>& words) {
  const char* name = "invoice";
  Args args;
  std::string error;
  if (!args.Parse(words, InvoiceCommand(), error)) return Fail(name, kExitUsage, error);
  if (args.Positionals().size() != 1) return Fail(name, kExitUsage, "needs one DOC.ofd");
  if (args.Has("json") && args.Has("csv")) return Fail(name, kExitUsage, "--json or --csv, not both");
  const std::string path = args.Positionals()[0];
  OfdFile file;
  std::unique_ptr<COFD_Document> document;
  std::vector<OFD_SignatureReport> reports;
  OFD_Invoice invoice;
  if (!file.Open(path, error) || !(document = file.LoadDocument(0, &error)) ||
      !OFD_VerifySignatures(document.get(), reports) ||
      !OFD_ReadInvoice(document.get(), reports, invoice, error)) {
    return Fail(name, kExitFailed, error);
  }
  for (const std::string& warning : invoice.warnings) {
    std::fprintf(stderr, "varnel invoice: %s: %s\n", path.c_str(), warning.c_str());
  }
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
