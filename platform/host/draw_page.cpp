/*
 * Draws a page onto a caller's device or into a new bitmap, and encodes a bitmap as PNG. Each
 * drawing call makes a PageDrawing and a DrawRun that refers to it, then loads the page where
 * needed and hands it to DrawOn, which parses it, paints the contents and puts the seals on top.
 * The steps share the run: it holds the clock and writes warnings and the failure into the
 * drawing, and a step that returns false ends the draw. Missing memory in the raster path is
 * thrown as std::bad_alloc instead. PageBuffers lets bitmaps of earlier pages be used again.
 */
#include <atomic>
#include <cmath>
#include <new>

#include "platform/cca_binarybuf.h"

#include "host/draw_steps.h"
#include "platform/cofd_page.h"
#include "platform/cofd_render.h"
#include "platform/ica_device.h"
#include "varnel/host_draw.h"
#include "varnel/owners.h"

namespace varnel {
namespace host {

namespace {

// "%g" drops needless zeros: 30.0 gives "30" and 2.5 gives "2.5".
std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", seconds);
  return text;
}

// The contents inside the page's clip, polled to the end or the deadline.
bool DrawContents(DrawRun& run, Page& page, ICA_Device& device, const CCA_Matrix& matrix,
                  PageDrawing& drawing) {
  COFD_Page& parsed = page.platform();
  COFD_RenderContext context(run.options().print ? 1 : 0);
  // A copy, because the calls below take a pointer to a matrix that is not const.
  CCA_Matrix placed = matrix;
  context.AppendPage(&parsed, &placed, 1);
  // The clip is set before rendering starts, so that the contents stay inside the page's area.
  OFD_ClipPageArea(&device, &parsed, &placed);
  COFD_ProgressiveRender renderer(&parsed, CA_CreateRasterDevice, nullptr, 0, 0, 0);
  if (renderer.StartRender(&context, &device) == 0) {
    return run.Fail(DrawFailure::kFailed, "the page cannot be rendered");
  }
  // The clock is read between two steps of the renderer, so a draw can run past its time by as
  // much as one step takes.
  while (renderer.Continue() != 0) {
    if (!run.InTime()) return false;
  }
  // Set before LeaveOut, so the flag holds even when `strict` turns the cut into a failure.
  drawing.cutShort = renderer.IsCutShort() != 0;
  return !drawing.cutShort || run.LeaveOut({WorkLimitWarning(page.index())});
}

}  // namespace

// A default `clockStart` means the time starts now; another value lets the caller count work done
// before this call. Options and drawing are kept by reference and must outlive the run.
DrawRun::DrawRun(const DrawOptions& options, PageDrawing& drawing)
    : options_(options),
      drawing_(drawing),
      started_(options.clockStart != std::chrono::steady_clock::time_point()
                   ? options.clockStart
                   : std::chrono::steady_clock::now()) {}

// Under `strict` the first line becomes the error and none is added to the warnings. An empty list
// is never a failure, so callers pass theirs unchecked.
bool DrawRun::LeaveOut(const std::vector<std::string>& lines) {
  if (options_.strict && !lines.empty()) return Fail(DrawFailure::kLeftOut, lines.front());
  drawing_.warnings.insert(drawing_.warnings.end(), lines.begin(), lines.end());
  return true;
}

// A timeout of 0 or less sets no limit.
bool DrawRun::InTime() {
  if (options_.timeoutSeconds > 0 &&
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count() >
          options_.timeoutSeconds) {
    return Fail(DrawFailure::kTimedOut, "the page took more than " +
                                            Seconds(options_.timeoutSeconds) + " s to render");
  }
  return true;
}

// Wraps a plain message as a general error. Both forms return false, so a step can end with
// `return run.Fail(...)`.
bool DrawRun::Fail(DrawFailure failure, std::string message) {
  return Fail(failure, Error{ErrorKind::kGeneral, std::move(message)});
}

// A later failure would replace an earlier one, so callers stop at the first false.
bool DrawRun::Fail(DrawFailure failure, Error error) {
  drawing_.failure = failure;
  drawing_.error = std::move(error);
  return false;
}

namespace {

// What the encoder's cancel check works with. `late` is atomic so that the check may run on more
// than one thread.
struct EncodeClock {
  std::chrono::steady_clock::time_point deadline;
  std::atomic<bool> late{false};
};

// Once late, it stays late: the flag is never set back, and EncodeDrawing reads it afterwards to
// learn why the encoding ended.
bool PastDeadline(void* context) {
  EncodeClock& clock = *static_cast<EncodeClock*>(context);
  if (std::chrono::steady_clock::now() > clock.deadline) clock.late = true;
  return clock.late;
}

}  // namespace

// False with `timedOut` set means that the deadline passed, false without it that the encoding
// failed otherwise. `png` is written only on success.
bool EncodeDrawing(const CCA_Dib& picture, const DrawOptions& options, int threads,
                   std::vector<unsigned char>& png, bool& timedOut) {
  timedOut = false;
  CA_PngEncodeOptions encode;
  encode.threads = threads;
  EncodeClock clock;
  if (options.timeoutSeconds > 0) {
    // The same start rule as in DrawRun, so drawing and encoding can share one time limit: with
    // `clockStart` 2 s ago and a timeout of 5 s, 3 s are left here.
    const auto start = options.clockStart != std::chrono::steady_clock::time_point()
                           ? options.clockStart
                           : std::chrono::steady_clock::now();
    clock.deadline = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                 std::chrono::duration<double>(options.timeoutSeconds));
    // Without a timeout no check is installed, and `late` stays false.
    encode.cancelled = PastDeadline;
    encode.context = &clock;
  }
  CCA_BinaryBuf encoded;
  if (!CA_EncodePngWith(&picture, encoded, encode)) {
    timedOut = clock.late;
    return false;
  }
  png.assign(encoded.GetBuffer(), encoded.GetBuffer() + encoded.GetSize());
  return true;
}

// Rounds up so that the page's edge is not cut: 210 mm at 300 dpi is 2480.3 and gives 2481. The
// small amount taken off keeps a whole number from growing by one through float error, as
// 300.0000004 would become 301.
int PixelsAt(float millimetres, int dpi) {
  double pixels = std::ceil(static_cast<double>(millimetres) * dpi / 25.4 - 1e-6);
  // Written as a negated range so that NaN, which fails every comparison, gives 0 as well.
  if (!(pixels >= 1 && pixels <= CA_DIB_MAX_SIDE)) return 0;
  return static_cast<int>(pixels);
}

std::string WorkLimitWarning(int pageIndex) {
  return "page " + std::to_string(pageIndex + 1) +
         ": drawing stopped at the work limit of a page (" +
         std::to_string(OFD_MAX_RENDER_UNITS) + " graphic units, " +
         std::to_string(OFD_MAX_RENDER_SEGMENTS) + " path segments, " +
         std::to_string(OFD_MAX_RENDER_PIXELS) + " pixels covered, " +
         std::to_string(OFD_MAX_RENDER_EDGE_ROWS) + " rows crossed by edges, " +
         std::to_string(OFD_MAX_RENDER_PICTURE_PIXELS) +
         " picture pixels); the rest is left out";
}

// Writes `width` and `height` only on success.
bool DeviceSize(const Page& page, const DrawOptions& options, int& width, int& height,
                Error& error) {
  // The raster device takes no side past cairo's limit, below
  // CA_DIB_MAX_SIDE: a longer one is a size refused, not memory missing.
  constexpr int kRasterMaxSide = 32767;
  int w = options.width;
  int h = options.height;
  // Both sides must be given to count: 800 by 0 takes both from the resolution and ignores the
  // 800. A resolution outside 1 to 2400 gives 0, which is refused below.
  if (w <= 0 || h <= 0) {
    w = options.dpi >= 1 && options.dpi <= 2400 ? PixelsAt(page.WidthMm(), options.dpi) : 0;
    h = options.dpi >= 1 && options.dpi <= 2400 ? PixelsAt(page.HeightMm(), options.dpi) : 0;
  }
  if (w > kRasterMaxSide || h > kRasterMaxSide) w = 0;
  if (w == 0 || h == 0 || static_cast<long long>(w) * h > CA_DIB_MAX_PIXELS) {
    error = Error{ErrorKind::kGeneral, "the page is too large or too small at this resolution"};
    return false;
  }
  width = w;
  height = h;
  return true;
}

namespace {

// The page onto the device, on the clock of `run`, which started with the
// caller's call: loading and parsing count against the time too.
void DrawOn(DrawRun& run, Page& page, ICA_Device& device, const CCA_Matrix& matrix,
            PageDrawing& drawing) {
  Error error;
  if (!page.Parse(error)) {
    run.Fail(DrawFailure::kFailed, error);
    return;
  }
  std::vector<std::string> leftOut;
  for (const std::string& line : page.Warnings()) {
    leftOut.push_back("page " + std::to_string(page.index() + 1) + ", " + line);
  }
  // Warnings from loading and parsing are settled before anything is painted, so a strict draw
  // ends here with the device untouched.
  if (!run.LeaveOut(leftOut) || !run.InTime()) return;
  if (run.options().contents && !DrawContents(run, page, device, matrix, drawing)) return;
  // The result can be dropped: a failure is already in the drawing, and no step follows.
  if (run.options().seals) DrawSeals(run, page, device, matrix);
}

void DrawRaster(DrawRun& run, Page& page, PageDrawing& drawing) {
  int width = 0;
  int height = 0;
  Error error;
  if (!DeviceSize(page, run.options(), width, height, error)) {
    run.Fail(DrawFailure::kSize, error.message);
    return;
  }
  varnel::DevicePtr device;
  // A kept bitmap is filled with opaque white again, as a new one is, so nothing of the earlier
  // page shows through.
  if (run.options().buffers) {
    varnel::DibPtr kept = run.options().buffers->Take(width, height);
    if (kept) device.reset(CA_CreateRasterDeviceFilledOn(kept.get(), 0xFFFFFFFFu));
    // The device has taken over the bitmap, so it must not be freed here too. If no device was
    // made, `kept` frees it and a new one is created below.
    if (device) kept.release();
  }
  if (!device) {
    device.reset(CA_CreateRasterDevice(width, height, CA_DIB_ARGB32, 0xFFFFFFFFu, nullptr));
  }
  // The size is one the device takes: only memory can be missing.
  if (!device) throw std::bad_alloc();
  const CCA_Matrix matrix = page.platform().GetDisplayMatrix(0, 0, width, height, 0);
  DrawOn(run, page, *device, matrix, drawing);
  // After a failure the half-drawn bitmap goes with the device and `picture` stays empty.
  if (!drawing.ok()) return;
  drawing.picture.reset(device->TakeBitmap());
  if (!drawing.picture) throw std::bad_alloc();
}

}  // namespace

// A count of 0 or less keeps nothing.
PageBuffers::PageBuffers(int keep) : keep_(keep > 0 ? std::size_t(keep) : 0) {}

PageBuffers::~PageBuffers() = default;

// Only an exact match in both sides will do, as the device draws on the bitmap as it is. The
// bitmap leaves the list under the lock, so two threads cannot get the same one; null tells the
// caller to make its own.
varnel::DibPtr PageBuffers::Take(int width, int height) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto it = kept_.begin(); it != kept_.end(); ++it) {
    if ((*it)->GetWidth() == width && (*it)->GetHeight() == height) {
      varnel::DibPtr bitmap = std::move(*it);
      kept_.erase(it);
      return bitmap;
    }
  }
  return nullptr;
}

// Other formats are dropped because Take compares sizes only, and DrawRaster counts on ARGB32.
// With room for two, giving back C after A and B frees A and keeps B and C.
void PageBuffers::GiveBack(varnel::DibPtr bitmap) {
  if (!bitmap || bitmap->GetFormat() != CA_DIB_ARGB32) return;
  std::lock_guard<std::mutex> lock(mutex_);
  // Full: the oldest goes, as the newest is likeliest the size to come.
  if (kept_.size() >= keep_ && !kept_.empty()) kept_.erase(kept_.begin());
  if (keep_ > 0) kept_.push_back(std::move(bitmap));
}

PageDrawing DrawPageOn(Page& page, ICA_Device& device, const CCA_Matrix& matrix,
                       const DrawOptions& options) {
  PageDrawing drawing;
  DrawRun run(options, drawing);
  DrawOn(run, page, device, matrix, drawing);
  return drawing;
}

PageDrawing DrawPage(Page& page, const DrawOptions& options) {
  PageDrawing drawing;
  DrawRun run(options, drawing);
  DrawRaster(run, page, drawing);
  return drawing;
}

// The run is made before the page is loaded, so that loading counts against the time.
PageDrawing DrawPageOf(const Document& document, int index, const DrawOptions& options) {
  PageDrawing drawing;
  DrawRun run(options, drawing);
  Error error;
  std::unique_ptr<Page> page = document.LoadPage(index, true, error);
  if (!page) {
    run.Fail(DrawFailure::kFailed, error);
    return drawing;
  }
  if (run.InTime()) DrawRaster(run, *page, drawing);
  return drawing;
}

// The callback gets the loaded page, so it can size its device by it, and sets the matrix. The
// device stays the callback's: it is not freed here.
PageDrawing DrawPageOf(const Document& document, int index, const DeviceForPage& device,
                       const DrawOptions& options) {
  PageDrawing drawing;
  DrawRun run(options, drawing);
  Error error;
  std::unique_ptr<Page> page = document.LoadPage(index, true, error);
  if (!page) {
    run.Fail(DrawFailure::kFailed, error);
    return drawing;
  }
  if (!run.InTime()) return drawing;
  CCA_Matrix matrix;
  ICA_Device* target = device(*page, matrix, error);
  if (!target) {
    run.Fail(DrawFailure::kFailed, error.message);
    return drawing;
  }
  DrawOn(run, *page, *target, matrix, drawing);
  return drawing;
}

}  // namespace host
}  // namespace varnel
