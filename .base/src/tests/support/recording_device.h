#ifndef VARNEL_TESTS_SUPPORT_RECORDING_DEVICE_H_
#define VARNEL_TESTS_SUPPORT_RECORDING_DEVICE_H_

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/cca_matrix.h"
#include "platform/ica_device.h"

class CCA_Font;

namespace testsupport {

// One call that reached a RecordingDevice.
struct RecordedCall {
  std::string operation;  // "DrawText", "GetWidth", "ClipRect", ...
  std::u16string units;   // DrawText: the units handed over
  int count = 0;          // DrawText: the count argument
  CCA_Font* font = nullptr;
  float size = 0.0f;
  CCA_Matrix matrix;      // DrawText: *matrix (identity for a null pointer)
  bool hasMatrix = false;
  uint32_t color = 0;
  CCA_GRect rect;         // ClipRect
  int x = 0;              // DrawBitmap
  int y = 0;
};

// A test double of the drawing device: draws nothing, remembers every call,
// and prints them one line each so that drawings compare as text.
class RecordingDevice : public ICA_Device {
 public:
  RecordingDevice(unsigned int width, unsigned int height) : width_(width), height_(height) {}

  // What DrawText answers (non-zero: drawn).
  void SetDrawTextResult(int result) { drawTextResult_ = result; }

  const std::vector<RecordedCall>& Calls() const { return calls_; }
  // Only the DrawText calls, in order.
  std::vector<RecordedCall> TextCalls() const;
  // One line per call, e.g.
  // "DrawText units=[4E2D 56FD] count=2 font=#1 size=16 matrix=[1 0 0 1 0 100] color=FF000000".
  // Fonts are numbered in order of first appearance; floats print exactly.
  std::string Log() const;
  void Clear() { calls_.clear(); }

  unsigned int GetWidth() override;
  unsigned int GetHeight() override;
  CCA_Dib* TakeBitmap() override;
  void SaveState() override;
  void RestoreState() override;
  bool ClipRect(const CCA_GRect& rect) override;
  bool DrawBitmap(const CCA_Dib* bitmap, int x, int y) override;
  int DrawText(const CA_WCHAR* text, int count, CCA_Font* font, float size,
               const CCA_Matrix* matrix, uint32_t color) override;

 private:
  RecordedCall& Add(const char* operation);

  unsigned int width_;
  unsigned int height_;
  int drawTextResult_ = 1;
  std::vector<RecordedCall> calls_;
};

}  // namespace testsupport

#endif  // VARNEL_TESTS_SUPPORT_RECORDING_DEVICE_H_
