#ifndef VARNEL_PLATFORM_DEVICE_CCA_TEXTDEVICE_H_
#define VARNEL_PLATFORM_DEVICE_CCA_TEXTDEVICE_H_

#include <vector>

#include "platform/ca_object.h"
#include "platform/ca_textdevice.h"
#include "platform/ica_device.h"

// Collects characters; see CA_CreateTextDevice. Clips are not kept: text a
// clip hides is still the page's text, as in the file it came from.
class CCA_TextDevice final : public ICA_Device, public CCA_Object {
 public:
  CCA_TextDevice(unsigned int width, unsigned int height, const CCA_Matrix& deviceToPage,
                 std::vector<CA_TextChar>* chars)
      : width_(width), height_(height), to_page_(deviceToPage), chars_(chars) {}

  unsigned int GetWidth() override { return width_; }
  unsigned int GetHeight() override { return height_; }
  CCA_Dib* TakeBitmap() override { return nullptr; }
  void SaveState() override {}
  void RestoreState() override {}
  bool ClipRect(const CCA_GRect&) override { return true; }
  bool DrawBitmap(const CCA_Dib*, int, int) override { return true; }
  // Each unit is one character.
  int DrawText(const CA_WCHAR* text, int count, CCA_Font* font, float size,
               const CCA_Matrix* matrix, uint32_t color) override;
  bool FillPath(const CCA_Path&, const CCA_Matrix&, uint32_t, CA_FillRule) override {
    return true;
  }
  bool StrokePath(const CCA_Path&, const CCA_Matrix&, const CA_StrokeStyle&,
                  uint32_t) override {
    return true;
  }
  bool ClipPath(const CCA_Path&, const CCA_Matrix&, CA_FillRule) override { return true; }
  bool DrawImage(const CCA_Dib*, const CCA_Matrix&, float, CA_BlendMode) override {
    return true;
  }
  bool BeginGroup() override { return true; }
  bool EndGroup(float) override { return true; }
  // The run is one character, whatever number of glyphs draws it, unless it
  // has one text unit per glyph.
  int DrawTextRun(const CA_TextRun& run) override;

 private:
  // Appends one character drawn by `codes` at the origin of `toDevice`;
  // returns the advance in text space.
  double Add(const CA_WCHAR* codes, int count, const CA_WCHAR* text, int textCount,
             CCA_Font* font, float size, const CCA_Matrix& toDevice, uint32_t color,
             unsigned int objectId);

  unsigned int width_;
  unsigned int height_;
  CCA_Matrix to_page_;
  std::vector<CA_TextChar>* chars_;  // the caller's
};

#endif  // VARNEL_PLATFORM_DEVICE_CCA_TEXTDEVICE_H_
