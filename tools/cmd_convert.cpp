// varnel convert: a document as PDF, or its pages as SVG, with text, fonts,
// pictures and seals kept as they are.
#include <cctype>
#include <cstdio>
#include <memory>
#include <string>

#include "commands.h"
#include "document_run.h"
#include "file_io.h"
#include "page_output.h"
#include "varnel/host_convert.h"

namespace cli {

namespace {

// Compares without regard to case, but lowers the text alone, so tail must be given in lower case:
// "DOC.PDF" ends with ".pdf".
bool EndsWith(const std::string& text, const char* tail) {
  const std::string end(tail);
  // Without this test the subtraction below would wrap for a short text and substr would throw.
  if (text.size() < end.size()) return false;
  std::string last = text.substr(text.size() - end.size());
  // tolower is undefined for negative values, which a plain char can hold for bytes above 127,
  // hence the cast to unsigned char.
  for (char& c : last) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return last == end;
}

// Prints what the pages left out; the error line when the file failed.
bool Report(const char* name, const DocumentRun& run,
            const varnel::host::Conversion& conversion, std::string& error) {
  // Warnings are printed before the result is looked at, so they appear for a failed conversion
  // too.
  for (const std::string& line : conversion.warnings) {
    std::fprintf(stderr, "varnel %s: %s\n", name, line.c_str());
  }
  if (conversion.ok()) return true;
  error = DrawError(conversion.failed, run.timeoutText);
  return false;
}

}  // namespace

const CommandSpec& ConvertCommand() {
  static const CommandSpec spec = {
      "convert",
      "DOC.ofd -o OUT.pdf|OUT.svg|'page-%d.svg' [--pages LIST] [seals]",
      "a document as PDF, or its pages as SVG",
      "Writes the first document as one PDF, or each page as an SVG file, drawn as\n"
      "the page command draws it, with its seals: text stays text (selectable, with\n"
      "its Unicode), fonts are embedded as subsets, pictures keep their own\n"
      "resolution, and page sizes are the pages' own. Two runs give the same bytes.\n",
      {{"Output",
        {{"o", "OUT", "OUT.pdf, OUT.svg (one page), a name with %d or %0Nd or a folder "
                      "(one SVG per page), or - (PDF on standard output)"},
         {"pages", "LIST", "pages such as 1-3,7, or all (default all)"}}},
       SealOptionGroup(),
       LimitOptionGroup()},
      "PDF metadata (title, author, dates) comes from the document's own\n"
      "information, bookmarks from its outline. What cannot be read is left out\n"
      "with one line on standard error, as with page; --strict fails instead and\n"
      "writes nothing.\n",
      "  varnel convert doc.ofd -o doc.pdf\n"
      "  varnel convert doc.ofd --pages 1 -o page1.svg\n"
      "  varnel convert doc.ofd -o 'page-%d.svg'\n"};
  return spec;
}

// Sorts the output name into one of three forms (one PDF, one SVG, one SVG per page) before the
// document is opened, then converts and writes. Everything that can be judged from the words alone
// is checked first.
int RunConvert(const std::vector<std::string>& words) {
  const char* name = "convert";
  Args args;
  std::string error;
  if (!args.Parse(words, ConvertCommand(), error)) return Fail(name, kExitUsage, error);
  if (!args.Has("o")) return Fail(name, kExitUsage, "needs -o OUT.pdf or OUT.svg");
  const std::string out = args.Get("o");
  const bool pattern = out.find('%') != std::string::npos;
  // A '%' asks for a file per page, while a PDF holds all pages in one, so the two cannot be
  // combined.
  if (pattern && EndsWith(out, ".pdf")) {
    return Fail(name, kExitUsage, "%d names one SVG file per page");
  }
  // "-" counts as PDF, so SVG is not written to standard output under that name.
  const bool pdf = !pattern && (EndsWith(out, ".pdf") || out == kStandardStream);
  const bool oneSvg = !pattern && EndsWith(out, ".svg");
  // Anything else is one SVG per page, named as `page --pages` names its PNGs.
  PageOutput pages(".svg");
  // The && chain means the name is parsed as a page pattern or folder just when neither
  // single-file form fits; pages stays unused otherwise.
  if (!pdf && !oneSvg && !pages.Parse(out, error)) return Fail(name, kExitUsage, error);
  DocumentRun run;
  int code = kExitOk;
  // Open sets code when it fails, and that becomes the exit status.
  if (!run.Open(name, args, code)) return code;

  // run.numbers counts pages from 1 and the converter from 0, so pages 1 and 3 become indices 0
  // and 2.
  std::vector<int> indices;
  for (int number : run.numbers) indices.push_back(number - 1);
  if (pdf) {
    varnel::host::Conversion whole = varnel::host::ConvertToPdf(*run.document, indices, run.options);
    // The order of the two calls matters: when Report returns false, || skips WriteOutput and no
    // PDF is written. Either one leaves its message in error.
    if (!Report(name, run, whole, error) ||
        !WriteOutput(out, whole.bytes.data(), whole.bytes.size(), error)) {
      return Fail(name, kExitFailed, error);
    }
    return kExitOk;
  }
  // The number of pages chosen is known once the document is open, so this usage error cannot come
  // earlier.
  if (oneSvg && run.numbers.size() != 1) {
    return Fail(name, kExitUsage, "an SVG holds one page: give --pages N or a name with %d");
  }
  // Prepare comes after the document has opened and before the first page is converted.
  if (!oneSvg && !pages.Prepare(error)) return Fail(name, kExitUsage, error);
  for (int number : run.numbers) {
    varnel::host::Conversion page =
        varnel::host::ConvertPageToSvg(*run.document, number - 1, run.options);
    // With one SVG the loop runs once and writes to the name as given; otherwise the name comes
    // from the page number, counted from 1.
    const std::string path = oneSvg ? out : pages.PathOf(number);
    if (!Report(name, run, page, error) ||
        !WriteOutput(path, page.bytes.data(), page.bytes.size(), error)) {
      return Fail(name, kExitFailed, error);
    }
  }
  return kExitOk;
}

}  // namespace cli
