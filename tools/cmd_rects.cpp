// varnel rects: the stamp text objects of a page's seal annotations as JSON.
#include "commands.h"

#include <cstdio>
#include <initializer_list>
#include <memory>

#include "cli_args.h"
#include "platform/cofd_annotationseal.h"
#include "platform/cofd_page.h"
#include "text_options.h"
#include "varnel/host.h"

namespace cli {

namespace {

using varnel::host::Value;

// Keeps the order of the arguments, which is what gives the numbers their meaning in the JSON: a
// rectangle is left, top, right, bottom and a matrix is a to f.
Value Numbers(std::initializer_list<float> numbers) {
  Value list = Value::Array();
  for (float number : numbers) list.Append(Value::Number(number));
  return list;
}

// Builds one JSON object for each text object, with rect, matrix and chars. An empty vector gives
// an empty array, not null.
Value Objects(const std::vector<varnel::TextObject>& objects) {
  Value list = Value::Array();
  for (const varnel::TextObject& object : objects) {
    Value chars = Value::Array();
    for (const varnel::TextChar& unit : object.chars) {
      // The code is written as an integer and not as a character, so a reader has to turn it back
      // into text itself.
      chars.Append(Value::Object()
                       .Set("code", Value::Integer(unit.code))
                       .Set("x", Value::Number(unit.x))
                       .Set("y", Value::Number(unit.y)));
    }
    const CCA_GRect& r = object.rect;
    const CCA_Matrix& m = object.matrix;
    // chars is moved because this is its last use; it is built anew for the next object.
    list.Append(Value::Object()
                    .Set("rect", Numbers({r.left, r.top, r.right, r.bottom}))
                    .Set("matrix", Numbers({m.a, m.b, m.c, m.d, m.e, m.f}))
                    .Set("chars", std::move(chars)));
  }
  return list;
}

}  // namespace

// Kept in a static, so the reference returned stays valid. RunRects parses against this table, and
// the stamp text rows come from TextOptions, as they do for the page and seal commands.
const CommandSpec& RectsCommand() {
  static const CommandSpec spec = {
      "rects",
      "DOC.ofd --text TEXT [--page N] [stamp text]",
      "stamp text rectangles of a page's seals (JSON)",
      "Lays the stamp text out over every seal annotation of page N (from 1,\n"
      "default 1) of the first document and prints the text objects as JSON, in\n"
      "page millimetres: one object for a straight line, one per unit for round text.\n",
      {{"Page", {{"page", "N", "page number, from 1 (default 1)"}}}, TextOptions()},
      "",
      "  varnel rects doc.ofd --text \"合同专用章\" --layout round\n"};
  return spec;
}

// Checks the options, registers the font, loads one page and lays the text over its seals one by
// one. Nothing is drawn; the result is a single JSON value on standard output.
int RunRects(const std::vector<std::string>& words) {
  const char* name = "rects";
  Args args;
  std::string error;
  if (!args.Parse(words, RectsCommand(), error)) return Fail(name, kExitUsage, error);
  if (args.Positionals().size() != 1) return Fail(name, kExitUsage, "needs one DOC.ofd");
  // Required here, while the page command treats it as optional: without a text there would be
  // nothing to lay out.
  if (!args.Has("text")) return Fail(name, kExitUsage, "needs --text TEXT");
  int number = 1;
  if (args.Has("page") && !ParseInt(args.Get("page"), 1, 1000000, number)) {
    return Fail(name, kExitUsage, "--page needs a page number from 1");
  }
  varnel::RenderSealParam::TextParam text;
  if (!ReadTextOptions(args, text, error)) return Fail(name, kExitUsage, error);
  if (!RegisterTextFont(args, text, error)) return Fail(name, kExitFailed, error);

  std::shared_ptr<varnel::host::Document> document =
      OpenFirstDocument(args.Positionals()[0], error);
  if (!document) return Fail(name, kExitFailed, error);
  varnel::host::Error failure;
  // --page counts from 1 and LoadPage from 0, so the default page 1 is index 0. The page owns what
  // platform() refers to and must stay alive through the loop.
  std::unique_ptr<varnel::host::Page> page = document->LoadPage(number - 1, false, failure);
  if (!page) return Fail(name, kExitFailed, failure.message);
  Value seals = Value::Array();
  const COFD_Page& loaded = page->platform();
  for (int i = 0; i < loaded.GetSealAnnotationCount(); ++i) {
    COFD_AnnotationSeal* seal = loaded.GetSealAnnotation(i);
    // An annotation without a seal object is passed over, so an entry's position in the output can
    // differ from its annotation index.
    if (!seal) continue;
    // Fresh for each seal, so the objects of one seal are not listed again under the next.
    std::vector<varnel::TextObject> objects;
    // A seal whose text could not be laid out still gets an entry, with laidOut false, so a reader
    // should test that before using objects.
    bool laidOut = varnel::GetSealImageTextRect(seal, text, objects);
    const CCA_GRect& box = seal->GetBoundary();
    seals.Append(Value::Object()
                     .Set("boundary", Numbers({box.left, box.top, box.right, box.bottom}))
                     .Set("laidOut", Value::Bool(laidOut))
                     .Set("objects", Objects(objects)));
  }
  // The page is given as on the command line, counted from 1, not as the index used to load it.
  Value rects = Value::Object().Set("page", Value::Integer(number)).Set("seals", std::move(seals));
  std::printf("%s\n", rects.ToJson().c_str());
  return kExitOk;
}

}  // namespace cli
