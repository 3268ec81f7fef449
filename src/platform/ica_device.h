#ifndef VARNEL_PLATFORM_ICA_DEVICE_H_
#define VARNEL_PLATFORM_ICA_DEVICE_H_

#include <cstdint>

#include "ca_export.h"
#include "cca_dib.h"
#include "cca_geometry.h"
#include "cca_matrix.h"
#include "cca_path.h"
#include "cca_string.h"

class CCA_Font;
class ICA_Device;

// Makes a drawing device over a new `width` x `height` bitmap of `format`, or
// null. The caller owns the device.
typedef ICA_Device* (*CA_DeviceCreator)(int width, int height, CA_DibFormat format,
                                        unsigned int color, void* userData);

// Glyphs a document draws together with the text they stand for, so that a
// device writing a file or collecting text keeps both.
struct CA_TextRun {
  // What to draw, as DrawText takes it; may be empty (a space, which draws
  // nothing but is still text).
  const CA_WCHAR* codes = nullptr;
  int count = 0;
  // The Unicode text (UTF-16) of the run; may be longer than `codes` (a glyph
  // standing for several characters) or empty (nothing known).
  const CA_WCHAR* text = nullptr;
  int textCount = 0;
  CCA_Font* font = nullptr;
  float size = 0;
  const CCA_Matrix* matrix = nullptr;
  uint32_t color = 0xFF000000u;
  // The page object that draws it (its ID), 0 for none.
  unsigned int objectId = 0;
};

enum CA_BlendMode : int {
  CA_BLEND_NORMAL = 0,
  // Result = source * destination per channel: ink on paper.
  CA_BLEND_MULTIPLY = 1,
};

// A drawing device. Colours are 0xAARRGGBB, straight alpha. Sizes, points and
// matrices that are not finite are refused (the call fails, nothing drawn).
//
// Threads: a device is one thread's at a time; devices share nothing, so
// each thread may draw on its own at once, with fonts shared between them.
class CA_EXPORT ICA_Device {
 public:
  virtual ~ICA_Device() = default;
  virtual unsigned int GetWidth() = 0;
  virtual unsigned int GetHeight() = 0;
  // The device's bitmap; the caller's from then on, the device draws no more.
  virtual CCA_Dib* TakeBitmap() = 0;
  virtual void SaveState() = 0;
  virtual void RestoreState() = 0;
  // Intersects the clip with a device rectangle.
  virtual bool ClipRect(const CCA_GRect& rect) = 0;
  // Draws a bitmap one pixel to one device pixel, top-left corner at (x, y).
  virtual bool DrawBitmap(const CCA_Dib* bitmap, int x, int y) = 0;
  // Draws `count` UTF-16 units, one glyph each (no shaping), at em size `size`
  // in text space; `matrix` maps text space (baseline origin at 0, 0, y down)
  // to the device; glyphs advance along its x axis. Non-zero on success.
  virtual int DrawText(const CA_WCHAR* text, int count, CCA_Font* font, float size,
                       const CCA_Matrix* matrix, uint32_t color) = 0;

  // Operations of the OFD renderer, after the slots above. A device that
  // cannot do one returns false and draws nothing.
  virtual bool FillPath(const CCA_Path&, const CCA_Matrix&, uint32_t /*color*/, CA_FillRule) {
    return false;
  }
  virtual bool StrokePath(const CCA_Path&, const CCA_Matrix&, const CA_StrokeStyle&,
                          uint32_t /*color*/) {
    return false;
  }
  // Intersects the clip with a path.
  virtual bool ClipPath(const CCA_Path&, const CCA_Matrix&, CA_FillRule) { return false; }
  // Draws a bitmap into the parallelogram that the matrix makes of the unit
  // square (0,0)-(1,1), the bitmap's top row at v = 0, smoothly resampled.
  virtual bool DrawImage(const CCA_Dib*, const CCA_Matrix&, float /*alpha*/, CA_BlendMode) {
    return false;
  }
  // Everything drawn from BeginGroup to EndGroup is composited at once with
  // the group's alpha. Calls nest and must pair; a BeginGroup that returned
  // false opened no group and takes no EndGroup.
  virtual bool BeginGroup() { return false; }
  virtual bool EndGroup(float /*alpha*/) { return false; }
  // Draws a run as DrawText does; devices that keep text (a file, a text
  // collector) take its Unicode too. Non-zero on success.
  virtual int DrawTextRun(const CA_TextRun& run) {
    if (run.count == 0) return 1;
    return DrawText(run.codes, run.count, run.font, run.size, run.matrix, run.color);
  }
};

// Scoped SaveState / RestoreState.
class CCA_DeviceStateSaver {
 public:
  explicit CCA_DeviceStateSaver(ICA_Device* device) : device_(device) { device_->SaveState(); }
  ~CCA_DeviceStateSaver() { device_->RestoreState(); }
  CCA_DeviceStateSaver(const CCA_DeviceStateSaver&) = delete;
  CCA_DeviceStateSaver& operator=(const CCA_DeviceStateSaver&) = delete;

 private:
  ICA_Device* device_;
};

// The platform's raster device creator: a device over a new bitmap of the
// given size and format (CA_DIB_ARGB32 is the only one drawn into; others
// fail), filled with `color` read as 0xAARRGGBB, so 0xFFFFFF is transparent
// white. `userData` is unused. Drawing is anti-aliased (cairo). Null for a
// side that is not positive or is past 32767 pixels (cairo's limit), or a
// size past CA_DIB_MAX_PIXELS. Fully transparent pixels of the taken bitmap
// carry the colour's low 24 bits.
CA_EXPORT ICA_Device* CA_CreateRasterDevice(int width, int height, CA_DibFormat format,
                                            unsigned int color, void* userData);

// A raster device drawing over an existing CA_DIB_ARGB32 bitmap, which it
// takes over on success (TakeBitmap gives it back, fully transparent pixels
// then transparent black). Null for another format or a side past 32767
// pixels; the bitmap then stays the caller's, unchanged.
CA_EXPORT ICA_Device* CA_CreateRasterDeviceOn(CCA_Dib* bitmap);

// CA_CreateRasterDevice drawing into the memory of an existing CA_DIB_ARGB32
// bitmap, filled with `color` first: for a caller drawing page after page of
// one size, who keeps the last page's bitmap instead of a fresh one. Takes
// the bitmap over on success; null as CA_CreateRasterDeviceOn, the bitmap
// then the caller's, its pixels unspecified.
CA_EXPORT ICA_Device* CA_CreateRasterDeviceFilledOn(CCA_Dib* bitmap, unsigned int color);

#endif  // VARNEL_PLATFORM_ICA_DEVICE_H_
