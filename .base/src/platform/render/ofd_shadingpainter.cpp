#include "render/ofd_shadingpainter.h"

#include <cmath>
#include <memory>

#include "platform/cca_dib.h"

namespace {

// Samples of the pictures: gradients are smooth, and the device's resampling
// fills in between.
constexpr int kAxialSamples = 256;
constexpr int kRadialSamples = 128;

struct Box {
  float left, top, right, bottom;
};

bool PathBox(const CCA_Path& path, Box& box) {
  const auto& points = path.points();
  if (points.empty()) return false;
  box = Box{points[0].x, points[0].y, points[0].x, points[0].y};
  for (const CCA_Path::Point& p : points) {
    box.left = std::fmin(box.left, p.x);
    box.top = std::fmin(box.top, p.y);
    box.right = std::fmax(box.right, p.x);
    box.bottom = std::fmax(box.bottom, p.y);
  }
  // A margin, so that resampling at the picture's edge never shows inside
  // the clip.
  float mx = std::fmax((box.right - box.left) * 0.05f, 1e-3f);
  float my = std::fmax((box.bottom - box.top) * 0.05f, 1e-3f);
  box.left -= mx;
  box.right += mx;
  box.top -= my;
  box.bottom += my;
  return std::isfinite(box.left + box.right + box.top + box.bottom);
}

// Radial parameter of point (x, y): the largest t whose circle, between the
// start and end circles, passes through the point.
bool RadialT(const OFD_Shading& s, float x, float y, float& t) {
  double cdx = s.x1 - s.x0, cdy = s.y1 - s.y0, dr = s.r1 - s.r0;
  double qx = x - s.x0, qy = y - s.y0;
  double a = cdx * cdx + cdy * cdy - dr * dr;
  double b = qx * cdx + qy * cdy + s.r0 * dr;
  double c = qx * qx + qy * qy - double(s.r0) * s.r0;
  double root;
  if (std::fabs(a) < 1e-12) {
    if (std::fabs(b) < 1e-12) return false;
    root = c / (2 * b);
  } else {
    double disc = b * b - a * c;
    if (disc < 0) return false;
    root = (b + std::sqrt(disc)) / a;
    if (s.r0 + root * dr < 0) root = (b - std::sqrt(disc)) / a;
  }
  if (s.r0 + root * dr < 0) return false;
  t = static_cast<float>(root);
  return true;
}

}  // namespace

bool OFD_FillShading(ICA_Device* device, const CCA_Path& path, CA_FillRule rule,
                     const CCA_Matrix& matrix, const OFD_Shading& shading, float alpha) {
  Box box;
  if (shading.kind == OFD_Shading::kNone || !PathBox(path, box)) return false;
  std::unique_ptr<CCA_Dib> picture;
  CCA_Matrix place;  // the picture's unit square in the unit's space
  if (shading.kind == OFD_Shading::kAxial) {
    float dx = shading.x1 - shading.x0;
    float dy = shading.y1 - shading.y0;
    float length2 = dx * dx + dy * dy;
    if (!(length2 > 0)) return false;
    // The box's extent along the axis (t) and across it (s).
    float tMin = 0, tMax = 0, sMin = 0, sMax = 0;
    bool first = true;
    for (float cx : {box.left, box.right}) {
      for (float cy : {box.top, box.bottom}) {
        float t = ((cx - shading.x0) * dx + (cy - shading.y0) * dy) / length2;
        float s = (-(cx - shading.x0) * dy + (cy - shading.y0) * dx) / length2;
        tMin = first ? t : std::fmin(tMin, t);
        tMax = first ? t : std::fmax(tMax, t);
        sMin = first ? s : std::fmin(sMin, s);
        sMax = first ? s : std::fmax(sMax, s);
        first = false;
      }
    }
    if (!(tMax > tMin) || !(sMax > sMin)) return false;
    picture.reset(CCA_Dib::Create(kAxialSamples, 2, CA_DIB_ARGB32));
    if (!picture) return false;
    for (int i = 0; i < kAxialSamples; ++i) {
      float t = tMin + (tMax - tMin) * (i + 0.5f) / kAxialSamples;
      uint32_t argb = 0;
      if (!shading.ColorAt(t, argb)) argb = 0;
      picture->SetPixel(CCA_Point(i, 0), argb);
      picture->SetPixel(CCA_Point(i, 1), argb);
    }
    // u runs along the axis from tMin to tMax, v across it from sMin to sMax.
    float ox = shading.x0 + tMin * dx - sMin * dy;
    float oy = shading.y0 + tMin * dy + sMin * dx;
    place = CCA_Matrix((tMax - tMin) * dx, (tMax - tMin) * dy, -(sMax - sMin) * dy,
                       (sMax - sMin) * dx, ox, oy);
  } else {
    picture.reset(CCA_Dib::Create(kRadialSamples, kRadialSamples, CA_DIB_ARGB32));
    if (!picture) return false;
    float w = box.right - box.left;
    float h = box.bottom - box.top;
    for (int j = 0; j < kRadialSamples; ++j) {
      for (int i = 0; i < kRadialSamples; ++i) {
        float x = box.left + w * (i + 0.5f) / kRadialSamples;
        float y = box.top + h * (j + 0.5f) / kRadialSamples;
        float t = 0;
        uint32_t argb = 0;
        if (!RadialT(shading, x, y, t) || !shading.ColorAt(t, argb)) argb = 0;
        picture->SetPixel(CCA_Point(i, j), argb);
      }
    }
    place = CCA_Matrix(w, 0, 0, h, box.left, box.top);
  }
  place.Contact(matrix);
  if (!place.IsFinite()) return false;
  CCA_DeviceStateSaver saver(device);
  if (!device->ClipPath(path, matrix, rule)) return false;
  return device->DrawImage(picture.get(), place, alpha, CA_BLEND_NORMAL);
}
