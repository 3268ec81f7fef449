/*
 * Builds a draw state by laying attributes over an existing one. OFD_ApplyDrawAttributes lets line
 * settings that a node does not give keep their values, so applying nodes from the most general to
 * the most particular amounts to inheritance. OFD_ApplyDrawParam does this for a DrawParam,
 * collecting its Relative chain first and applying it from the far end.
 */
#include "ofd/ofd_drawparam.h"

#include <cstring>
#include <vector>

#include "ofd/ofd_color.h"
#include "ofd/ofd_numbers.h"
#include "ofd/ofd_resources.h"
#include "ofd/ofd_colorparse.h"

namespace {

// Deep enough for any real chain, short enough to stop a cycle at once.
constexpr int kMaxRelativeDepth = 16;

// Reads the first number only; when there is none, `value` is left alone.
bool ReadFloat(const OFD_Attrs& attrs, const char* name, float& value) {
  if (!attrs.Has(name)) return false;
  const char* text = attrs.Get(name);
  return OFD_NextFloat(text, value);
}

}  // namespace

void OFD_ApplyDrawAttributes(const OFD_ResourceSet& resources, const pugi::xml_node& node,
                             const OFD_Attrs& attrs, OFD_DrawState& state) {
  float value = 0;
  // A width of 0 is taken, but a miter limit must be above 0. Values out of range leave the
  // inherited ones standing.
  if (ReadFloat(attrs, "LineWidth", value) && value >= 0) state.stroke.width = value;
  if (ReadFloat(attrs, "MiterLimit", value) && value > 0) state.stroke.miterLimit = value;
  if (ReadFloat(attrs, "DashOffset", value)) state.stroke.dashOffset = value;
  if (attrs.Has("DashPattern")) {
    std::vector<float> dashes;
    bool positive = false;
    bool negative = false;
    OFD_ParseFloats(attrs.Get("DashPattern"), dashes);
    for (float dash : dashes) {
      if (dash > 0) positive = true;
      if (dash < 0) negative = true;
    }
    // A pattern of zeros or with negative lengths cannot be dashed: solid.
    if (positive && !negative) state.stroke.dashes = dashes;
    else state.stroke.dashes.clear();
  }
  const char* join = attrs.Get("Join");
  if (!std::strcmp(join, "Miter")) state.stroke.join = CA_JOIN_MITER;
  else if (!std::strcmp(join, "Round")) state.stroke.join = CA_JOIN_ROUND;
  else if (!std::strcmp(join, "Bevel")) state.stroke.join = CA_JOIN_BEVEL;
  const char* cap = attrs.Get("Cap");
  if (!std::strcmp(cap, "Butt")) state.stroke.cap = CA_CAP_BUTT;
  else if (!std::strcmp(cap, "Round")) state.stroke.cap = CA_CAP_ROUND;
  else if (!std::strcmp(cap, "Square")) state.stroke.cap = CA_CAP_SQUARE;
  pugi::xml_node fill = OFD_Child(node, "FillColor");
  // Shading is replaced along with the colour, so an inherited one does not outlive the colour it
  // came with.
  if (OFD_ParseColor(fill, resources, state.fillColor)) {
    state.fillGiven = true;
    state.fillShading = OFD_ParseShading(fill, resources);
  }
  OFD_ParseColor(OFD_Child(node, "StrokeColor"), resources, state.strokeColor);
}

void OFD_ApplyDrawParam(const OFD_ResourceSet& resources, unsigned id, OFD_DrawState& state) {
  std::vector<pugi::xml_node> chain;
  while (id && static_cast<int>(chain.size()) < kMaxRelativeDepth) {
    pugi::xml_node node = resources.FindDrawParam(id);
    if (!node) break;
    bool seen = false;
    // Nodes compare by identity, so a chain 5, 7, 5 stops after 5 and 7.
    for (const pugi::xml_node& earlier : chain) seen = seen || earlier == node;
    if (seen) break;
    chain.push_back(node);
    id = OFD_ParseId(OFD_Attr(node, "Relative"));
  }
  // Farthest ancestor first: if 5 is relative to 7, 7 is applied and 5 then overrides it.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    OFD_ApplyDrawAttributes(resources, *it, OFD_Attrs(*it), state);
  }
}
