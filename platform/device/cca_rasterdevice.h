#ifndef VARNEL_PLATFORM_DEVICE_CCA_RASTERDEVICE_H_
#define VARNEL_PLATFORM_DEVICE_CCA_RASTERDEVICE_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "device/ca_cairo.h"
#include "platform/ca_object.h"
#include "platform/cca_dib.h"
#include "platform/ica_device.h"

// The platform's raster device: cairo drawing into a format-7 bitmap.
//
// cairo works on premultiplied pixels. The device's bitmap is cairo's canvas
// itself, but it stays straight while only bitmaps are copied onto it (a
// picture over blank pixels, or an opaque one, is a plain copy): the common
// "picture, then nothing or some text" returns the picture's bytes exactly.
// The first drawing that needs cairo premultiplies the canvas once; TakeBitmap
// turns it back to straight alpha once. Pixels that premultiplication would
// round are kept aside at that moment, and every pixel that cairo left alone
// comes back exactly; only the ones drawn over carry the rounding of 8-bit
// premultiplication.
//
// cairo's transformation stays the identity between calls: text and fill and
// clip paths are flattened to device space here, and only stroking and
// images hand cairo a matrix (an invertible one, see cairo_matrix.h). A
// cairo failure (out of memory) makes this and every later call fail.
class CCA_RasterDevice final : public ICA_Device, public CCA_Object {
 public:
  // Saved states and groups together; saves past it are counted and their
  // restores are no-ops, so pairs stay matched.
  static constexpr std::size_t kMaxStateDepth = 256;
  // Each open group holds a canvas-sized surface.
  static constexpr int kMaxGroupDepth = 16;
  // About a tenth of a second of cairo's dashing.
  static constexpr double kMaxDashes = 1 << 20;

  // A device over a new `width` x `height` bitmap filled with `color`
  // (0xAARRGGBB); null for a size cairo or the bitmap cannot take.
  static std::unique_ptr<CCA_RasterDevice> CreateFilled(int width, int height, uint32_t color);
  // CreateFilled over `bitmap`'s memory (CA_DIB_ARGB32), taken over on
  // success.
  static std::unique_ptr<CCA_RasterDevice> CreateFilledOn(std::unique_ptr<CCA_Dib>& bitmap,
                                                          uint32_t color);
  // A device drawing over `bitmap` (format 7, straight alpha), or null with
  // `bitmap` untouched and still the caller's; moved from on success.
  static std::unique_ptr<CCA_RasterDevice> CreateOn(std::unique_ptr<CCA_Dib>& bitmap);

  ~CCA_RasterDevice() override;

  unsigned int GetWidth() override { return width_; }
  unsigned int GetHeight() override { return height_; }
  // Drawing in groups still open is dropped. Null after the first call.
  CCA_Dib* TakeBitmap() override;
  void SaveState() override;
  void RestoreState() override;
  bool ClipRect(const CCA_GRect& rect) override;
  bool DrawBitmap(const CCA_Dib* bitmap, int x, int y) override;
  // Each glyph is filled from its unhinted outline, so it sits exactly where
  // the advances put it at any size and rotation. Not through cairo's own
  // FreeType fonts: their process-wide caches keep the face past the
  // CCA_Font that owns it (and the bytes it reads).
  int DrawText(const CA_WCHAR* text, int count, CCA_Font* font, float size,
               const CCA_Matrix* matrix, uint32_t color) override;
  bool FillPath(const CCA_Path& path, const CCA_Matrix& matrix, uint32_t color,
                CA_FillRule rule) override;
  // A zero width draws a hairline one device pixel wide. A dash pattern that
  // would cut the path into more than kMaxDashes dashes draws it solid.
  bool StrokePath(const CCA_Path& path, const CCA_Matrix& matrix, const CA_StrokeStyle& style,
                  uint32_t color) override;
  // An empty path clips everything away.
  bool ClipPath(const CCA_Path& path, const CCA_Matrix& matrix, CA_FillRule rule) override;
  // CA_BLEND_MULTIPLY multiplies the picture into what lies beneath: white
  // leaves the page as it is, ink darkens it as on paper; over a blank
  // (transparent) area it equals normal blending. False for a picture with a
  // side past cairo's 32767 pixels.
  bool DrawImage(const CCA_Dib* bitmap, const CCA_Matrix& matrix, float alpha,
                 CA_BlendMode blend) override;
  // False, with no group opened, past kMaxGroupDepth.
  bool BeginGroup() override;
  // Restores states saved inside the group and left open.
  bool EndGroup(float alpha) override;

 private:
  enum class Level { kSave, kGroup };

  CCA_RasterDevice(std::unique_ptr<CCA_Dib> bitmap, CA_CairoSurfacePtr surface, CA_CairoPtr cr,
                   uint32_t clearRgb);
  // Wrap of a bitmap whose every pixel is `color`.
  static std::unique_ptr<CCA_RasterDevice> Filled(std::unique_ptr<CCA_Dib>& bitmap,
                                                  uint32_t color);
  static std::unique_ptr<CCA_RasterDevice> Wrap(std::unique_ptr<CCA_Dib>& bitmap,
                                                uint32_t clearRgb);
  // The context, or null once the bitmap is taken or cairo has failed.
  cairo_t* Live() const;
  // Live(), with the canvas in cairo's form: for every call that draws or
  // clips through cairo.
  cairo_t* Drawing();
  void ToCairoForm();
  // DrawBitmap while the canvas is straight; false when it needs cairo.
  bool CopyStraight(const CCA_Dib& source, int left, int top, int x, int y, int width,
                    int height);
  void FillCurrentPath(cairo_t* cr, uint32_t color, cairo_fill_rule_t rule);

  // Destroyed in reverse: the context, then the surface, then the pixels.
  std::unique_ptr<CCA_Dib> bitmap_;
  CA_CairoSurfacePtr surface_;
  CA_CairoPtr cr_;
  unsigned int width_;
  unsigned int height_;
  // What fully transparent pixels come back as (their colour is lost in
  // premultiplied form): the background's colour for a filled device.
  uint32_t clear_rgb_;
  // The canvas holds straight pixels and cairo has drawn nothing yet.
  bool straight_ = true;
  // Known while straight: premultiplying the canvas changes no pixel (all
  // opaque, or zero with a zero clear colour), and every pixel comes back
  // from premultiplied form unchanged (opaque, or transparent in the clear
  // colour). False means not known.
  bool premultiplied_as_is_ = false;
  bool survives_premultiplying_ = false;
  // Known while straight: every pixel is still `fill_`, the device's colour.
  bool pristine_ = false;
  uint32_t fill_ = 0;
  // The straight canvas as it was when cairo took over, when some of its
  // pixels would not have survived premultiplying (a CA_AllocMemory block).
  struct BlockDeleter {
    void operator()(uint32_t* block) const { CA_FreeMemory(block); }
  };
  std::unique_ptr<uint32_t, BlockDeleter> before_cairo_;
  std::vector<Level> levels_;
  std::size_t overflow_saves_ = 0;
  int groups_ = 0;
};

#endif  // VARNEL_PLATFORM_DEVICE_CCA_RASTERDEVICE_H_
