/*
 * Draws the pages and blocks gathered in a render context onto a device a slice at a time, so that
 * the caller can regain control between slices. StartRender flattens the context into a list of
 * roots, and each Continue call runs Step until the slice is used up or nothing is left. Step
 * walks nested blocks with an explicit stack instead of recursion, which is what lets a render
 * stop after one unit and go on later. Before a unit is painted Afford charges its estimated work
 * against the render's limits, and the first unit past one ends the render. Device state saved on
 * the way in is restored by Leave and Finish.
 */
#include "platform/cofd_render.h"

#include <cmath>
#include <vector>

#include "base/ca_implaccess.h"
#include "ofd/ofd_pagedrawing.h"
#include "render/cofd_rendercontext_impl.h"
#include "render/ofd_unitpainter.h"

namespace {

// One block to draw from the top, with its own placement. The block is a raw pointer that is not
// owned, so it must stay alive until the render ends.
struct Root {
  const COFD_PageBlock* block = nullptr;
  CCA_Matrix matrix;  // block space to device
  CCA_Path clip;      // empty: none
  CCA_Matrix clipMatrix;
};

// A block being walked: `next` is the unit to take when the walk comes back to it. `saved` and
// `group` record what was really done on the device, so that Leave undoes just that.
struct Frame {
  const COFD_PageBlock* block = nullptr;
  std::size_t next = 0;
  CCA_Matrix matrix;
  bool saved = false;
  bool group = false;
  float alpha = 1;
};

}  // namespace

struct COFD_ProgressiveRender::Impl : public CCA_Object {
  COFD_Page* page = nullptr;  // the caller's
  CA_DeviceCreator creator = nullptr;
  void* userData = nullptr;
  OFD_SealParser seal;
  ICA_Device* device = nullptr;  // the caller's, for the render's duration
  std::vector<Root> roots;
  std::size_t nextRoot = 0;
  std::vector<Frame> stack;
  bool rootSaved = false;
  int slice = OFD_RENDER_SLICE_UNITS;
  long long maxUnits = OFD_MAX_RENDER_UNITS;
  long long maxSegments = OFD_MAX_RENDER_SEGMENTS;
  long long maxPixels = OFD_MAX_RENDER_PIXELS;
  long long maxEdgeRows = OFD_MAX_RENDER_EDGE_ROWS;
  long long maxPicturePixels = OFD_MAX_RENDER_PICTURE_PIXELS;
  long long units = 0;     // of this render
  long long segments = 0;
  long long pixels = 0;
  long long edgeRows = 0;
  long long picturePixels = 0;
  bool cutShort = false;

  // Counts the work of a unit drawn through `parent`; false when it would
  // pass a limit.
  bool Afford(const OFD_GraphicUnit& unit, const CCA_Matrix& parent);

  void Collect(const COFD_RenderContext::Impl& context);
  bool Step();  // one unit; false when everything is drawn
  void Enter(const COFD_PageBlock* block, const CCA_Matrix& matrix, bool saved, bool group,
             float alpha) {
    Frame frame;
    frame.block = block;
    frame.matrix = matrix;
    frame.saved = saved;
    frame.group = group;
    frame.alpha = alpha;
    stack.push_back(frame);
  }
  // Undoes a block's entry in reverse: the state was saved before the group began, so the group
  // ends first and the state is restored after it.
  void Leave() {
    Frame frame = stack.back();
    stack.pop_back();
    if (frame.group) device->EndGroup(frame.alpha);
    if (frame.saved) device->RestoreState();
  }
  // Unwinds from the innermost block outwards, then drops the root's clip, which was saved before
  // them. Moving `nextRoot` to the end makes a later Step find nothing to draw. Needs a device
  // whenever something is still saved.
  void Finish() {
    while (!stack.empty()) Leave();
    if (rootSaved) device->RestoreState();
    rootSaved = false;
    nextRoot = roots.size();
  }
};

void COFD_ProgressiveRender::Impl::Collect(const COFD_RenderContext::Impl& context) {
  for (const COFD_RenderContext::Impl::Entry& entry : context.entries) {
    if (entry.page) {
      // A page appended unparsed is parsed now rather than drawn blank.
      entry.page->ParseContents();
      std::vector<const COFD_PageBlock*> blocks;
      OFD_GetPageDrawing(entry.page, context.flag == 1, blocks);
      for (const COFD_PageBlock* block : blocks) {
        Root root;
        root.block = block;
        root.matrix = entry.matrix;
        roots.push_back(root);
      }
    } else if (entry.block) {
      Root root;
      root.block = entry.block;
      // The block's origin is moved to the area's corner before the entry's matrix applies: with
      // an area at (30, 40), block point (0, 0) is placed at (30, 40) and then transformed.
      root.matrix = CCA_Matrix(1, 0, 0, 1, entry.area.left, entry.area.top);
      root.matrix.Contact(entry.matrix);
      if (entry.hasArea) {
        root.clip.AppendRect(entry.area.left, entry.area.top, entry.area.Width(),
                             entry.area.Height());
        // The clip rectangle already holds the area's own coordinates, so it takes the entry's
        // matrix without the shift given to the block.
        root.clipMatrix = entry.matrix;
      }
      roots.push_back(root);
    }
  }
}

// Device pixels the unit's box covers, clipped to the device.
static long long CoveredPixels(const OFD_GraphicUnit& unit, const CCA_Matrix& parent,
                               double width, double height) {
  CCA_GRect box = unit.boundary;
  parent.TransformRect(box);
  double left = box.left > 0 ? box.left : 0;
  double top = box.top > 0 ? box.top : 0;
  double right = box.right < width ? box.right : width;
  double bottom = box.bottom < height ? box.bottom : height;
  // NaN boxes fail these tests and cost nothing, as they draw nothing.
  if (!(right > left) || !(bottom > top)) return 0;
  // On a 100 by 100 device, a box from x -10 to 50 and y 20 to 40.5 covers 50 * 20.5 = 1025
  // pixels.
  return static_cast<long long>((right - left) * (bottom - top));
}

// Device rows the path's edges cross, each edge's span clipped to the device
// (curves by their control polygon, which holds them); the sum stops growing
// once it passes `cap`.
static long long EdgeRows(const CCA_Path& path, const CCA_Matrix& matrix, double height,
                          long long cap) {
  const std::vector<CCA_Path::Point>& points = path.points();
  // Verbs and points are read in step: a move or line takes one point, a cubic three, a close
  // none. Each read is checked against the end of the points.
  std::size_t next = 0;
  double rows = 0;
  double start = 0;
  double current = 0;
  auto deviceY = [&](const CCA_Path::Point& point) {
    double y = static_cast<double>(matrix.b) * point.x + static_cast<double>(matrix.d) * point.y +
               matrix.f;
    // NaN gives 0: such an edge draws nothing.
    return y > 0 ? (y < height ? y : height) : 0.0;
  };
  // Adds only the vertical distance, so a horizontal edge costs nothing. A rectangle from y 10 to
  // 110 on a device 100 high costs 90 down and 90 up, 180 rows.
  auto edgeTo = [&](double y) {
    rows += current > y ? current - y : y - current;
    current = y;
  };
  for (CCA_Path::Verb verb : path.verbs()) {
    if (rows > static_cast<double>(cap)) break;
    switch (verb) {
      case CCA_Path::kMoveTo:
        if (next < points.size()) start = current = deviceY(points[next++]);
        break;
      case CCA_Path::kLineTo:
        if (next < points.size()) edgeTo(deviceY(points[next++]));
        break;
      case CCA_Path::kCubicTo:
        for (int i = 0; i < 3 && next < points.size(); ++i) edgeTo(deviceY(points[next++]));
        break;
      case CCA_Path::kClose:
        edgeTo(start);
        break;
    }
  }
  // `cap` + 1 stands for any larger sum, which is enough for the caller's test to refuse it. Below
  // that a part of a row counts as a whole one.
  return rows > static_cast<double>(cap) ? cap + 1 : static_cast<long long>(std::ceil(rows));
}

bool COFD_ProgressiveRender::Impl::Afford(const OFD_GraphicUnit& unit, const CCA_Matrix& parent) {
  // A block is only the frame of what it holds, which is counted itself.
  if (unit.kind == OFD_UnitKind::kBlock) return true;
  const double width = device->GetWidth();
  const double height = device->GetHeight();
  long long area = CoveredPixels(unit, parent, width, height);
  long long cost = 0;
  long long rows = 0;
  // Also the cap for each EdgeRows call: with 50 rows left, a path crossing 180 comes back as 51
  // and is refused.
  const long long rowsLeft = maxEdgeRows - edgeRows;
  // Clips are placed by OriginToParent and the path below by ToParent, so each is measured with
  // its own matrix.
  CCA_Matrix clipMatrix = unit.OriginToParent();
  clipMatrix.Contact(parent);
  for (const OFD_Clip& clip : unit.clips) {
    cost += static_cast<long long>(clip.path.verbs().size());
    rows += EdgeRows(clip.path, clipMatrix, height, rowsLeft);
  }
  if (unit.kind == OFD_UnitKind::kPath) {
    const CCA_Path& path = static_cast<const OFD_PathUnit&>(unit).path;
    cost += static_cast<long long>(path.verbs().size());
    CCA_Matrix matrix = unit.ToParent();
    matrix.Contact(parent);
    rows += EdgeRows(path, matrix, height, rowsLeft);
  } else if (unit.kind == OFD_UnitKind::kText) {
    cost += static_cast<long long>(static_cast<const OFD_TextUnit&>(unit).glyphs.size());
  }
  long long source = 0;
  if (unit.kind == OFD_UnitKind::kImage) {
    const CCA_Dib* bitmap = static_cast<const OFD_ImageUnit&>(unit).bitmap;
    // Counted at the bitmap's full size, however small it is drawn. The product is taken in long
    // long, as 50000 * 50000 would not fit a 32-bit int.
    if (bitmap) source = static_cast<long long>(bitmap->GetWidth()) * bitmap->GetHeight();
  }
  // Compared with what is left rather than by adding first, so the running sums cannot overflow. A
  // cost equal to the rest still fits, and a refused unit leaves the counters as they were.
  if (units >= maxUnits || cost > maxSegments - segments || area > maxPixels - pixels ||
      rows > rowsLeft || source > maxPicturePixels - picturePixels) {
    return false;
  }
  ++units;
  segments += cost;
  pixels += area;
  edgeRows += rows;
  picturePixels += source;
  return true;
}

bool COFD_ProgressiveRender::Impl::Step() {
  for (;;) {
    if (stack.empty()) {
      // The previous root is done only once its last frame has left the stack, so its clip is
      // taken off here, before the next root sets its own.
      if (rootSaved) {
        device->RestoreState();
        rootSaved = false;
      }
      if (nextRoot >= roots.size()) return false;
      const Root& root = roots[nextRoot++];
      if (!root.clip.IsEmpty()) {
        device->SaveState();
        rootSaved = true;
        device->ClipPath(root.clip, root.clipMatrix, CA_FILL_NONZERO);
      }
      Enter(root.block, root.matrix, false, false, 1);
      continue;
    }
    Frame& frame = stack.back();
    const auto& units = OFD_GetBlockUnits(frame.block);
    if (frame.next >= units.size()) {
      Leave();
      continue;
    }
    // The index moves on before the unit is handled, so the walk resumes after a nested block.
    // Enter may reallocate the stack, so `frame` must not be used after it.
    const OFD_GraphicUnit& unit = *units[frame.next++];
    if (!Afford(unit, frame.matrix)) {
      // What is drawn stays; the device's state is put back as if done.
      cutShort = true;
      Finish();
      return false;
    }
    const CCA_Matrix parent = frame.matrix;
    if (unit.kind == OFD_UnitKind::kBlock) {
      const auto& blockUnit = static_cast<const OFD_BlockUnit&>(unit);
      if (!blockUnit.block) continue;
      // Transparency needs a saved state even without clips. If BeginGroup returns false, the
      // frame records no group and Leave will not end one.
      bool save = !unit.clips.empty() || unit.alpha < 1;
      if (save) {
        device->SaveState();
        OFD_ApplyClips(device, unit, parent);
      }
      bool group = unit.alpha < 1 && device->BeginGroup();
      CCA_Matrix inner = unit.ToParent();
      inner.Contact(parent);
      Enter(blockUnit.block.get(), inner, save, group, unit.alpha);
      continue;
    }
    bool save = !unit.clips.empty();
    if (save) {
      device->SaveState();
      OFD_ApplyClips(device, unit, parent);
    }
    OFD_PaintUnit(device, unit, parent, seal);
    if (save) device->RestoreState();
    return true;
  }
}

COFD_ProgressiveRender::COFD_ProgressiveRender(COFD_Page* page, CA_DeviceCreator creator,
                                               void* userData, int, int, int)
    : impl_(new Impl) {
  impl_->page = page;
  impl_->creator = creator;
  impl_->userData = userData;
}

COFD_ProgressiveRender::~COFD_ProgressiveRender() {
  // A render dropped half-way still leaves the device's state balanced.
  if (impl_->device) impl_->Finish();
  delete impl_;
}

void COFD_ProgressiveRender::SetSealImageParser(COFD_SealImageParser parser, void* context) {
  impl_->seal.parser = parser;
  impl_->seal.context = context;
}

// Ends a render still under way on its old device first, then resets the counters; slice size and
// limits are kept. Null arguments return 0 and leave a current render untouched. Entries added to
// the context later are not seen, as the roots are collected here.
int COFD_ProgressiveRender::StartRender(COFD_RenderContext* context, ICA_Device* device) {
  if (!context || !device) return 0;
  if (impl_->device) impl_->Finish();
  impl_->device = device;
  impl_->roots.clear();
  impl_->stack.clear();
  impl_->nextRoot = 0;
  impl_->units = 0;
  impl_->segments = 0;
  impl_->pixels = 0;
  impl_->edgeRows = 0;
  impl_->picturePixels = 0;
  impl_->cutShort = false;
  impl_->Collect(*CA_ImplAccess::Of(context));
  return 1;
}

// At least 1: with a slice of 0, Continue would draw nothing and return 1 each time, and a caller
// looping on it would never end.
void COFD_ProgressiveRender::SetSliceSize(int units) { impl_->slice = units < 1 ? 1 : units; }

void COFD_ProgressiveRender::SetWorkLimits(long long units, long long segments,
                                           long long pixels, long long edgeRows,
                                           long long picturePixels) {
  impl_->maxUnits = units < 1 ? 1 : units;
  impl_->maxSegments = segments < 1 ? 1 : segments;
  impl_->maxPixels = pixels < 1 ? 1 : pixels;
  impl_->maxEdgeRows = edgeRows < 1 ? 1 : edgeRows;
  impl_->maxPicturePixels = picturePixels < 1 ? 1 : picturePixels;
}

int COFD_ProgressiveRender::IsCutShort() const { return impl_->cutShort ? 1 : 0; }

// Returns 1 when the slice is used up, even if its last unit was the final one: three units with a
// slice of 3 give 1, then 0. A render that was cut short also gives 0, and IsCutShort tells the
// two apart. The device is let go at the end, so further calls return 0.
int COFD_ProgressiveRender::Continue() {
  if (!impl_->device) return 0;
  for (int drawn = 0; drawn < impl_->slice; ++drawn) {
    if (!impl_->Step()) {
      impl_->device = nullptr;
      return 0;
    }
  }
  return 1;
}
