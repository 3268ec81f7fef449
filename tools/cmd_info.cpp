// varnel info: what a file is, as text or JSON.
#include "commands.h"

#include <cstdio>
#include <memory>

#include "cli_args.h"
#include "file_io.h"
#include "json_writer.h"
#include "ofd_file.h"
#include "seal_info.h"
#include "platform/cca_dib.h"
#include "platform/cofd_annotationseal.h"
#include "platform/cofd_package.h"
#include "signature_reports.h"
#include "platform/ica_streamreader.h"
#include "varnel/owners.h"

namespace cli {

namespace {

const char* FormatName(int format) {
  switch (format) {
    case CA_IMAGE_BMP: return "BMP";
    case CA_IMAGE_JPEG: return "JPEG";
    case CA_IMAGE_PNG: return "PNG";
    case CA_IMAGE_GIF: return "GIF";
    case CA_IMAGE_TIFF: return "TIFF";
    case CA_IMAGE_JBIG2: return "JBIG2";
    default: return "unknown";
  }
}

// Writes the four edges as [left, top, right, bottom], not a width and height. Inside an object
// the caller must have written the key just before.
void Rect(JsonWriter& json, const CCA_GRect& rect) {
  json.BeginArray().Number(rect.left).Number(rect.top).Number(rect.right).Number(rect.bottom);
  json.EndArray();
}

// kUnknown is not yet a failure: RunInfo goes on to try the bytes as a seal structure.
enum class Kind { kRaster, kOfd, kUnknown };

// Tries pictures first and the OFD package second. The reader is made over the caller's bytes and
// released on return; format is non-zero only for a picture.
Kind Sniff(std::vector<unsigned char>& bytes, int& format) {
  varnel::ReaderPtr reader(
      ICA_StreamReader::CreateMemoryStreamReader(bytes.data(), bytes.size(), 0));
  if (!reader) return Kind::kUnknown;
  format = CA_GetImageFormat(reader.get());
  if (format != 0) return Kind::kRaster;
  // The format check may have moved the reader, and the package check has to see the file from its
  // start.
  reader->SetPosition(0);
  return COFD_Package::CheckFileType(reader.get()) == 1 ? Kind::kOfd : Kind::kUnknown;
}

// Makes its own reader, and the format it prints is the one the loader reports, not the one from
// Sniff. A file that was recognised as a picture but does not decode ends here as a failure; it is
// not tried as anything else.
int DescribeRaster(const std::string& path, std::vector<unsigned char>& bytes, bool asJson) {
  varnel::ReaderPtr reader(
      ICA_StreamReader::CreateMemoryStreamReader(bytes.data(), bytes.size(), 0));
  int format = 0;
  // A null reader gives a null bitmap, so both failures share the message below.
  std::unique_ptr<CCA_Dib> bitmap(
      reader ? CA_LoadBitmapFromStream(reader.get(), 0, nullptr, nullptr, &format) : nullptr);
  if (!bitmap) return Fail("info", kExitFailed, "cannot decode the picture in " + path);
  if (asJson) {
    JsonWriter json;
    json.BeginObject().Key("file").String(path).Key("kind").String("raster");
    json.Key("format").String(FormatName(format));
    json.Key("width").Integer(bitmap->GetWidth()).Key("height").Integer(bitmap->GetHeight());
    json.Key("bitsPerPixel").Integer(bitmap->GetBPP()).EndObject();
    std::printf("%s\n", json.Text().c_str());
  } else {
    std::printf("%s: %s picture, %d x %d pixels, %d bits per pixel\n", path.c_str(),
                FormatName(format), bitmap->GetWidth(), bitmap->GetHeight(), bitmap->GetBPP());
  }
  return kExitOk;
}

// One document's pages with their sizes and seal annotations.
void DescribeDocument(COFD_Document& document, int number, bool asJson, JsonWriter& json) {
  int pages = document.GetPageCount();
  // The object opened here stays open through the page loop and DescribeSignatures, and is closed
  // by the last line of this function. The writer is the caller's, already inside its "documents"
  // array.
  if (asJson) {
    json.BeginObject().Key("pageCount").Integer(pages).Key("pages").BeginArray();
  } else {
    std::printf("  document %d: %d page%s\n", number, pages, pages == 1 ? "" : "s");
  }
  for (int i = 0; i < pages; ++i) {
    std::unique_ptr<COFD_Page> page(document.LoadPage(i, 0));
    if (!page) {
      // The null holds the page's place, so index i in the array is still page i + 1.
      if (asJson) json.Null();
      else std::printf("    page %d: does not load\n", i + 1);
      continue;
    }
    // A page can load and still carry an error. It goes to standard error, which keeps the JSON on
    // standard output parseable.
    if (!page->GetLastError().IsEmpty()) {
      std::fprintf(stderr, "varnel info: page %d: %s\n", i + 1, page->GetLastError().c_str());
    }
    for (const std::string& line : PageWarnings(*page, i + 1)) {
      std::fprintf(stderr, "varnel info: %s\n", line.c_str());
    }
    int seals = page->GetSealAnnotationCount();
    if (asJson) {
      json.BeginObject().Key("width").Number(page->GetWidth());
      json.Key("height").Number(page->GetHeight()).Key("seals").BeginArray();
    } else {
      // %g drops trailing zeros, so an A4 page reads "210 x 297 mm".
      std::printf("    page %d: %g x %g mm, %d seal annotation%s\n", i + 1, page->GetWidth(),
                  page->GetHeight(), seals, seals == 1 ? "" : "s");
    }
    for (int s = 0; s < seals; ++s) {
      const COFD_AnnotationSeal* seal = page->GetSealAnnotation(s);
      // Unlike a page that does not load, a null seal leaves no entry in the array. The text form
      // keeps the seal's own number, s + 1.
      if (!seal) continue;
      const CCA_GRect& box = seal->GetBoundary();
      const CCA_GRect& clip = seal->GetClip();
      if (asJson) {
        json.BeginObject().Key("boundary");
        Rect(json, box);
        json.Key("clip");
        // A null clip rectangle is written as JSON null rather than four numbers, so a reader can
        // tell "no clip" from a real one. The text form only adds ", clipped" when there is one.
        if (clip.IsRectNull()) json.Null();
        else Rect(json, clip);
        json.EndObject();
      } else {
        std::printf("      seal %d: boundary %g, %g to %g, %g mm%s\n", s + 1, box.left, box.top,
                    box.right, box.bottom, clip.IsRectNull() ? "" : ", clipped");
      }
    }
    if (asJson) json.EndArray().EndObject();
  }
  if (asJson) json.EndArray();
  // Called after the pages array is closed and before the document object is, so that what it adds
  // to the JSON lands beside "pages".
  DescribeSignatures(document, asJson, json);
  if (asJson) json.EndObject();
}

// Opens the package from its path, not from the bytes RunInfo has read. Documents that do not load
// are reported but do not change the exit code; only a package that fails to open does.
int DescribeOfd(const std::string& path, bool asJson) {
  OfdFile file;
  std::string error;
  if (!file.Open(path, error)) return Fail("info", kExitFailed, error);
  int documents = file.DocumentCount();
  // Made in text mode too, because DescribeDocument takes it by reference; its text is printed
  // only for JSON.
  JsonWriter json;
  if (asJson) {
    json.BeginObject().Key("file").String(path).Key("kind").String("ofd");
    json.Key("documentCount").Integer(documents).Key("documents").BeginArray();
  } else {
    std::printf("%s: OFD package, %d document%s\n", path.c_str(), documents,
                documents == 1 ? "" : "s");
  }
  for (int d = 0; d < documents; ++d) {
    std::string why;
    // Owned by the loop body, so each document is released before the next one loads and before
    // file goes away.
    std::unique_ptr<COFD_Document> document = file.LoadDocument(d, &why);
    if (document) {
      DescribeDocument(*document, d + 1, asJson, json);
    } else if (asJson) {
      // Keeps the array in step with the document numbers, like the null for a page.
      json.Null();
    } else {
      std::printf("  document %d: does not load\n", d + 1);
    }
    // Why, and what was left out, on standard error: the summary stays as
    // scripts read it.
    if (!document) std::fprintf(stderr, "varnel info: document %d: %s\n", d + 1, why.c_str());
    // A document that did not load has no warnings to ask for, so the other branch supplies an
    // empty list of the same type.
    for (const std::string& line : document ? DocumentWarnings(*document) : std::vector<std::string>()) {
      std::fprintf(stderr, "varnel info: %s\n", line.c_str());
    }
  }
  if (asJson) {
    json.EndArray().EndObject();
    // The JSON comes out in one piece at the end, after the messages on standard error, while the
    // text form prints line by line as it goes.
    std::printf("%s\n", json.Text().c_str());
  }
  return kExitOk;
}

}  // namespace

const CommandSpec& InfoCommand() {
  // Static for the same reason as the other commands' specs: the parsed Args points to it.
  static const CommandSpec spec = {
      "info",
      "FILE [--json]",
      "what a file is: picture, seal package, seal file or document",
      "Tells what FILE is: a raster picture with its format and size, an OFD\n"
      "package with its documents, pages, page sizes (mm) and seal annotations, or\n"
      "a seal file or signed value (either layout) with its seal's layout, version,\n"
      "esID, name, picture kind and size, maker and validity.\n",
      {{"Options", {{"json", "", "print JSON instead of text"}}}},
      "JSON is UTF-8: bytes of names that are not UTF-8 come out as U+FFFD.\n"};
  return spec;
}

// Reads the whole file once, lets Sniff choose between picture and package, and falls back to the
// seal structure. What a file is depends on its bytes, not on its name.
int RunInfo(const std::vector<std::string>& words) {
  const char* name = "info";
  Args args;
  std::string error;
  if (!args.Parse(words, InfoCommand(), error)) return Fail(name, kExitUsage, error);
  if (args.Positionals().size() != 1) return Fail(name, kExitUsage, "needs one FILE");
  const std::string& path = args.Positionals()[0];
  std::vector<unsigned char> bytes;
  if (!ReadWholeFile(path, bytes, error)) return Fail(name, kExitFailed, error);
  // Filled by Sniff but not passed on, since DescribeRaster finds the format again while decoding.
  int format = 0;
  switch (Sniff(bytes, format)) {
    case Kind::kRaster: return DescribeRaster(path, bytes, args.Has("json"));
    case Kind::kOfd: return DescribeOfd(path, args.Has("json"));
    default: break;
  }
  // Tried last, on bytes that neither check above recognised. A true result means the description
  // is done; false leads to the message that names all three kinds.
  if (DescribeSealStructure(path, bytes, args.Has("json"))) return kExitOk;
  return Fail(name, kExitFailed,
              path + " is neither a raster picture, an OFD package nor a seal structure");
}

}  // namespace cli
