// varnel text: the text of a document's pages as they read, or every
// character with its box.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "commands.h"
#include "document_run.h"
#include "platform/ca_textdevice.h"
#include "platform/cofd_page.h"

namespace cli {

namespace {

// Device pixels per millimetre of the text device: only the seal loop and
// the work limits look at them.
constexpr float kTextScale = 4;

using varnel::host::Value;

Value Box(const CCA_GRect& box) {
  return Value::Array()
      .Append(Value::Number(box.left))
      .Append(Value::Number(box.top))
      .Append(Value::Number(box.right))
      .Append(Value::Number(box.bottom));
}

}  // namespace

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

int RunText(const std::vector<std::string>& words) {
  const char* name = "text";
  Args args;
  std::string error;
  if (!args.Parse(words, TextCommand(), error)) return Fail(name, kExitUsage, error);
  DocumentRun run;
  int code = kExitOk;
  if (!run.Open(name, args, code)) return code;
  const bool asJson = args.Has("json");
  Value pages = Value::Array();
  std::string text;
  for (std::size_t n = 0; n < run.numbers.size(); ++n) {
    const int number = run.numbers[n];
    std::vector<CA_TextChar> chars;
    std::unique_ptr<ICA_Device> device;
    float width = 0;
    float height = 0;
    CCA_GRect pageArea;
    auto target = [&](varnel::host::Page& loaded, CCA_Matrix& matrix,
                      varnel::host::Error& why) -> ICA_Device* {
      const COFD_Page& page = loaded.platform();
      const CCA_GRect area = page.GetPageArea();
      matrix = CCA_Matrix(kTextScale, 0, 0, kTextScale, -area.left * kTextScale,
                          -area.top * kTextScale);
      CCA_Matrix toPage = matrix;
      toPage.Invert();
      width = page.GetWidth();
      height = page.GetHeight();
      pageArea = area;
      const int pixelsWide = std::max(1, int(std::ceil(width * kTextScale)));
      const int pixelsHigh = std::max(1, int(std::ceil(height * kTextScale)));
      device.reset(CA_CreateTextDevice(pixelsWide, pixelsHigh, toPage, &chars));
      if (!device) why.message = "cannot create a device for the page";
      return device.get();
    };
    if (!run.Draw(name, number, target, error)) return Fail(name, kExitFailed, error);
    CA_KeepTextWithin(chars, pageArea);
    std::vector<CA_TextLine> lines = CA_GroupTextLines(chars);
    if (asJson) {
      Value lineValues = Value::Array();
      for (const CA_TextLine& line : lines) {
        Value wordValues = Value::Array();
        for (const CA_TextWord& word : line.words) {
          std::string wordText;
          Value charValues = Value::Array();
          for (std::size_t i = word.first; i < word.first + word.count; ++i) {
            const CA_TextChar& ch = chars[i];
            wordText += ch.text.ToUTF8().c_str();
            charValues.Append(Value::Object()
                                  .Set("text", Value::Text(ch.text.ToUTF8().c_str()))
                                  .Set("box", Box(ch.box))
                                  .Set("font", Value::Text(ch.font.c_str()))
                                  .Set("size", Value::Number(ch.size))
                                  .Set("object", Value::Integer(ch.objectId)));
          }
          wordValues.Append(Value::Object()
                                .Set("box", Box(word.box))
                                .Set("text", Value::Text(wordText))
                                .Set("chars", std::move(charValues)));
        }
        lineValues.Append(
            Value::Object().Set("box", Box(line.box)).Set("words", std::move(wordValues)));
      }
      pages.Append(Value::Object()
                       .Set("page", Value::Integer(number))
                       .Set("width", Value::Number(width))
                       .Set("height", Value::Number(height))
                       .Set("text", Value::Text(CA_TextOfLines(chars, lines).c_str()))
                       .Set("lines", std::move(lineValues)));
    } else {
      if (n > 0) text += "\f";
      text += CA_TextOfLines(chars, lines).c_str();
    }
  }
  const std::string output =
      asJson ? Value::Object().Set("pages", std::move(pages)).ToJson() + "\n" : text;
  if (std::fwrite(output.data(), 1, output.size(), stdout) != output.size() ||
      std::fflush(stdout) != 0) {
    return Fail(name, kExitFailed, "cannot write standard output");
  }
  return kExitOk;
}

}  // namespace cli
