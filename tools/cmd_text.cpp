// varnel text: the text of a document's pages as they read, or every
// character with its box.
#include <cstdio>
#include <memory>
#include <string>

#include "commands.h"
#include "document_run.h"
#include "json_writer.h"
#include "platform/ca_textdevice.h"

namespace cli {

namespace {

// Device pixels per millimetre of the text device: only the seal loop and
// the work limits look at them.
constexpr float kTextScale = 4;

void Box(JsonWriter& json, const CCA_GRect& box) {
  json.Key("box").BeginArray().Number(box.left).Number(box.top).Number(box.right)
      .Number(box.bottom).EndArray();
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
      ""};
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
  JsonWriter json;
  json.BeginObject().Key("pages").BeginArray();
  std::string text;
  for (std::size_t n = 0; n < run.numbers.size(); ++n) {
    const int number = run.numbers[n];
    std::vector<CA_TextChar> chars;
    std::unique_ptr<ICA_Device> device;
    float width = 0;
    float height = 0;
    auto target = [&](COFD_Page& page, CCA_Matrix& matrix, std::string& why) -> ICA_Device* {
      const CCA_GRect area = page.GetPageArea();
      matrix = CCA_Matrix(kTextScale, 0, 0, kTextScale, -area.left * kTextScale,
                          -area.top * kTextScale);
      CCA_Matrix toPage = matrix;
      toPage.Invert();
      width = page.GetWidth();
      height = page.GetHeight();
      device.reset(CA_CreateTextDevice(PixelsAt(width, 102) > 0 ? PixelsAt(width, 102) : 1,
                                       PixelsAt(height, 102) > 0 ? PixelsAt(height, 102) : 1,
                                       toPage, &chars));
      if (!device) why = "cannot create a device for the page";
      return device.get();
    };
    if (!run.Draw(name, number, target, error)) return Fail(name, kExitFailed, error);
    std::vector<CA_TextLine> lines = CA_GroupTextLines(chars);
    if (asJson) {
      json.BeginObject().Key("page").Integer(number).Key("width").Number(width);
      json.Key("height").Number(height).Key("text").String(CA_TextOfLines(chars, lines).c_str());
      json.Key("lines").BeginArray();
      for (const CA_TextLine& line : lines) {
        json.BeginObject();
        Box(json, line.box);
        json.Key("words").BeginArray();
        for (const CA_TextWord& word : line.words) {
          json.BeginObject();
          Box(json, word.box);
          std::string wordText;
          for (std::size_t i = word.first; i < word.first + word.count; ++i) {
            wordText += chars[i].text.ToUTF8().c_str();
          }
          json.Key("text").String(wordText);
          json.Key("chars").BeginArray();
          for (std::size_t i = word.first; i < word.first + word.count; ++i) {
            const CA_TextChar& ch = chars[i];
            json.BeginObject().Key("text").String(ch.text.ToUTF8().c_str());
            Box(json, ch.box);
            json.Key("font").String(ch.font.c_str()).Key("size").Number(ch.size);
            json.Key("object").Integer(ch.objectId).EndObject();
          }
          json.EndArray().EndObject();
        }
        json.EndArray().EndObject();
      }
      json.EndArray().EndObject();
    } else {
      if (n > 0) text += "\f";
      text += CA_TextOfLines(chars, lines).c_str();
    }
  }
  json.EndArray().EndObject();
  const std::string& output = asJson ? json.Text() + "\n" : text;
  if (std::fwrite(output.data(), 1, output.size(), stdout) != output.size() ||
      std::fflush(stdout) != 0) {
    return Fail(name, kExitFailed, "cannot write standard output");
  }
  return kExitOk;
}

}  // namespace cli
