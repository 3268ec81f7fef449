// varnel text: the text of a document's pages as they read, or every
// character with its box.
#include <cstdio>
#include <memory>
#include <string>

#include "commands.h"
#include "document_run.h"
#include "varnel/host_convert.h"

namespace cli {

// The seal and limit rows come from shared groups; DocumentRun, not RunText, takes up the parsed
// options apart from --json.
const CommandSpec& TextCommand() {
  static const CommandSpec spec = {
      "text",
      "DOC.ofd [--pages LIST] [--json] [seals]",
      "the text of a document's pages, with boxes",
      "Prints the text of the listed pages of the first document (default all) as\n"
      "it reads: lines top to bottom, words left to right, the stamp text of seals\n"
      "included. Pages are parted by a form feed. With --json, every page's lines,\n"
      "words and characters, each with its box in millimetres (left, top, right,\n"
      "bottom, y down), each character with its font, size (mm) and object ID.\n",
      {{"Output",
        {{"pages", "LIST", "pages such as 1-3,7, or all (default all)"},
         {"json", "", "lines, words and characters with their boxes, as JSON"}}},
       SealOptionGroup(),
       LimitOptionGroup()},
      "",
      "  varnel text doc.ofd\n"
      "  varnel text doc.ofd --pages 2 --json\n"};
  return spec;
}

// Reads the pages in turn and gathers the result in memory, writing it only at the end. A page
// that fails therefore leaves standard output empty instead of half written.
int RunText(const std::vector<std::string>& words) {
  const char* name = "text";
  Args args;
  std::string error;
  if (!args.Parse(words, TextCommand(), error)) return Fail(name, kExitUsage, error);
  DocumentRun run;
  int code = kExitOk;
  // Open chooses the exit status itself, so it is passed on as it is.
  if (!run.Open(name, args, code)) return code;
  const bool asJson = args.Has("json");
  // One of pages and text is filled, depending on --json; the other stays empty.
  varnel::host::Value pages = varnel::host::Value::Array();
  std::string text;
  for (std::size_t n = 0; n < run.numbers.size(); ++n) {
    const int number = run.numbers[n];
    varnel::host::PageText page = varnel::host::ReadPageText(*run.document, number - 1, run.options);
    // Sent to standard error so that the text or JSON on standard output stays clean for a pipe.
    for (const std::string& line : page.drawing.warnings) {
      std::fprintf(stderr, "varnel %s: %s\n", name, line.c_str());
    }
    if (!page.ok()) return Fail(name, kExitFailed, DrawError(page.drawing, run.timeoutText));
    if (asJson) {
      pages.Append(varnel::host::PageTextValue(page, number - 1));
    } else {
      // Put between pages and not after the last: three pages give two form feeds. A page without
      // text still gets its own, so the count of feeds keeps matching the pages.
      if (n > 0) text += "\f";
      text += page.text;
    }
  }
  const std::string output =
      asJson ? varnel::host::Value::Object().Set("pages", std::move(pages)).ToJson() + "\n" : text;
  // Flushing here brings out a write error, such as a full disk, while it can still change the
  // exit status. Empty text is no error: 0 bytes written equals a size of 0.
  if (std::fwrite(output.data(), 1, output.size(), stdout) != output.size() ||
      std::fflush(stdout) != 0) {
    return Fail(name, kExitFailed, "cannot write standard output");
  }
  return kExitOk;
}

}  // namespace cli
