/*
 * Stands in for a drawing device: it draws nothing and appends an entry to a list for each call,
 * in call order. Tests read the entries back filtered by operation name, or as one text with a
 * line per call. The operation strings tie the two halves together, since the filters and LogLine
 * compare them with the names that the drawing methods pass to Add. Arguments are copied into the
 * entry, except the font, which is kept as a pointer.
 */
#include "support/recording_device.h"

#include <cstdio>

#include "support/log_text.h"

namespace testsupport {

namespace {

// These wrappers fix the number format at nine digits, so floats that differ in the last bit also
// differ in the log.
std::string Exact(float value) { return NineDigits(value); }
std::string Matrix(const CCA_Matrix& m) { return MatrixText(m, NineDigits); }
std::string Color(uint32_t color) { return ColorText(color); }
std::string PathText(const CCA_Path& path) { return testsupport::PathText(path, NineDigits); }

}  // namespace

// Returns copies, so the result stays as it was when later calls are recorded.
std::vector<RecordedCall> RecordingDevice::TextCalls() const {
  std::vector<RecordedCall> text;
  for (const RecordedCall& call : calls_) {
    if (call.operation == "DrawText") text.push_back(call);
  }
  return text;
}

std::vector<RecordedCall> RecordingDevice::CallsOf(const std::string& operation) const {
  std::vector<RecordedCall> found;
  for (const RecordedCall& call : calls_) {
    if (call.operation == operation) found.push_back(call);
  }
  return found;
}

std::string RecordingDevice::Log() const {
  // The numbering starts afresh for each log, so two logs of the same calls agree although the
  // font addresses differ.
  std::map<const CCA_Font*, int> fonts;
  std::string log;
  for (const RecordedCall& call : calls_) log += LogLine(call, fonts) + "\n";
  return log;
}

std::string RecordingDevice::LogLine(const RecordedCall& call,
                                     std::map<const CCA_Font*, int>& fonts) {
  std::string log = call.operation;
  const std::string& op = call.operation;
  if (op == "DrawText") {
    log += " units=[";
    for (size_t i = 0; i < call.units.size(); ++i) {
      char unit[8];
      // Four hex digits per unit: 'A' prints as 0041. The buffer has room for the space, the
      // digits and the terminator.
      std::snprintf(unit, sizeof unit, "%s%04X", i ? " " : "", unsigned(call.units[i]));
      log += unit;
    }
    int font = 0;
    // emplace leaves a known font's number alone and gives a new one the next, starting at #1. 0
    // is left to mean a null font.
    if (call.font) font = fonts.emplace(call.font, int(fonts.size()) + 1).first->second;
    log += "] count=" + std::to_string(call.count) + " font=" +
           (font ? "#" + std::to_string(font) : std::string("null")) + " size=" +
           Exact(call.size) + " matrix=" +
           (call.hasMatrix ? Matrix(call.matrix) : std::string("null")) + " color=" +
           Color(call.color);
  } else if (op == "ClipRect") {
    log += " rect=[" + Exact(call.rect.left) + " " + Exact(call.rect.top) + " " +
           Exact(call.rect.right) + " " + Exact(call.rect.bottom) + "]";
  } else if (op == "DrawBitmap") {
    log += " at=" + std::to_string(call.x) + "," + std::to_string(call.y) + " size=" +
           std::to_string(call.width) + "x" + std::to_string(call.height);
  } else if (op == "FillPath" || op == "ClipPath") {
    log += " path=" + PathText(call.path) + " matrix=" + Matrix(call.matrix);
    if (op == "FillPath") log += " color=" + Color(call.color);
    // Any rule other than even-odd is logged as nonzero.
    log += call.fillRule == CA_FILL_EVENODD ? " rule=evenodd" : " rule=nonzero";
  } else if (op == "StrokePath") {
    const CA_StrokeStyle& s = call.stroke;
    log += " path=" + PathText(call.path) + " matrix=" + Matrix(call.matrix) + " color=" +
           Color(call.color) + " width=" + Exact(s.width) + " cap=" + std::to_string(s.cap) +
           " join=" + std::to_string(s.join) + " miter=" + Exact(s.miterLimit) + " dash=[";
    for (size_t i = 0; i < s.dashes.size(); ++i) log += (i ? " " : "") + Exact(s.dashes[i]);
    log += "] offset=" + Exact(s.dashOffset);
  } else if (op == "DrawImage") {
    log += " size=" + std::to_string(call.width) + "x" + std::to_string(call.height) +
           " matrix=" + Matrix(call.matrix) + " alpha=" + Exact(call.alpha) +
           " blend=" + std::to_string(call.blend);
  } else if (op == "EndGroup") {
    log += " alpha=" + Exact(call.alpha);
  }
  // Operations without a branch above, such as SaveState or BeginGroup, log their bare name.
  return log;
}

// The new entry keeps its defaults until the caller fills it in through the reference, so what a
// method doesn't set stays at its default.
RecordedCall& RecordingDevice::Add(const char* operation) {
  calls_.emplace_back();
  calls_.back().operation = operation;
  return calls_.back();
}

unsigned int RecordingDevice::GetWidth() {
  // Size queries are recorded too, so one more query in the drawing code changes the log.
  Add("GetWidth");
  return width_;
}

unsigned int RecordingDevice::GetHeight() {
  Add("GetHeight");
  return height_;
}

CCA_Dib* RecordingDevice::TakeBitmap() {
  Add("TakeBitmap");
  // There are no pixels to hand out, so a caller gets null.
  return nullptr;
}

void RecordingDevice::SaveState() { Add("SaveState"); }

void RecordingDevice::RestoreState() { Add("RestoreState"); }

bool RecordingDevice::ClipRect(const CCA_GRect& rect) {
  Add("ClipRect").rect = rect;
  return true;
}

bool RecordingDevice::DrawBitmap(const CCA_Dib* bitmap, int x, int y) {
  RecordedCall& call = Add("DrawBitmap");
  call.x = x;
  call.y = y;
  // A null bitmap is recorded with the default size instead of being dereferenced.
  if (bitmap) {
    call.width = bitmap->GetWidth();
    call.height = bitmap->GetHeight();
  }
  return true;
}

int RecordingDevice::DrawText(const CA_WCHAR* text, int count, CCA_Font* font, float size,
                              const CCA_Matrix* matrix, uint32_t color) {
  RecordedCall& call = Add("DrawText");
  // Copied, because the caller's buffer may be gone when the test looks. `count` is stored as
  // passed, so a null text or a negative count shows up as a count without matching units.
  if (text && count > 0) call.units.assign(text, text + count);
  call.count = count;
  call.font = font;
  call.size = size;
  // hasMatrix tells a null matrix from an identity one; the log prints the former as "null".
  if (matrix) {
    call.matrix = *matrix;
    call.hasMatrix = true;
  }
  call.color = color;
  // The result comes from a member, so it doesn't depend on the arguments.
  return drawTextResult_;
}

}  // namespace testsupport

namespace testsupport {

bool RecordingDevice::FillPath(const CCA_Path& path, const CCA_Matrix& matrix, uint32_t color,
                               CA_FillRule rule) {
  RecordedCall& call = Add("FillPath");
  // The path is copied, so the caller may change or reuse its own afterwards.
  call.path = path;
  call.matrix = matrix;
  call.hasMatrix = true;
  call.color = color;
  call.fillRule = rule;
  return true;
}

bool RecordingDevice::StrokePath(const CCA_Path& path, const CCA_Matrix& matrix,
                                 const CA_StrokeStyle& style, uint32_t color) {
  RecordedCall& call = Add("StrokePath");
  call.path = path;
  call.matrix = matrix;
  call.hasMatrix = true;
  // Width, cap, join, miter limit and dashes are kept together as one style, which LogLine takes
  // apart.
  call.stroke = style;
  call.color = color;
  return true;
}

bool RecordingDevice::ClipPath(const CCA_Path& path, const CCA_Matrix& matrix, CA_FillRule rule) {
  RecordedCall& call = Add("ClipPath");
  call.path = path;
  call.matrix = matrix;
  call.hasMatrix = true;
  call.fillRule = rule;
  return true;
}

bool RecordingDevice::DrawImage(const CCA_Dib* bitmap, const CCA_Matrix& matrix, float alpha,
                                CA_BlendMode blend) {
  RecordedCall& call = Add("DrawImage");
  // Only the bitmap's size is kept, not its pixels, so two images of equal size look the same in
  // the log.
  if (bitmap) {
    call.width = bitmap->GetWidth();
    call.height = bitmap->GetHeight();
  }
  call.matrix = matrix;
  call.hasMatrix = true;
  call.alpha = alpha;
  call.blend = blend;
  return true;
}

bool RecordingDevice::BeginGroup() {
  Add("BeginGroup");
  return true;
}

bool RecordingDevice::EndGroup(float alpha) {
  // The alpha of a group arrives when it ends, so the log shows it on the EndGroup line and
  // BeginGroup has none.
  Add("EndGroup").alpha = alpha;
  return true;
}

}  // namespace testsupport
