// varnel attachments: the files a document carries, listed or written out.
#include "commands.h"

#include <cstdio>
#include <memory>

#include "cli_args.h"
#include "file_io.h"
#include "varnel/host.h"

namespace cli {

// The table is a function-local static, built on the first call. Args keeps a pointer to it after
// Parse, so it has to outlast the Args in RunAttachments.
const CommandSpec& AttachmentsCommand() {
  static const CommandSpec spec = {
      "attachments",
      "DOC.ofd [--json] | DOC.ofd --extract NAME -o OUT",
      "list or write out a document's attachments",
      "Lists the attachments of the document's first document (Attachments.xml):\n"
      "name, format, size in bytes, creation date, whether it is shown, and the\n"
      "part that holds it. With --extract, writes the bytes of the attachment\n"
      "named NAME to OUT as stored (- for standard output); the name never\n"
      "becomes a file name.\n",
      {{"Options",
        {{"json", "", "print JSON instead of text"},
         {"extract", "NAME", "write the attachment named NAME"},
         {"o", "OUT", "where --extract writes (- for standard output)"}}}},
      "Exit status: 0 done, 1 the document or attachment cannot be read, 2 usage\n"
      "error.\n",
      "  varnel attachments doc.ofd\n"
      "  varnel attachments doc.ofd --extract original_invoice -o invoice.xml\n"};
  return spec;
}

namespace {

using varnel::host::Value;

// Makes one object of the path and an array with an entry per attachment. Without attachments the
// array is simply empty, where PrintList writes a sentence instead.
void WriteJson(const std::string& path, const std::vector<OFD_Attachment>& attachments) {
  Value list = Value::Array();
  for (const OFD_Attachment& a : attachments) list.Append(varnel::host::AttachmentValue(a));
  Value json = Value::Object().Set("file", Value::Text(path)).Set("attachments", std::move(list));
  std::printf("%s\n", json.ToJson().c_str());
}

void PrintList(const std::string& path, const std::vector<OFD_Attachment>& attachments) {
  if (attachments.empty()) std::printf("%s: no attachments\n", path.c_str());
  for (const OFD_Attachment& a : attachments) {
    // An empty format is named as missing, while an empty creation date is left out of the line.
    std::printf("%s (%s, ", a.name.c_str(), a.format.empty() ? "no format" : a.format.c_str());
    // A negative size marks an attachment whose bytes cannot be read; 0 is a real size and prints
    // as "0 bytes".
    if (a.size >= 0) std::printf("%lld bytes", a.size); else std::printf("unreadable");
    if (!a.creationDate.empty()) std::printf(", created %s", a.creationDate.c_str());
    // A problem text, when there is one, takes the place of the part name at the end of the line.
    std::printf(", %s): %s\n", a.visible ? "visible" : "hidden",
                a.problem.empty() ? a.part.c_str() : a.problem.c_str());
  }
}

}  // namespace

// Checks all the words before it opens the document, so a usage error does not depend on the file.
// After that it takes one of two ways: list everything, or write one attachment out.
int RunAttachments(const std::vector<std::string>& words) {
  const char* name = "attachments";
  Args args;
  std::string error;
  if (!args.Parse(words, AttachmentsCommand(), error)) return Fail(name, kExitUsage, error);
  if (args.Positionals().size() != 1) return Fail(name, kExitUsage, "needs one DOC.ofd");
  const bool extract = args.Has("extract");
  // Both or neither: the test fails when just one of the two is given, so a plain listing refuses
  // -o as well.
  if (extract != args.Has("o")) return Fail(name, kExitUsage, "--extract NAME goes with -o OUT");
  if (extract && args.Has("json")) return Fail(name, kExitUsage, "--json lists; --extract writes");
  const std::string path = args.Positionals()[0];
  std::shared_ptr<varnel::host::Document> document = OpenFirstDocument(path, error);
  if (!document) return Fail(name, kExitFailed, error);
  // The varnel::host calls report through failure and the cli helpers through error; each Fail has
  // to pass the one its own call filled.
  varnel::host::Error failure;
  if (!extract) {
    std::vector<OFD_Attachment> attachments;
    if (!varnel::host::ReadAttachments(*document, attachments, failure)) {
      return Fail(name, kExitFailed, failure.message);
    }
    if (args.Has("json")) WriteJson(path, attachments); else PrintList(path, attachments);
    return kExitOk;
  }
  std::vector<unsigned char> bytes;
  // The bytes are complete in memory before WriteOutput is called, so a failed read leaves OUT
  // untouched.
  if (!varnel::host::ReadAttachmentNamed(*document, args.Get("extract"), bytes, failure)) {
    return Fail(name, kExitFailed, failure.message);
  }
  if (!WriteOutput(args.Get("o"), bytes.data(), bytes.size(), error)) {
    return Fail(name, kExitFailed, error);
  }
  return kExitOk;
}

}  // namespace cli
