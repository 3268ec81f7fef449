#ifndef VARNEL_PLATFORM_DEVICE_CCA_VECTORDEVICE_H_
#define VARNEL_PLATFORM_DEVICE_CCA_VECTORDEVICE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "device/ca_cairo_vector.h"
#include "device/vector_resources.h"
#include "platform/ca_object.h"
#include "platform/ica_device.h"

// One page of a vector file: the raster device's drawing, written by cairo
// as vectors. Device pixels map to the file's points through `base`, which
// every matrix handed to cairo is followed by. A cairo failure makes this and
// every later call fail.
class CCA_VectorDevice final : public ICA_Device, public CCA_Object {
 public:
  static constexpr std::size_t kMaxStateDepth = 256;
  static constexpr int kMaxGroupDepth = 16;

  // `multiply`: the file can blend multiplied (SVG 1.1 cannot: cairo would
  // turn the area into a picture, so pictures are laid over instead).
  // `textLayer`: where an SVG's text elements go (cairo writes its glyphs
  // as outlines), null for a PDF.
  CCA_VectorDevice(cairo_t* cr, unsigned int width, unsigned int height, double scale,
                   bool multiply, CA_VectorResources* resources,
                   std::vector<std::string>* textLayer);

  unsigned int GetWidth() override { return width_; }
  unsigned int GetHeight() override { return height_; }
  CCA_Dib* TakeBitmap() override { return nullptr; }
  void SaveState() override;
  void RestoreState() override;
  bool ClipRect(const CCA_GRect& rect) override;
  bool DrawBitmap(const CCA_Dib* bitmap, int x, int y) override;
  int DrawText(const CA_WCHAR* text, int count, CCA_Font* font, float size,
               const CCA_Matrix* matrix, uint32_t color) override;
  bool FillPath(const CCA_Path& path, const CCA_Matrix& matrix, uint32_t color,
                CA_FillRule rule) override;
  bool StrokePath(const CCA_Path& path, const CCA_Matrix& matrix, const CA_StrokeStyle& style,
                  uint32_t color) override;
  bool ClipPath(const CCA_Path& path, const CCA_Matrix& matrix, CA_FillRule rule) override;
  bool DrawImage(const CCA_Dib* bitmap, const CCA_Matrix& matrix, float alpha,
                 CA_BlendMode blend) override;
  bool BeginGroup() override;
  bool EndGroup(float alpha) override;
  // Glyphs as text: each run's glyphs carry its Unicode.
  int DrawTextRun(const CA_TextRun& run) override;

  // Puts back every state and group left open and writes the text element
  // still open (before the page ends).
  void Close();

 private:
  enum class Level { kSave, kGroup };
  cairo_t* Live() const;
  // An SVG's text layer: runs gathered into one element a line.
  struct TextElement {
    cairo_matrix_t toFile = {1, 0, 0, 1, 0, 0};
    double size = 0;
    std::string x;     // glyph origins along the baseline
    std::string text;  // XML-escaped
  };
  void AddToTextLayer(const cairo_matrix_t& toFile, double size,
                      const std::vector<cairo_glyph_t>& glyphs, const std::string& utf8);
  void FlushTextLayer();
  // `m` followed by the device-to-file map.
  cairo_matrix_t ToFile(const cairo_matrix_t& m) const;

  cairo_t* cr_;  // the document's, for this page
  unsigned int width_;
  unsigned int height_;
  cairo_matrix_t base_;
  bool multiply_;
  CA_VectorResources* resources_;  // the document's
  std::vector<std::string>* text_layer_;  // the document's, or null
  TextElement open_text_;
  std::vector<Level> levels_;
  std::size_t overflow_saves_ = 0;
  int groups_ = 0;
};

#endif  // VARNEL_PLATFORM_DEVICE_CCA_VECTORDEVICE_H_
