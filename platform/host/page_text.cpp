// The text of a page through the platform's text device.
#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/cofd_page.h"
#include "varnel/host_convert.h"

namespace varnel {
namespace host {

namespace {

// Device pixels per millimetre of the text device: only the seal pictures
// and the work limits look at them.
constexpr float kTextScale = 4;

// The corners in the order left, top, right, bottom, not a width and height.
Value Box(const CCA_GRect& box) {
  return Value::Array()
      .Append(Value::Number(box.left))
      .Append(Value::Number(box.top))
      .Append(Value::Number(box.right))
      .Append(Value::Number(box.bottom));
}

}  // namespace

// DrawPageOf loads the page and calls `target` for the device to draw on; the device collects
// characters into text.chars instead of pixels. `device` and `area` live outside the lambda
// because drawing and the steps after it still use them.
PageText ReadPageText(const Document& document, int index, const DrawOptions& options) {
  PageText text;
  std::unique_ptr<ICA_Device> device;
  CCA_GRect area;
  auto target = [&](Page& loaded, CCA_Matrix& matrix, Error& error) -> ICA_Device* {
    const COFD_Page& page = loaded.platform();
    area = page.GetPageArea();
    // Moves the page area's corner to pixel 0,0. With area.left at 10, x = 35 becomes 35 * 4 - 40
    // = 100, and the inverse takes 100 back to 35.
    matrix = CCA_Matrix(kTextScale, 0, 0, kTextScale, -area.left * kTextScale,
                        -area.top * kTextScale);
    CCA_Matrix toPage = matrix;
    toPage.Invert();
    text.width = page.GetWidth();
    text.height = page.GetHeight();
    // Rounded up so a partial pixel still fits: a width of 210.1 gives 840.4, so 841. The floor of
    // 1 keeps a tiny or zero-sized page from asking for an empty device.
    const int wide = std::max(1, int(std::ceil(double(text.width) * kTextScale)));
    const int high = std::max(1, int(std::ceil(double(text.height) * kTextScale)));
    device.reset(CA_CreateTextDevice(wide, high, toPage, &text.chars));
    if (!device) error.message = "cannot create a device for the page";
    return device.get();
  };
  text.drawing = DrawPageOf(document, index, target, options);
  // Characters gathered before a failure are dropped, so no partial text gets out.
  if (!text.ok()) {
    text.chars.clear();
    return text;
  }
  // Must run before the shift below, while the characters and `area` share one coordinate system.
  CA_KeepTextWithin(text.chars, area);
  // From the page's top-left corner, as its picture and its PDF page start.
  for (CA_TextChar& ch : text.chars) {
    ch.box.left -= area.left;
    ch.box.right -= area.left;
    ch.box.top -= area.top;
    ch.box.bottom -= area.top;
    ch.x -= area.left;
    ch.y -= area.top;
  }
  // Grouped after the shift, so that lines and words are built from the final coordinates.
  text.lines = CA_GroupTextLines(text.chars);
  text.text = CA_TextOfLines(text.chars, text.lines).c_str();
  return text;
}

Value PageTextValue(const PageText& text, int index) {
  Value lines = Value::Array();
  for (const CA_TextLine& line : text.lines) {
    Value words = Value::Array();
    for (const CA_TextWord& word : line.words) {
      std::string wordText;
      Value chars = Value::Array();
      // A word is a range of text.chars, so that vector must stay as it was when the lines were
      // grouped. First 4 with count 3 reads characters 4, 5 and 6.
      for (std::size_t i = word.first; i < word.first + word.count; ++i) {
        const CA_TextChar& ch = text.chars[i];
        wordText += ch.text.ToUTF8().c_str();
        chars.Append(Value::Object()
                         .Set("text", Value::Text(ch.text.ToUTF8().c_str()))
                         .Set("box", Box(ch.box))
                         .Set("font", Value::Text(ch.font.c_str()))
                         .Set("size", Value::Number(ch.size))
                         .Set("object", Value::Integer(ch.objectId)));
      }
      words.Append(Value::Object()
                       .Set("box", Box(word.box))
                       .Set("text", Value::Text(wordText))
                       .Set("chars", std::move(chars)));
    }
    lines.Append(Value::Object().Set("box", Box(line.box)).Set("words", std::move(words)));
  }
  return Value::Object()
      .Set("page", Value::Integer(index + 1))
      .Set("width", Value::Number(text.width))
      .Set("height", Value::Number(text.height))
      .Set("text", Value::Text(text.text))
      .Set("lines", std::move(lines));
}

}  // namespace host
}  // namespace varnel
