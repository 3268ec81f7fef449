/*
 * Stores each device call as a RecordedCall in calls_, in order of arrival, and turns that list
 * into text. The overrides go through Add, which appends a blank entry and names it, then fill in
 * the arguments the operation carries. Size queries and TakeBitmap are recorded too, so code that
 * merely asks for the width once more gives a different log.
 */
#include "support/recording_device.h"

#include <cstdio>

namespace testsupport {

namespace {

// Nine significant digits are enough to tell any two finite floats apart: 0.1f prints as
// 0.100000001, while 16 stays 16.
std::string Exact(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return text;
}

}  // namespace

std::vector<RecordedCall> RecordingDevice::TextCalls() const {
  std::vector<RecordedCall> text;
  for (const RecordedCall& call : calls_) {
    if (call.operation == "DrawText") text.push_back(call);
  }
  return text;
}

std::string RecordingDevice::Log() const {
  std::map<const CCA_Font*, int> fonts;
  std::string log;
  for (const RecordedCall& call : calls_) {
    log += call.operation;
    if (call.operation == "DrawText") {
      log += " units=[";
      for (size_t i = 0; i < call.units.size(); ++i) {
        char unit[8];
        std::snprintf(unit, sizeof unit, "%s%04X", i ? " " : "", unsigned(call.units[i]));
        log += unit;
      }
      int font = 0;
      // A font already seen keeps its number, because emplace leaves an existing entry alone; the
      // first one gets 0 + 1 = 1. Numbering starts afresh in each Log call, so the text holds no
      // addresses.
      if (call.font) font = fonts.emplace(call.font, int(fonts.size()) + 1).first->second;
      char color[16];
      std::snprintf(color, sizeof color, "%08X", unsigned(call.color));
      const CCA_Matrix& m = call.matrix;
      log += "] count=" + std::to_string(call.count) + " font=" +
             (font ? "#" + std::to_string(font) : std::string("null")) + " size=" +
             Exact(call.size) + " matrix=" +
             (call.hasMatrix ? "[" + Exact(m.a) + " " + Exact(m.b) + " " + Exact(m.c) + " " +
                                   Exact(m.d) + " " + Exact(m.e) + " " + Exact(m.f) + "]"
                             : std::string("null")) +
             " color=" + color;
    } else if (call.operation == "ClipRect") {
      log += " rect=[" + Exact(call.rect.left) + " " + Exact(call.rect.top) + " " +
             Exact(call.rect.right) + " " + Exact(call.rect.bottom) + "]";
    } else if (call.operation == "DrawBitmap") {
      log += " at=" + std::to_string(call.x) + "," + std::to_string(call.y);
    }
    log += "\n";
  }
  return log;
}

// The returned reference points into calls_ and holds only until the next Add, which may move the
// storage.
RecordedCall& RecordingDevice::Add(const char* operation) {
  calls_.emplace_back();
  calls_.back().operation = operation;
  return calls_.back();
}

unsigned int RecordingDevice::GetWidth() {
  Add("GetWidth");
  return width_;
}

unsigned int RecordingDevice::GetHeight() {
  Add("GetHeight");
  return height_;
}

CCA_Dib* RecordingDevice::TakeBitmap() {
  Add("TakeBitmap");
  return nullptr;
}

void RecordingDevice::SaveState() { Add("SaveState"); }

void RecordingDevice::RestoreState() { Add("RestoreState"); }

bool RecordingDevice::ClipRect(const CCA_GRect& rect) {
  Add("ClipRect").rect = rect;
  return true;
}

bool RecordingDevice::DrawBitmap(const CCA_Dib*, int x, int y) {
  RecordedCall& call = Add("DrawBitmap");
  call.x = x;
  call.y = y;
  return true;
}

int RecordingDevice::DrawText(const CA_WCHAR* text, int count, CCA_Font* font, float size,
                              const CCA_Matrix* matrix, uint32_t color) {
  RecordedCall& call = Add("DrawText");
  // A null text or a count of 0 or less leaves units empty, while count is kept as passed.
  if (text && count > 0) call.units.assign(text, text + count);
  call.count = count;
  call.font = font;
  call.size = size;
  if (matrix) {
    call.matrix = *matrix;
    call.hasMatrix = true;
  }
  call.color = color;
  return drawTextResult_;
}

}  // namespace testsupport
