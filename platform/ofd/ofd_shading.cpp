/*
 * Builds a gradient from a colour element and evaluates it at a position along its length.
 * OFD_ParseShading reads the geometry, then the segments, sorts the stops and sets `kind` last, so
 * a result of kNone means no usable shading even if other fields are filled. ColorAt relies on
 * that sorting.
 */
#include "ofd/ofd_shading.h"

#include <algorithm>
#include <cmath>

#include "ofd/ofd_color.h"
#include "ofd/ofd_numbers.h"
#include "ofd/ofd_colorparse.h"

namespace {

// Accepts exactly two numbers; otherwise x and y are left as they were.
bool ReadPoint(const pugi::xml_node& node, const char* name, float& x, float& y) {
  std::vector<float> values;
  if (!OFD_ParseFloats(OFD_Attr(node, name), values) || values.size() != 2) return false;
  x = values[0];
  y = values[1];
  return true;
}

float ReadFloat(const pugi::xml_node& node, const char* name, float fallback) {
  float value = fallback;
  const char* text = OFD_Attr(node, name);
  OFD_NextFloat(text, value);
  return value;
}

}  // namespace

bool OFD_Shading::ColorAt(float t, uint32_t& argb) const {
  if (stops.empty() || !std::isfinite(t)) return false;
  if (t < 0 && !extendStart) return false;
  if (t > 1 && !extendEnd) return false;
  if (t <= stops.front().position) {
    argb = stops.front().argb;
    return true;
  }
  // The first stop at or beyond `t` ends the interval. With stops at 0.2 and 0.6, t = 0.3 gives f
  // = 0.1 / 0.4 = 0.25, a quarter of the way to the second colour.
  for (std::size_t i = 1; i < stops.size(); ++i) {
    if (t <= stops[i].position) {
      float span = stops[i].position - stops[i - 1].position;
      float f = span > 0 ? (t - stops[i - 1].position) / span : 1.f;
      argb = OFD_MixArgb(stops[i - 1].argb, stops[i].argb, f);
      return true;
    }
  }
  // Reached when `t` lies past the last stop, which may be well below 1.
  argb = stops.back().argb;
  return true;
}

OFD_Shading OFD_ParseShading(const pugi::xml_node& colorNode, const OFD_ResourceSet& resources) {
  OFD_Shading shading;
  pugi::xml_node node = OFD_Child(colorNode, "AxialShd");
  OFD_Shading::Kind kind = OFD_Shading::kAxial;
  if (!node) {
    node = OFD_Child(colorNode, "RadialShd");
    kind = OFD_Shading::kRadial;
  }
  if (!node) return shading;
  if (!ReadPoint(node, "StartPoint", shading.x0, shading.y0) ||
      !ReadPoint(node, "EndPoint", shading.x1, shading.y1)) {
    return shading;
  }
  if (kind == OFD_Shading::kRadial) {
    shading.r0 = std::fmax(ReadFloat(node, "StartRadius", 0), 0.f);
    shading.r1 = std::fmax(ReadFloat(node, "EndRadius", 0), 0.f);
  }
  // Bit 0 extends the start and bit 1 the end, so "3" extends both; an absent attribute gives 0
  // and neither.
  unsigned extend = OFD_ParseId(OFD_Attr(node, "Extend"));
  shading.extendStart = (extend & 1) != 0;
  shading.extendEnd = (extend & 2) != 0;
  std::vector<pugi::xml_node> segments;
  for (pugi::xml_node segment = node.first_child(); segment; segment = segment.next_sibling()) {
    if (OFD_IsTag(segment, "Segment")) segments.push_back(segment);
  }
  for (std::size_t i = 0; i < segments.size(); ++i) {
    OFD_Shading::Stop stop;
    // Segments without a position are spread evenly.
    float even = segments.size() > 1 ? float(i) / float(segments.size() - 1) : 0.f;
    stop.position = std::fmin(std::fmax(ReadFloat(segments[i], "Position", even), 0.f), 1.f);
    // A segment without a readable colour is dropped, but it still counted in the even spread, so
    // its neighbours do not shift.
    if (!OFD_ParseColor(OFD_Child(segments[i], "Color"), resources, stop.argb)) continue;
    shading.stops.push_back(stop);
  }
  // Stability matters for stops at one position: they keep document order, and the colour jumps
  // there from the first to the last of them.
  std::stable_sort(shading.stops.begin(), shading.stops.end(),
                   [](const OFD_Shading::Stop& a, const OFD_Shading::Stop& b) {
                     return a.position < b.position;
                   });
  // Coinciding points leave an axial shading no direction. A radial one still works with a common
  // centre if its radii differ, say 0 and 10.
  bool degenerate = kind == OFD_Shading::kAxial ? (shading.x0 == shading.x1 && shading.y0 == shading.y1)
                                                : (shading.r0 == shading.r1 &&
                                                   shading.x0 == shading.x1 && shading.y0 == shading.y1);
  if (shading.stops.empty() || degenerate) return shading;
  shading.kind = kind;
  return shading;
}
