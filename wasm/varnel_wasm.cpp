// The browser binding: documents opened from bytes, pages drawn to RGBA,
// signatures verified, seal pictures made, each through the host layer.
// Results cross to JavaScript as plain objects; pixels as a view of memory
// that the caller copies before its next call.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/cofd_annotationseal.h"
#include "platform/cofd_page.h"
#include "platform/ofd_verifysignatures.h"
#include "varnel/host.h"

using emscripten::val;
namespace host = varnel::host;

namespace {

struct OpenDocument {
  std::shared_ptr<host::Package> package;
  std::shared_ptr<host::Document> document;
  bool verified = false;
  host::Verification verification;
};

host::PlatformScope& Platform() {
  static host::PlatformScope scope;
  return scope;
}

std::map<int, OpenDocument>& Documents() {
  static std::map<int, OpenDocument> documents;
  return documents;
}

// The last picture handed out; its memory is what the returned view shows
// until the next call.
varnel::DibPtr& LastPicture() {
  static varnel::DibPtr picture;
  return picture;
}

val Failure(const std::string& message) {
  val result = val::object();
  result.set("ok", false);
  result.set("error", message);
  return result;
}

std::vector<unsigned char> BytesOf(const val& array) {
  return emscripten::convertJSArrayToNumberVector<unsigned char>(array);
}

OpenDocument* Find(int handle) {
  auto it = Documents().find(handle);
  return it == Documents().end() ? nullptr : &it->second;
}

// Verified once per document, on first use.
const host::Verification& Verified(OpenDocument& open) {
  if (!open.verified) {
    host::Error error;
    open.verification = host::Verification();
    host::VerifyPackage(*open.package, open.verification, error);
    open.verified = true;
  }
  return open.verification;
}

// The picture as the canvas's RGBA bytes, turned in place from its
// 0xAARRGGBB words (rows packed: the bytes are one run), so that the view
// handed out is its own memory and no copy is made here.
val PictureValue(varnel::DibPtr picture) {
  if (picture->GetFormat() != CA_DIB_ARGB32) {
    picture.reset(picture->CloneConvert(CA_DIB_ARGB32));
    if (!picture) throw std::bad_alloc();
  }
  const int width = picture->GetWidth();
  const int height = picture->GetHeight();
  const std::size_t size = std::size_t(width) * height * 4;
  unsigned char* bytes = picture->GetBuffer();
  for (std::size_t i = 0; i < size; i += 4) {
    unsigned int p;
    std::memcpy(&p, bytes + i, 4);
    bytes[i] = (p >> 16) & 0xff;
    bytes[i + 1] = (p >> 8) & 0xff;
    bytes[i + 2] = p & 0xff;
    bytes[i + 3] = p >> 24;
  }
  LastPicture() = std::move(picture);
  val result = val::object();
  result.set("ok", true);
  result.set("width", width);
  result.set("height", height);
  result.set("pixels", val(emscripten::typed_memory_view(size, bytes)));
  return result;
}

val Strings(const std::vector<std::string>& lines) {
  val array = val::array();
  for (const std::string& line : lines) array.call<void>("push", line);
  return array;
}

int Open(const val& bytes, const std::string& name, val& result) {
  Platform();
  host::Error error;
  std::shared_ptr<host::Package> package = host::Package::FromBytes(BytesOf(bytes), name, error);
  std::shared_ptr<host::Document> document;
  if (package) document = package->LoadDocument(0, error);
  if (!document) {
    result = Failure(error.message);
    return 0;
  }
  static int next = 0;
  const int handle = ++next;
  OpenDocument& opened = Documents()[handle];
  opened.package = package;
  opened.document = document;
  result = val::object();
  result.set("ok", true);
  result.set("handle", handle);
  val pages = val::array();
  for (int i = 0; i < document->PageCount(); ++i) {
    host::Error pageError;
    std::unique_ptr<host::Page> page = document->LoadPage(i, false, pageError);
    val size = val::object();
    size.set("widthMm", page ? page->WidthMm() : 0.0f);
    size.set("heightMm", page ? page->HeightMm() : 0.0f);
    pages.call<void>("push", size);
  }
  result.set("pages", pages);
  result.set("warnings", Strings(document->Warnings()));
  return handle;
}

}  // namespace

val OpenDocumentBytes(const val& bytes, const std::string& name) {
  try {
    val result = val::object();
    Open(bytes, name, result);
    return result;
  } catch (const std::bad_alloc&) {
    return Failure("out of memory");
  }
}

void CloseDocument(int handle) { Documents().erase(handle); }

// options: dpi, seals (default true), verify (cross out the seals whose
// signature is not valid).
val RenderPage(int handle, int index, const val& options) {
  OpenDocument* open = Find(handle);
  if (!open) return Failure("no such document");
  try {
    host::DrawOptions draw;
    if (options["dpi"].as<bool>()) draw.dpi = options["dpi"].as<int>();
    draw.seals = options["seals"].isUndefined() || options["seals"].as<bool>();
    draw.crossOutNotValid = options["verify"].as<bool>();
    host::Error error;
    std::unique_ptr<host::Page> page = open->document->LoadPage(index, true, error);
    if (!page) return Failure(error.message);
    host::PageDrawing drawing = host::DrawPage(*page, draw);
    if (!drawing.ok()) return Failure(drawing.error.message);
    LastPicture().reset();
    val result = PictureValue(std::move(drawing.picture));
    result.set("warnings", Strings(drawing.warnings));
    return result;
  } catch (const std::bad_alloc&) {
    return Failure("out of memory");
  }
}

// The seal annotations of a page, with the signature each one's picture
// comes from: id and state as verify() gives them, null for a seal that no
// signature lists.
val PageSeals(int handle, int index) {
  OpenDocument* open = Find(handle);
  if (!open) return Failure("no such document");
  host::Error error;
  std::unique_ptr<host::Page> page = open->document->LoadPage(index, true, error);
  if (!page) return Failure(error.message);
  const std::vector<OFD_SignatureReport>& reports = Verified(*open).reports;
  val seals = val::array();
  COFD_Page& parsed = page->platform();
  for (int i = 0; i < parsed.GetSealAnnotationCount(); ++i) {
    const COFD_AnnotationSeal* seal = parsed.GetSealAnnotation(i);
    if (!seal) continue;
    const CCA_GRect box = seal->GetBoundary();
    val item = val::object();
    item.set("x", box.left);
    item.set("y", box.top);
    item.set("width", box.Width());
    item.set("height", box.Height());
    const std::string signedValue = OFD_GetSealSignedValue(seal);
    item.set("signatureId", val::null());
    for (const OFD_SignatureReport& report : reports) {
      if (signedValue.empty() || report.signedValue != signedValue) continue;
      item.set("signatureId", report.id);
      item.set("state", std::string(OFD_SignatureStateName(report.state)));
      item.set("reason", report.reason);
      break;
    }
    seals.call<void>("push", item);
  }
  val result = val::object();
  result.set("ok", true);
  result.set("seals", seals);
  return result;
}

// The page's text with its boxes: `varnel text --json`'s entry of the page.
val PageTextJson(int handle, int index) {
  OpenDocument* open = Find(handle);
  if (!open) return Failure("no such document");
  try {
    host::DrawOptions options;
    host::PageText text = host::ReadPageText(*open->document, index, options);
    if (!text.ok()) return Failure(text.drawing.error.message);
    val result = val::object();
    result.set("ok", true);
    result.set("json", host::PageTextValue(text, index).ToJson());
    return result;
  } catch (const std::bad_alloc&) {
    return Failure("out of memory");
  }
}

// `varnel verify --json`'s text, `file` being the document's name.
val Verify(int handle) {
  OpenDocument* open = Find(handle);
  if (!open) return Failure("no such document");
  try {
    val result = val::object();
    result.set("ok", true);
    result.set("json", host::VerificationValue(open->package->name(), Verified(*open)).ToJson());
    return result;
  } catch (const std::bad_alloc&) {
    return Failure("out of memory");
  }
}

namespace {

CCA_WString Wide(const std::string& utf8) { return CCA_WString::FromUTF8(utf8.c_str()); }

int Choice(const val& value, const std::vector<std::string>& names, int fallback) {
  if (!value.isString()) return fallback;
  const std::string text = value.as<std::string>();
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == text) return static_cast<int>(i);
  }
  return fallback;
}

}  // namespace

// The finished picture of seal data; options, and their defaults, as the
// CLI's `seal` command has them: gray, black, crossOut, blur, text, font, fontSize, layout
// ("straight" | "round"), halign, valign, color (0xAARRGGBB), angle,
// offsetX, offsetY, widthPercent, bold, italic, outside.
val SealPicture(const val& bytes, const val& options) {
  Platform();
  try {
    varnel::RenderSealParam::ImageParam image = {};
    image.colorMode = options["black"].as<bool>() ? 2 : options["gray"].as<bool>() ? 1 : 0;
    image.crossOut = options["crossOut"].as<bool>() ? 1 : 0;
    if (options["blur"].as<bool>()) {
      image.blur = 1;
      image.blurRadius = options["blur"].as<int>();
    }
    varnel::RenderSealParam::TextParam text = {};
    const bool hasText = options["text"].isString();
    if (hasText) {
      text.text = Wide(options["text"].as<std::string>());
      text.fontName = Wide(options["font"].isString() ? options["font"].as<std::string>()
                                                      : std::string("宋体"));
      text.fontSize = options["fontSize"].as<bool>() ? options["fontSize"].as<unsigned>() : 12;
      text.layout = Choice(options["layout"], {"straight", "round"}, 0);
      text.horizontalAlign = Choice(options["halign"], {"left", "right", "center"}, 2);
      text.verticalAlign = Choice(options["valign"], {"top", "bottom", "center"}, 2);
      text.color = options["color"].as<bool>() ? options["color"].as<unsigned>() : 0xFFFF0000u;
      text.angle = options["angle"].as<bool>() ? options["angle"].as<float>() : 0.0f;
      text.offsetX = options["offsetX"].as<bool>() ? options["offsetX"].as<int>() : 0;
      text.offsetY = options["offsetY"].as<bool>() ? options["offsetY"].as<int>() : 0;
      text.widthPercent =
          options["widthPercent"].as<bool>() ? options["widthPercent"].as<unsigned>() : 80;
      text.bold = options["bold"].as<bool>() ? 1 : 0;
      text.italic = options["italic"].as<bool>() ? 1 : 0;
      text.outside = options["outside"].as<bool>() ? 1 : 0;
    }
    varnel::RenderSealParam param{&image, hasText ? &text : nullptr};
    host::Error error;
    std::vector<unsigned char> data = BytesOf(bytes);
    if (!host::CheckSealData(data, "<bytes>", error)) return Failure(error.message);
    varnel::DibPtr picture =
        host::FinishedSealPicture(std::move(data), "<bytes>", param, nullptr, error);
    if (!picture) return Failure(error.message);
    return PictureValue(std::move(picture));
  } catch (const std::bad_alloc&) {
    return Failure("out of memory");
  }
}

EMSCRIPTEN_BINDINGS(varnel) {
  emscripten::function("open", &OpenDocumentBytes);
  emscripten::function("close", &CloseDocument);
  emscripten::function("renderPage", &RenderPage);
  emscripten::function("pageSeals", &PageSeals);
  emscripten::function("verify", &Verify);
  emscripten::function("pageText", &PageTextJson);
  emscripten::function("sealPicture", &SealPicture);
}
