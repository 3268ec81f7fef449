/*
 * Turns colours written in XML into 0xAARRGGBB values. OFD_ParseColor chooses the source of the
 * colour and applies Alpha last, leaving component values to OFD_ComponentsToArgb and gradients to
 * MiddleOfShading. The latter calls OFD_ParseColor again for each stop's colour, so stops follow
 * the same rules. No state is kept between calls, and argb is written only on success.
 */
#include "ofd/ofd_color.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "ofd/ofd_numbers.h"
#include "ofd/ofd_resources.h"
#include "ofd/ofd_colorparse.h"

namespace {

// Blanks and commas both separate, so "#FF 0,16" gives 255, 0, 16. On a bad token the values read
// so far stay in the vector, and OFD_ComponentsToArgb judges by their number rather than by the
// result here.
bool ReadComponents(const char* text, std::vector<double>& values) {
  const char* p = text;
  for (;;) {
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n' || *p == ',') ++p;
    if (!*p) return true;
    if (*p == '#') {
      char* end = nullptr;
      long value = std::strtol(p + 1, &end, 16);
      if (end == p + 1) return false;
      values.push_back(static_cast<double>(value));
      p = end;
      continue;
    }
    float value = 0;
    if (!OFD_NextFloat(p, value)) return false;
    values.push_back(value);
  }
}

// Scales 0..max to 0..255: with max = 15, a value of 7 gives 7 * 255 / 15 = 119.
unsigned ToByte(double value, double max) {
  double scaled = max > 0 ? value * 255.0 / max : 0;
  // The negated test also catches NaN, which like a negative number must not reach the cast to
  // unsigned.
  if (!(scaled > 0)) return 0;
  if (scaled >= 255) return 255;
  return static_cast<unsigned>(std::lround(scaled));
}

// Walks the stops in document order and mixes the two around position 0.5. Red at 0 and blue at 1
// give t = 0.5 and 0xFF800080.
bool MiddleOfShading(const pugi::xml_node& shading, const OFD_ResourceSet& resources,
                     uint32_t& argb) {
  float lastPos = -1;
  uint32_t lastColor = 0;
  bool any = false;
  for (pugi::xml_node stop = shading.first_child(); stop; stop = stop.next_sibling()) {
    pugi::xml_node colorNode;
    float pos = 0;
    if (OFD_IsTag(stop, "Segment")) {
      colorNode = OFD_Child(stop, "Color");
      const char* text = OFD_Attr(stop, "Position");
      if (!OFD_NextFloat(text, pos)) pos = any ? 1.f : 0.f;
    } else if (OFD_IsTag(stop, "Point")) {
      // No position is read for a Point: the first usable one counts as 0 and the next as 1, which
      // gives an even mix of the two.
      colorNode = OFD_Child(stop, "Color");
      pos = any ? 1.f : 0.f;
    } else if (OFD_IsTag(stop, "Color")) {
      colorNode = stop;
      pos = any ? 1.f : 0.f;
    } else {
      continue;
    }
    uint32_t color = 0;
    // A stop without a usable colour is passed over before it counts, so the next one can still
    // become the first.
    if (!colorNode || !OFD_ParseColor(colorNode, resources, color)) continue;
    if (!any || pos <= 0.5f) {
      lastPos = pos;
      lastColor = color;
      any = true;
      continue;
    }
    // The kept stop is the last one up to the middle. With stops at 0, 0.4 and 0.9, the mix runs
    // from 0.4 to 0.9 with t = 0.1 / 0.5 = 0.2. A span of zero would divide by zero, so the later
    // colour is taken as it is.
    float span = pos - lastPos;
    argb = span > 0 ? OFD_MixArgb(lastColor, color, (0.5f - lastPos) / span) : color;
    return true;
  }
  // No stop lay past the middle, so the last one kept stands for the whole shading.
  if (any) argb = lastColor;
  return any;
}

}  // namespace

bool OFD_ComponentsToArgb(const char* value, const OFD_ColorSpace* cs, uint32_t& argb) {
  if (!value) return false;
  std::vector<double> c;
  ReadComponents(value, c);
  int bits = cs ? cs->bitsPerComponent : 8;
  // The largest value a component can have: 255 for 8 bits, 15 for 4.
  double max = static_cast<double>((1u << bits) - 1);
  OFD_ColorSpace::Type type = cs ? cs->type : OFD_ColorSpace::kRGB;
  unsigned r = 0;
  unsigned g = 0;
  unsigned b = 0;
  if (type == OFD_ColorSpace::kGray) {
    if (c.empty()) return false;
    r = g = b = ToByte(c[0], max);
  } else if (type == OFD_ColorSpace::kCMYK) {
    if (c.size() < 4) return false;
    // Turns the black component into the factor 1 - k. It is clamped because a negative factor
    // times a negative (max - c) would come out as a positive colour. With 8 bits, "0 255 255 0"
    // gives factor 1 and pure red.
    double k = 1 - std::fmin(std::fmax(c[3] / max, 0.0), 1.0);
    r = ToByte((max - c[0]) * k, max);
    g = ToByte((max - c[1]) * k, max);
    b = ToByte((max - c[2]) * k, max);
  } else {
    if (c.size() < 3) {
      // A single value where RGB is declared is a grey that producers write.
      if (c.size() != 1) return false;
      r = g = b = ToByte(c[0], max);
    } else {
      r = ToByte(c[0], max);
      g = ToByte(c[1], max);
      b = ToByte(c[2], max);
    }
  }
  argb = 0xFF000000u | (r << 16) | (g << 8) | b;
  return true;
}

// Sources are tried in order: palette index, Value, shading, pattern, then the black default. Each
// is tried only if those before it gave nothing.
bool OFD_ParseColor(const pugi::xml_node& node, const OFD_ResourceSet& resources,
                    uint32_t& argb) {
  if (!node) return false;
  const OFD_Attrs attrs(node);
  const OFD_ColorSpace* cs = resources.DefaultColorSpace();
  unsigned csId = OFD_ParseId(attrs.Get("ColorSpace"));
  if (csId) {
    // An ID that names no known colour space leaves the default one in use.
    const OFD_ColorSpace* named = resources.FindColorSpace(csId);
    if (named) cs = named;
  }
  uint32_t color = 0;
  bool found = false;
  if (attrs.Has("Index") && cs && !cs->palette.empty()) {
    unsigned index = OFD_ParseId(attrs.Get("Index"));
    // An index past the palette's end is not an error yet, as Value may still give the colour.
    if (index < cs->palette.size()) {
      color = cs->palette[index];
      found = true;
    }
  }
  if (!found && attrs.Has("Value")) {
    found = OFD_ComponentsToArgb(attrs.Get("Value"), cs, color);
  }
  if (!found) {
    // A shading stands in by its colour half-way along (the segments'
    // colours interpolated), the flat colour closest to it on average.
    for (pugi::xml_node child = node.first_child(); child && !found;
         child = child.next_sibling()) {
      if (child.type() != pugi::node_element || OFD_IsTag(child, "Pattern")) continue;
      found = MiddleOfShading(child, resources, color);
    }
  }
  if (!found && OFD_Child(node, "Pattern")) {
    // A tiling pattern is not drawn; painting nothing there is less wrong
    // than flooding its area with a flat colour.
    color = 0;
    found = true;
  }
  if (!found) {
    // A colour element with neither value nor index is black (the default).
    if (OFD_HasAttr(node, "Value") || OFD_HasAttr(node, "Index") || node.first_child()) {
      return false;
    }
    color = 0xFF000000u;
  }
  if (OFD_HasAttr(node, "Alpha")) {
    float alpha = 255;
    const char* text = OFD_Attr(node, "Alpha");
    if (OFD_NextFloat(text, alpha)) {
      // Multiplies the alpha the colour already has, so Alpha="128" makes an opaque colour 0x80
      // and leaves a pattern's transparent 0 as it is.
      color = OFD_ApplyAlpha(color, std::fmin(std::fmax(alpha, 0.f), 255.f) / 255.f);
    }
  }
  argb = color;
  return true;
}

uint32_t OFD_ApplyAlpha(uint32_t argb, float alpha) {
  // Factors of 1 and above, and NaN, return the colour unchanged, so the scaled alpha cannot
  // outgrow its byte.
  if (!(alpha < 1)) return argb;
  if (!(alpha > 0)) return argb & 0x00FFFFFFu;
  unsigned a = argb >> 24;
  unsigned scaled = static_cast<unsigned>(std::lround(a * alpha));
  return (argb & 0x00FFFFFFu) | (scaled << 24);
}

uint32_t OFD_MixArgb(uint32_t a, uint32_t b, float t) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    float ca = static_cast<float>((a >> shift) & 0xFF);
    float cb = static_cast<float>((b >> shift) & 0xFF);
    out |= static_cast<uint32_t>(std::lround(ca + (cb - ca) * t)) << shift;
  }
  return out;
}
