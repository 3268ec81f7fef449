#ifndef VARNEL_HOST_DRAW_H_
#define VARNEL_HOST_DRAW_H_

// A page drawn with its seals in one call: the contents through the
// progressive renderer inside the page's clip, within the renderer's work
// limits, then every seal annotation through the document's seal layer,
// crossed out as asked. What is left out on the way becomes a warning, or,
// under `strict`, the failure.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "host_document.h"
#include "platform/cca_dib.h"
#include "platform/cca_matrix.h"
#include "owners.h"
#include "varnel.h"

class CRF_OESPlugin;
class ICA_Device;

namespace varnel {
namespace host {

// The page bitmaps of one batch, kept from page to page: a page drawn with
// DrawOptions::buffers set draws into a bitmap an earlier page of its size
// gave back, instead of a fresh one the system must fault in again. Owned by
// the batch; what it keeps is released when it goes. Safe on several threads
// at once.
class VARNEL_EXPORT PageBuffers {
 public:
  // Keeps at most `keep` bitmaps (one for each of the batch's workers).
  explicit PageBuffers(int keep);
  ~PageBuffers();
  PageBuffers(const PageBuffers&) = delete;
  PageBuffers& operator=(const PageBuffers&) = delete;

  // A bitmap of this size given back earlier, or null; the caller's now.
  varnel::DibPtr Take(int width, int height);
  // Keeps a page's picture, once written, for a later page; null is fine.
  void GiveBack(varnel::DibPtr bitmap);

 private:
  std::mutex mutex_;
  std::vector<varnel::DibPtr> kept_;
  std::size_t keep_;
};

struct DrawOptions {
  // The device's size: `width` x `height` pixels when both are set, else the
  // page at `dpi` (1 to 2400).
  int dpi = 96;
  int width = 0;
  int height = 0;
  bool contents = true;          // false: the seals alone (a host drawing its own contents)
  bool seals = true;             // false: the contents alone
  bool crossOut = false;         // every seal crossed out
  bool crossOutNotValid = false; // the seals whose signature is not valid crossed out
  // These seals crossed out too, by their signed values (as
  // Document::SignedValuesNotTrusted gives them); null for none. Borrowed.
  const std::set<std::string>* crossOutSignedValues = nullptr;
  int colorMode = 0;             // seals: 0 own colours, 1 grey, 2 black
  // Stamp text over every seal; null for none. Borrowed for the call.
  const varnel::RenderSealParam::TextParam* text = nullptr;
  // Drawn as for printing: the annotations and seals that print, not those
  // for the screen, and seal pictures asked for in render mode 1 (print).
  bool print = false;
  bool strict = false;         // the first thing left out fails the draw
  double timeoutSeconds = 0;   // > 0: the draw fails past this long
  // Where that time starts: at the call when unset. A host drawing many
  // pages (and encoding them) under one limit sets it once for all.
  std::chrono::steady_clock::time_point clockStart{};
  // The seal plug-in and its datum; null: the reference plug-in.
  CRF_OESPlugin* plugin = nullptr;
  void* pluginData = nullptr;
  // The batch's bitmaps DrawPage and DrawPageOf draw into when one of the
  // size is there; null: a new bitmap every page. Borrowed for the call.
  PageBuffers* buffers = nullptr;
};

enum class DrawFailure {
  kNone,
  kLeftOut,   // `strict`, and something was left out: `error` is its line
  kTimedOut,  // past `timeoutSeconds`
  kSize,      // no sensible device size at this resolution
  kFailed,    // the page does not load, parse or render; out of memory
};

struct PageDrawing {
  // DrawPage: the page's pixels (CA_DIB_ARGB32 on white); DrawPageOn: null.
  varnel::DibPtr picture;
  // What was left out, one line each ("page 2, ...", "page 2, seal 1: ..."),
  // the work limit's line among them.
  std::vector<std::string> warnings;
  bool cutShort = false;  // the renderer stopped at a work limit
  DrawFailure failure = DrawFailure::kNone;
  Error error;  // set when failure is not kNone

  bool ok() const { return failure == DrawFailure::kNone; }
};

// The device size DrawPage uses; false with `error` set when the page has no
// sensible size at these options.
VARNEL_EXPORT bool DeviceSize(const Page& page, const DrawOptions& options, int& width,
                              int& height, Error& error);

// The page (parsed first when it is not) on a new raster device.
VARNEL_EXPORT PageDrawing DrawPage(Page& page, const DrawOptions& options);

// Page `index` of `document` loaded, parsed and drawn as DrawPage does: the
// call for several threads drawing pages of one document.
VARNEL_EXPORT PageDrawing DrawPageOf(const Document& document, int index,
                                     const DrawOptions& options);

// The page onto the caller's device through `matrix` (page millimetres to
// device pixels; COFD_Page::GetDisplayMatrix gives the usual one): for
// devices of the host's own, a vector output say. The size options are not
// used; `picture` stays null.
VARNEL_EXPORT PageDrawing DrawPageOn(Page& page, ICA_Device& device, const CCA_Matrix& matrix,
                                     const DrawOptions& options);

// Makes the device a loaded page is drawn on and sets `matrix` (page
// millimetres to device pixels); the device stays the caller's and must
// outlive the draw. Null, with `error` set, fails the draw.
using DeviceForPage = std::function<ICA_Device*(Page& page, CCA_Matrix& matrix, Error& error)>;

// Page `index` of `document` loaded and parsed, then drawn onto the device
// `device` makes for it, as DrawPageOn draws: for a host's own device (a
// vector file, a text collector) with the page's loading on the clock too.
VARNEL_EXPORT PageDrawing DrawPageOf(const Document& document, int index,
                                     const DeviceForPage& device, const DrawOptions& options);

// A page side of `millimetres` in pixels at `dpi`, rounded up; 0 when that
// is no sensible size (below one pixel, past CA_DIB_MAX_SIDE).
VARNEL_EXPORT int PixelsAt(float millimetres, int dpi);

// `picture` as PNG, on the clock of `options` (its timeout, counted from
// its clockStart) and on `threads` threads. False when it cannot be encoded
// or, with `timedOut` set, when the time runs out first.
VARNEL_EXPORT bool EncodeDrawing(const CCA_Dib& picture, const DrawOptions& options, int threads,
                                 std::vector<unsigned char>& png, bool& timedOut);

// "page N: drawing stopped at the work limit of a page (...); the rest is
// left out", with the limits' figures.
VARNEL_EXPORT std::string WorkLimitWarning(int pageIndex);

}  // namespace host
}  // namespace varnel

#endif  // VARNEL_HOST_DRAW_H_
