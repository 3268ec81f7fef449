#ifndef VARNEL_TESTS_SUPPORT_RECORDING_DEVICE_H_
#define VARNEL_TESTS_SUPPORT_RECORDING_DEVICE_H_

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/cca_matrix.h"
#include "platform/cca_path.h"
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
  int width = 0;          // DrawBitmap, DrawImage: the bitmap's size
  int height = 0;
  CCA_Path path;          // FillPath, StrokePath, ClipPath (matrix: the path's)
  CA_FillRule fillRule = CA_FILL_NONZERO;
  CA_StrokeStyle stroke;  // StrokePath
  float alpha = 1.0f;     // DrawImage, EndGroup
  CA_BlendMode blend = CA_BLEND_NORMAL;  // DrawImage (matrix: the image's)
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
  // Only the calls of one operation, in order.
  std::vector<RecordedCall> CallsOf(const std::string& operation) const;
  // One line per call, e.g.
  // "DrawText units=[4E2D 56FD] count=2 font=#1 size=16 matrix=[1 0 0 1 0 100] color=FF000000",
  // "StrokePath path=[M 0 0 L 10 0] matrix=[...] color=FF000000 width=0.5 cap=0 join=0
  //  miter=4.234 dash=[2 1] offset=0.5" (one line). Fonts are numbered in order of first
  // appearance; floats print exactly.
  std::string Log() const;
  // The log of one call.
  static std::string LogLine(const RecordedCall& call, std::map<const CCA_Font*, int>& fonts);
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
  // The renderer's operations: recorded, and answered as done.
  bool FillPath(const CCA_Path& path, const CCA_Matrix& matrix, uint32_t color,
                CA_FillRule rule) override;
  bool StrokePath(const CCA_Path& path, const CCA_Matrix& matrix, const CA_StrokeStyle& style,
                  uint32_t color) override;
  bool ClipPath(const CCA_Path& path, const CCA_Matrix& matrix, CA_FillRule rule) override;
  bool DrawImage(const CCA_Dib* bitmap, const CCA_Matrix& matrix, float alpha,
                 CA_BlendMode blend) override;
  bool BeginGroup() override;
  bool EndGroup(float alpha) override;

 private:
  RecordedCall& Add(const char* operation);

  unsigned int width_;
  unsigned int height_;
  int drawTextResult_ = 1;
  std::vector<RecordedCall> calls_;
};

}  // namespace testsupport

#endif  // VARNEL_TESTS_SUPPORT_RECORDING_DEVICE_H_
