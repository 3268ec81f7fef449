// varnel convert: a document as PDF, or its pages as SVG, with text, fonts,
// pictures and seals kept as they are.
#include <cctype>
#include <cstdio>
#include <memory>
#include <string>

#include "commands.h"
#include "document_run.h"
#include "file_io.h"
#include "platform/ca_vectordevice.h"
#include "platform/cofd_package.h"
#include "platform/cofd_page.h"
#include "platform/ica_xmlnode.h"

namespace cli {

namespace {

// Device pixels of the vector pages: what seal pictures drawn from OFD seals
// are made at.
constexpr float kVectorDpi = 300;

bool EndsWith(const std::string& text, const char* tail) {
  const std::string end(tail);
  if (text.size() < end.size()) return false;
  std::string last = text.substr(text.size() - end.size());
  for (char& c : last) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return last == end;
}

// Title, author and dates from the document's own information.
CA_VectorMetadata MetadataOf(const varnel::host::Document& document) {
  CA_VectorMetadata metadata;
  ICA_XMLNode* body = document.package().platform().GetDocument(document.index());
  ICA_XMLNode* info = body ? body->GetChild("DocInfo") : nullptr;
  if (!info) return metadata;
  auto field = [info](const char* name) {
    ICA_XMLNode* node = info->GetChild(name);
    return node ? node->GetContent() : CCA_String();
  };
  metadata.title = field("Title");
  metadata.author = field("Author");
  metadata.subject = field("Subject");
  metadata.creator = field("Creator");
  metadata.creationDate = field("CreationDate");
  metadata.modDate = field("ModDate");
  return metadata;
}

// Draws the page onto a new page of `file`.
varnel::host::DeviceForPage PageOf(CCA_VectorDocument& file) {
  return [&file](varnel::host::Page& loaded, CCA_Matrix& matrix,
                 varnel::host::Error& error) -> ICA_Device* {
    COFD_Page& page = loaded.platform();
    ICA_Device* device = file.BeginPage(page.GetWidth(), page.GetHeight());
    if (!device) {
      error.message = "the page has no size that a file can take";
      return nullptr;
    }
    const float scale = kVectorDpi / 25.4f;
    matrix = CCA_Matrix(scale, 0, 0, scale, 0, 0);
    const CCA_GRect area = page.GetPageArea();
    matrix.e = -area.left * scale;
    matrix.f = -area.top * scale;
    return device;
  };
}

bool Finish(CCA_VectorDocument& file, const std::string& path, std::string& error) {
  std::vector<unsigned char> bytes;
  if (!file.Finish(bytes)) {
    error = "cannot write the file (out of memory or a drawing failed)";
    return false;
  }
  return WriteOutput(path, bytes.data(), bytes.size(), error);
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
        {{"o", "OUT", "OUT.pdf, OUT.svg (one page), a name with %d (one SVG per page), "
                      "or - (PDF on standard output)"},
         {"pages", "LIST", "pages such as 1-3,7, or all (default all)"}}},
       SealOptionGroup(),
       LimitOptionGroup()},
      "PDF metadata (title, author, dates) comes from the document's own\n"
      "information. What cannot be read is left out with one line on standard\n"
      "error, as with page; --strict fails instead and writes nothing.\n",
      "  varnel convert doc.ofd -o doc.pdf\n"
      "  varnel convert doc.ofd --pages 1 -o page1.svg\n"
      "  varnel convert doc.ofd -o 'page-%d.svg'\n"};
  return spec;
}

int RunConvert(const std::vector<std::string>& words) {
  const char* name = "convert";
  Args args;
  std::string error;
  if (!args.Parse(words, ConvertCommand(), error)) return Fail(name, kExitUsage, error);
  if (!args.Has("o")) return Fail(name, kExitUsage, "needs -o OUT.pdf or OUT.svg");
  const std::string out = args.Get("o");
  const bool pattern = out.find("%d") != std::string::npos;
  const bool svg = EndsWith(out, ".svg");
  if (!svg && !EndsWith(out, ".pdf") && out != kStandardStream) {
    return Fail(name, kExitUsage, "-o needs a name ending in .pdf or .svg, or -");
  }
  if (pattern && !svg) return Fail(name, kExitUsage, "%d names one SVG file per page");
  DocumentRun run;
  int code = kExitOk;
  if (!run.Open(name, args, code)) return code;

  if (!svg) {
    std::unique_ptr<CCA_VectorDocument> file(
        CCA_VectorDocument::Create(CA_VectorFormat::kPdf, kVectorDpi));
    if (!file) return Fail(name, kExitFailed, "out of memory");
    file->SetMetadata(MetadataOf(*run.document));
    for (int number : run.numbers) {
      if (!run.Draw(name, number, PageOf(*file), error)) return Fail(name, kExitFailed, error);
    }
    if (!Finish(*file, out, error)) return Fail(name, kExitFailed, error);
    return kExitOk;
  }
  if (!pattern && run.numbers.size() != 1) {
    return Fail(name, kExitUsage, "an SVG holds one page: give --pages N or a name with %d");
  }
  for (int number : run.numbers) {
    std::unique_ptr<CCA_VectorDocument> file(
        CCA_VectorDocument::Create(CA_VectorFormat::kSvg, kVectorDpi));
    if (!file) return Fail(name, kExitFailed, "out of memory");
    if (!run.Draw(name, number, PageOf(*file), error)) return Fail(name, kExitFailed, error);
    std::string path = out;
    if (pattern) path.replace(path.find("%d"), 2, std::to_string(number));
    if (!Finish(*file, path, error)) return Fail(name, kExitFailed, error);
  }
  return kExitOk;
}

}  // namespace cli
