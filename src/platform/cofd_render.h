#ifndef VARNEL_PLATFORM_COFD_RENDER_H_
#define VARNEL_PLATFORM_COFD_RENDER_H_

#include "ca_export.h"
#include "ca_object.h"
#include "cca_geometry.h"
#include "cca_matrix.h"
#include "ica_device.h"

class COFD_MultiMedia;
class COFD_Page;
class COFD_PageBlock;

// Seal-picture callback: a new bitmap for `media` at `size` device pixels
// (the renderer draws it into the image object's place and deletes it), or
// null to draw nothing.
typedef CCA_Dib* (*COFD_SealImageParser)(const COFD_MultiMedia* media, const CCA_Size& size,
                                         void* context);

// What one render draws: pages and page blocks, each with its matrix.
// Threads: a render context, like the renderer that draws it, is one
// thread's; renders of pages of one document run on any threads at once.
class CA_EXPORT COFD_RenderContext : public CCA_Object {
 public:
  // `flag` 1 asks for print rendering, 0 for display (GetFlag). It decides
  // which page annotations an appended page draws: those marked Print for
  // print, those not marked NoView for display.
  explicit COFD_RenderContext(int flag);
  virtual ~COFD_RenderContext();
  COFD_RenderContext(const COFD_RenderContext&) = delete;
  COFD_RenderContext& operator=(const COFD_RenderContext&) = delete;

  // Draws the page's contents (templates, layers), then its annotations
  // other than seals in their order, mapped by `matrix` (page millimetres
  // to device). Seal annotations (Stamp annotations, signatures) are left
  // to the host, which draws them as blocks. `flag` is accepted for the
  // contract.
  void AppendPage(COFD_Page* page, const CCA_Matrix* matrix, int flag);
  // Draws a block whose objects are positioned relative to the top-left
  // corner of `area` (page millimetres), clipped to `area`.
  void AppendPageBlock(COFD_PageBlock* block, const CCA_Matrix* matrix, const CCA_GRect* area);
  int GetFlag() const;

  struct Impl;

 private:
  // The platform's own code reaches the Impl (platform/base/ca_implaccess.h).
  friend struct CA_ImplAccess;
  Impl* impl_ = nullptr;
};

// Units drawn before Continue() gives the caller control back: small enough
// that a host stays responsive on a busy page, large enough that a seal of a
// few dozen objects takes one call.
constexpr int OFD_RENDER_SLICE_UNITS = 64;

// Drawing work one render does at most, so that a hostile page (say, a
// composite unit of a thousand page-sized fills placed a thousand times)
// cannot keep it busy without end: graphic units (not counting the blocks
// that hold them; a page's contents make no more, see COFD_Page), path
// segments (a glyph counts as one) and device pixels covered (the sum of
// the units' boxes on the device). Past any of them the render stops with
// what it has drawn and says so (IsCutShort). A detailed map has a few
// hundred thousand units of a few dozen segments, and covers its page a
// few times over; the pixel limit is some 1000 A4 pages at 300 dpi.
constexpr long long OFD_MAX_RENDER_UNITS = 500000;
constexpr long long OFD_MAX_RENDER_SEGMENTS = 20000000;
constexpr long long OFD_MAX_RENDER_PIXELS = 10000000000ll;
// Device rows crossed by path and clip edges (each edge counts the rows its
// span covers, clipped to the device): the rasteriser's work follows it, so
// one path of a million page-high edges, a few segments in the count above,
// is stopped here. A detailed map at 96 dpi crosses a few tens of millions
// of rows; a page of this many takes seconds.
constexpr long long OFD_MAX_RENDER_EDGE_ROWS = 50000000ll;
// Source pixels of the pictures drawn (each placement reads its whole
// picture again): a small page can place one large picture thousands of
// times. Fifty 300-dpi A4 scans fit.
constexpr long long OFD_MAX_RENDER_PICTURE_PIXELS = 500000000ll;

// Draws a render context onto a device in slices. Seal pictures (image
// objects of a seal medium) come from the registered parser at the size the
// image covers on the device, rounded up; they, and every picture of an
// annotation's appearance, are drawn with CA_BLEND_MULTIPLY: paper seals are
// ink, so an opaque white background never hides the page beneath and the
// ink darkens what it covers (on a blank page the result equals normal
// blending). With no parser registered, a seal medium draws nothing.
// Threads: one renderer is one thread's at a time, its parser called on that
// thread; renderers share only the document, which is safe to share.
class CA_EXPORT COFD_ProgressiveRender : public CCA_Object {
 public:
  // `creator` and `userData` make scratch devices when needed; the three
  // trailing integers are accepted for the contract.
  COFD_ProgressiveRender(COFD_Page* page, CA_DeviceCreator creator, void* userData, int, int,
                         int);
  virtual ~COFD_ProgressiveRender();
  COFD_ProgressiveRender(const COFD_ProgressiveRender&) = delete;
  COFD_ProgressiveRender& operator=(const COFD_ProgressiveRender&) = delete;

  void SetSealImageParser(COFD_SealImageParser parser, void* context);
  // Begins a render; the context and device must outlive it. Non-zero when
  // started.
  int StartRender(COFD_RenderContext* context, ICA_Device* device);
  // Draws the next slice; non-zero while work remains.
  int Continue();
  // Graphic units drawn per Continue() (at least 1); the default is
  // OFD_RENDER_SLICE_UNITS. Slicing never changes what is drawn.
  void SetSliceSize(int units);
  // Work limits for the renders that start after it (at least 1 each); the
  // defaults are OFD_MAX_RENDER_UNITS, _SEGMENTS, _PIXELS, _EDGE_ROWS and
  // _PICTURE_PIXELS.
  void SetWorkLimits(long long units, long long segments, long long pixels,
                     long long edgeRows = OFD_MAX_RENDER_EDGE_ROWS,
                     long long picturePixels = OFD_MAX_RENDER_PICTURE_PIXELS);
  // Non-zero when the last render stopped at a work limit with part of its
  // context left undrawn; 0 while it runs or when it drew everything.
  int IsCutShort() const;

  struct Impl;

 private:
  Impl* impl_ = nullptr;
};

// Intersects the device's clip with the page's area mapped by `matrix`.
CA_EXPORT void OFD_ClipPageArea(ICA_Device* device, COFD_Page* page, const CCA_Matrix* matrix);

#endif  // VARNEL_PLATFORM_COFD_RENDER_H_
