/*
 * Checks a path's verbs against its points, then walks both in step, either to measure the path or
 * to replay it into cairo. Measuring and appending index the points without a bounds check, so a
 * path must pass CA_IsDrawablePath first. Points are mapped before use, so lengths and coordinates
 * are in the space that the map leads to.
 */
#include "device/cairo_path.h"

#include <cmath>
#include <cstddef>

#include "device/cairo_matrix.h"

namespace {

std::size_t PointsOf(CCA_Path::Verb verb) {
  switch (verb) {
    case CCA_Path::kMoveTo:
    case CCA_Path::kLineTo:
      return 1;
    case CCA_Path::kCubicTo:
      return 3;
    case CCA_Path::kClose:
      return 0;
  }
  return 0;
}

}  // namespace

bool CA_IsDrawablePath(const CCA_Path& path) {
  std::size_t needed = 0;
  for (CCA_Path::Verb verb : path.verbs()) {
    // A value past kClose would count as zero points in PointsOf and slip through the size check.
    if (verb > CCA_Path::kClose) return false;
    needed += PointsOf(verb);
  }
  if (needed != path.points().size()) return false;
  for (const CCA_Path::Point& p : path.points()) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  }
  return true;
}

// A move adds no length; a cubic adds its three control legs. Move to (0, 0), line to (3, 4),
// close gives 5 + 5 = 10 under an identity map.
double CA_PathPolygonLength(const CCA_Path& path, const cairo_matrix_t& map) {
  const std::vector<CCA_Path::Point>& points = path.points();
  std::size_t next = 0;
  double length = 0;
  CA_DevicePoint start{0, 0};
  CA_DevicePoint current{0, 0};
  bool open = false;
  auto to = [&](const CA_DevicePoint& p) {
    if (open) length += std::hypot(p.x - current.x, p.y - current.y);
    current = p;
    open = true;
  };
  for (CCA_Path::Verb verb : path.verbs()) {
    if (verb == CCA_Path::kClose) {
      // Closing returns to the point of the last move, so that a line after it is measured from
      // there.
      to(start);
      continue;
    }
    for (std::size_t i = 0; i < PointsOf(verb); ++i) {
      const CCA_Path::Point& p = points[next++];
      const CA_DevicePoint mapped = CA_Apply(map, p.x, p.y);
      if (verb == CCA_Path::kMoveTo) {
        start = mapped;
        current = mapped;
        open = true;
      } else {
        to(mapped);
      }
    }
  }
  return length;
}

void CA_AppendPath(cairo_t* cr, const CCA_Path& path, const cairo_matrix_t& map) {
  const std::vector<CCA_Path::Point>& points = path.points();
  std::size_t next = 0;
  auto take = [&]() {
    const CCA_Path::Point& p = points[next++];
    return CA_Apply(map, p.x, p.y);
  };
  for (CCA_Path::Verb verb : path.verbs()) {
    switch (verb) {
      case CCA_Path::kMoveTo: {
        CA_DevicePoint p = take();
        cairo_move_to(cr, p.x, p.y);
        break;
      }
      case CCA_Path::kLineTo: {
        CA_DevicePoint p = take();
        cairo_line_to(cr, p.x, p.y);
        break;
      }
      case CCA_Path::kCubicTo: {
        CA_DevicePoint p1 = take();
        CA_DevicePoint p2 = take();
        CA_DevicePoint p3 = take();
        cairo_curve_to(cr, p1.x, p1.y, p2.x, p2.y, p3.x, p3.y);
        break;
      }
      case CCA_Path::kClose:
        cairo_close_path(cr);
        break;
    }
  }
}
