// varnel rects: the stamp text objects of a page's seal annotations as JSON.
#include "commands.h"

#include <cstdio>
#include <memory>

#include "cli_args.h"
#include "json_writer.h"
#include "ofd_file.h"
#include "platform/cofd_annotationseal.h"
#include "text_options.h"
#include "varnel/varnel.h"

namespace cli {

namespace {

// Writes one array as the value of a key the caller has just written, so it must be called right
// after Key. Numbers go out by position: left, top, right, bottom for the rectangle, a to f for
// the matrix. No objects give an empty array, not null.
void WriteObjects(JsonWriter& json, const std::vector<varnel::TextObject>& objects) {
  json.BeginArray();
  for (const varnel::TextObject& object : objects) {
    json.BeginObject().Key("rect").BeginArray();
    json.Number(object.rect.left).Number(object.rect.top);
    json.Number(object.rect.right).Number(object.rect.bottom).EndArray();
    const CCA_Matrix& m = object.matrix;
    json.Key("matrix").BeginArray().Number(m.a).Number(m.b).Number(m.c).Number(m.d);
    json.Number(m.e).Number(m.f).EndArray();
    json.Key("chars").BeginArray();
    for (const varnel::TextChar& unit : object.chars) {
      json.BeginObject().Key("code").Integer(unit.code);
      json.Key("x").Number(unit.x).Key("y").Number(unit.y).EndObject();
    }
    json.EndArray().EndObject();
  }
  json.EndArray();
}

}  // namespace

// TextOptions is the same group that the page and seal commands list, so a stamp described for one
// of them is spelt the same way here.
const CommandSpec& RectsCommand() {
  static const CommandSpec spec = {
      "rects",
      "DOC.ofd --text TEXT [--page N] [stamp text]",
      "stamp text rectangles of a page's seals (JSON)",
      "Lays the stamp text out over every seal annotation of page N (from 1,\n"
      "default 1) of the first document and prints the text objects as JSON, in\n"
      "page millimetres: one object for a straight line, one per unit for round text.\n",
      {{"Page", {{"page", "N", "page number, from 1 (default 1)"}}}, TextOptions()},
      ""};
  return spec;
}

// Lays the text out without rendering anything: options are read, the font registered, the page
// loaded, then each seal measured in turn.
int RunRects(const std::vector<std::string>& words) {
  const char* name = "rects";
  Args args;
  std::string error;
  if (!args.Parse(words, RectsCommand(), error)) return Fail(name, kExitUsage, error);
  if (args.Positionals().size() != 1) return Fail(name, kExitUsage, "needs one DOC.ofd");
  if (!args.Has("text")) return Fail(name, kExitUsage, "needs --text TEXT");
  int number = 1;
  if (args.Has("page") && !ParseInt(args.Get("page"), 1, 1000000, number)) {
    return Fail(name, kExitUsage, "--page needs a page number from 1");
  }
  varnel::RenderSealParam::TextParam text;
  if (!ReadTextOptions(args, text, error)) return Fail(name, kExitUsage, error);
  // Must come before the layout below, which works with the registered font; a font that cannot be
  // had ends the run before the document is opened.
  if (!RegisterTextFont(args, text, error)) return Fail(name, kExitFailed, error);

  OfdFile file;
  if (!file.Open(args.Positionals()[0], error)) return Fail(name, kExitFailed, error);
  // Declared before the page so that it is destroyed after it.
  std::unique_ptr<COFD_Document> document;
  std::unique_ptr<COFD_Page> page;
  if (!LoadPageOfFirstDocument(file, number, false, document, page, error)) {
    return Fail(name, kExitFailed, error);
  }
  JsonWriter json;
  json.BeginObject().Key("page").Integer(number).Key("seals").BeginArray();
  for (int i = 0; i < page->GetSealAnnotationCount(); ++i) {
    COFD_AnnotationSeal* seal = page->GetSealAnnotation(i);
    // A skipped annotation leaves no entry, so a position in the "seals" array need not match the
    // annotation's index on the page.
    if (!seal) continue;
    std::vector<varnel::TextObject> objects;
    // A failed layout does not end the run: the seal is still listed with its boundary, and
    // "laidOut" false tells the reader not to take its objects for a full result.
    bool laidOut = varnel::GetSealImageTextRect(seal, text, objects);
    const CCA_GRect& box = seal->GetBoundary();
    json.BeginObject().Key("boundary").BeginArray().Number(box.left).Number(box.top);
    json.Number(box.right).Number(box.bottom).EndArray();
    json.Key("laidOut").Bool(laidOut).Key("objects");
    WriteObjects(json, objects);
    json.EndObject();
  }
  json.EndArray().EndObject();
  // Everything is gathered first and printed at the end, so a run that fails writes no partial
  // JSON to standard output.
  std::printf("%s\n", json.Text().c_str());
  return kExitOk;
}

}  // namespace cli
