/*
 * Describes an input file as a tree of values that a front end can print. DescribeFile tries the
 * kinds in turn: a raster picture, an OFD package, then a seal structure. A package is walked from
 * documents to pages to seals, with each document's signatures beside its pages. A page or
 * document that cannot be loaded leaves a null in its place, so the rest is still described.
 * Warnings gather in one list passed down through the calls, while missing memory for a reader or
 * a picture is thrown as std::bad_alloc.
 */
#include <memory>

#include "host/seal_facts.h"
#include "platform/cca_dib.h"
#include "platform/cofd_package.h"
#include "platform/cofd_page.h"
#include "platform/ica_streamreader.h"
#include "varnel/host_facts.h"
#include "varnel/host_signatures.h"
#include "varnel/owners.h"

namespace varnel {
namespace host {

namespace {

// The names go into the output as they are; a code not listed gives "unknown" rather than an
// error.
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

// Four numbers in a fixed order: left, top, right, bottom. The last two are edges, not a width and
// a height.
Value Rect(const CCA_GRect& rect) {
  return Value::Array()
      .Append(Value::Number(rect.left))
      .Append(Value::Number(rect.top))
      .Append(Value::Number(rect.right))
      .Append(Value::Number(rect.bottom));
}

// Sizes are in millimetres. A seal without a clip gets null, which differs from a clip with
// numbers in it.
Value PageFacts(const Page& page) {
  Value seals = Value::Array();
  for (const SealPlace& place : page.Seals()) {
    seals.Append(Value::Object()
                     .Set("boundary", Rect(place.boundary))
                     .Set("clip", place.clip.IsRectNull() ? Value() : Rect(place.clip)));
  }
  return Value::Object()
      .Set("width", Value::Number(page.WidthMm()))
      .Set("height", Value::Number(page.HeightMm()))
      .Set("seals", std::move(seals));
}

// Loads the pages one at a time and lets each go before the next, so a long document does not hold
// them all at once.
Value DocumentFacts(const Document& document, std::vector<std::string>& warnings) {
  Value pages = Value::Array();
  for (int i = 0; i < document.PageCount(); ++i) {
    Error error;
    std::unique_ptr<Page> page = document.LoadPage(i, false, error);
    if (!page) {
      // The null keeps the places right: entry 4 of "pages" is page 5 even when page 2 did not
      // load.
      pages.Append(Value());
      continue;
    }
    const std::string number = std::to_string(i + 1);
    // The page's last error does not stop the description; it becomes a warning in front of the
    // page's own.
    const CCA_String lastError = page->platform().GetLastError();
    if (!lastError.IsEmpty()) warnings.push_back("page " + number + ": " + lastError.c_str());
    for (const std::string& line : page->Warnings()) {
      warnings.push_back("page " + number + ", " + line);
    }
    pages.Append(PageFacts(*page));
  }
  Value signatures = Value::Array();
  std::vector<OFD_SignatureReport> reports;
  OFD_VerifySignatures(&document.platform(), reports);
  for (const OFD_SignatureReport& report : reports) signatures.Append(SignatureSummaryValue(report));
  return Value::Object()
      .Set("pageCount", Value::Integer(document.PageCount()))
      .Set("pages", std::move(pages))
      .Set("signatures", std::move(signatures));
}

// False with `error` set when the picture cannot be decoded; `facts` is then left alone.
bool RasterFacts(const std::vector<unsigned char>& bytes, const std::string& name, Value& facts,
                 Error& error) {
  varnel::ReaderPtr reader(
      ICA_StreamReader::CreateMemoryStreamReader(bytes.data(), bytes.size(), 0));
  if (!reader) throw std::bad_alloc();
  const int format = CA_GetImageFormat(reader.get());
  // Starts as unreadable, so a decoder that gives no bitmap and sets no status still ends in the
  // plain "cannot decode" message.
  int status = CA_DECODE_UNREADABLE;
  varnel::DibPtr bitmap(CA_DecodeBitmap(reader.get(), 0, &status, nullptr));
  // Comes before the test for a missing bitmap, so a lack of memory is not reported as a fault of
  // the file.
  if (status == CA_DECODE_OUT_OF_MEMORY) throw std::bad_alloc();
  if (!bitmap) {
    error = Error{ErrorKind::kUnknownSealData,
                  status == CA_DECODE_TOO_LARGE
                      ? "the picture in " + name + " is larger than a bitmap may be"
                      : "cannot decode the picture in " + name};
    return false;
  }
  // The format is told from the file's bytes, but the sizes and the bits per pixel are those of
  // the decoded bitmap.
  facts = Value::Object()
              .Set("file", Value::Text(name))
              .Set("kind", Value::Text("raster"))
              .Set("format", Value::Text(FormatName(format)))
              .Set("width", Value::Integer(bitmap->GetWidth()))
              .Set("height", Value::Integer(bitmap->GetHeight()))
              .Set("bitsPerPixel", Value::Integer(bitmap->GetBPP()));
  return true;
}

}  // namespace

// Takes a package already opened, so a caller that has one need not go through DescribeFile. It
// adds to `warnings` and does not clear it.
Value PackageFacts(const Package& package, std::vector<std::string>& warnings) {
  Value documents = Value::Array();
  for (int d = 0; d < package.DocumentCount(); ++d) {
    Error error;
    std::shared_ptr<Document> document = package.LoadDocument(d, error);
    if (!document) {
      // As with pages, the null holds the document's place, and the reason goes to the warnings
      // under a number that counts from 1.
      documents.Append(Value());
      warnings.push_back("document " + std::to_string(d + 1) + ": " + error.message);
      continue;
    }
    documents.Append(DocumentFacts(*document, warnings));
    for (const std::string& line : document->Warnings()) warnings.push_back("document: " + line);
  }
  return Value::Object()
      .Set("file", Value::Text(package.name()))
      .Set("kind", Value::Text("ofd"))
      .Set("documentCount", Value::Integer(package.DocumentCount()))
      .Set("documents", std::move(documents));
}

// On success `facts` holds an object whose "kind" is "raster" or "ofd" for the first two kinds; on
// false `error` says why.
bool DescribeFile(const std::vector<unsigned char>& bytes, const std::string& name, Value& facts,
                  std::vector<std::string>& warnings, Error& error) {
  varnel::ReaderPtr reader(
      ICA_StreamReader::CreateMemoryStreamReader(bytes.data(), bytes.size(), 0));
  if (!reader) throw std::bad_alloc();
  // A file recognised as a picture is settled here: if it then fails to decode, the other kinds
  // are not tried.
  if (CA_GetImageFormat(reader.get()) != 0) return RasterFacts(bytes, name, facts, error);
  // The format check has read from the stream, so the package check must start again from the
  // first byte.
  reader->SetPosition(0);
  if (COFD_Package::CheckFileType(reader.get()) == 1) {
    std::shared_ptr<Package> package = Package::FromBytes(bytes, name, error);
    // The error was filled in by the package's own loading and is passed on as it is.
    if (!package) return false;
    facts = PackageFacts(*package, warnings);
    return true;
  }
  // Tried last, when the bytes are neither of the other two; only after this fails is the file
  // called unknown.
  if (SealStructureFacts(bytes, name, facts)) return true;
  error = Error{ErrorKind::kUnknownSealData,
                name + " is neither a raster picture, an OFD package nor a seal structure"};
  return false;
}

}  // namespace host
}  // namespace varnel
