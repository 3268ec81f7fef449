/*
 * Reads the properties that graphic units share from their XML element and works out the state a
 * unit draws with. Each Clip becomes one OFD_Clip whose path gathers the shapes of its areas,
 * already transformed, so that whoever applies it needs no area or shape matrix. The unit's own
 * matrix has to be read before its clips, because TransFlag can bring it into their points.
 */
#include "ofd/ofd_unitcommon.h"

#include <cmath>
#include <cstring>

#include "ofd/ofd_numbers.h"
#include "ofd/ofd_pathdata.h"

// For callers that hold only the node; the attribute table lives just for this call.
void OFD_ReadUnitCommon(const pugi::xml_node& node, OFD_GraphicUnit& unit) {
  OFD_ReadUnitCommon(node, OFD_Attrs(node), unit);
}

void OFD_ReadUnitCommon(const pugi::xml_node& node, const OFD_Attrs& attrs, OFD_GraphicUnit& unit) {
  unit.id = OFD_ParseId(attrs.Get("ID"));
  OFD_ParseBoundary(attrs.Get("Boundary"), unit.boundary, &unit.originX, &unit.originY);
  OFD_ParseMatrix(attrs.Get("CTM"), unit.ctm);
  if (attrs.Has("Alpha")) {
    float alpha = 255;
    const char* text = attrs.Get("Alpha");
    // Clamped to 0..255 and scaled to 0..1, so 51 gives 0.2 and 300 gives 1. Text that is no
    // number leaves the unit's alpha as it was.
    if (OFD_NextFloat(text, alpha)) unit.alpha = std::fmin(std::fmax(alpha, 0.f), 255.f) / 255.f;
  }
  pugi::xml_node clips = OFD_Child(node, "Clips");
  // Producers write TransFlag on Clips, Clip or Area; the nearest one written
  // holds.
  const bool clipsTransFlag = OFD_ParseBool(OFD_Attr(clips, "TransFlag"), false);
  for (pugi::xml_node clip = OFD_Child(clips, "Clip"); clip; clip = clip.next_sibling()) {
    // next_sibling steps through nodes of every name, so the tag is tested again on each round.
    if (!OFD_IsTag(clip, "Clip")) continue;
    const bool clipTransFlag = OFD_ParseBool(OFD_Attr(clip, "TransFlag"), clipsTransFlag);
    OFD_Clip result;
    for (pugi::xml_node area = clip.first_child(); area; area = area.next_sibling()) {
      if (!OFD_IsTag(area, "Area")) continue;
      CCA_Matrix areaCtm;
      OFD_ParseMatrix(OFD_Attr(area, "CTM"), areaCtm);
      pugi::xml_node shape = OFD_Child(area, "Path");
      CCA_Path path;
      CCA_Matrix shapeCtm;
      if (shape) {
        OFD_ParsePathData(OFD_Text(OFD_Child(shape, "AbbreviatedData")).c_str(), path);
        OFD_ParseMatrix(OFD_Attr(shape, "CTM"), shapeCtm);
        if (std::strcmp(OFD_Attr(shape, "Rule"), "Even-Odd") == 0) result.rule = CA_FILL_EVENODD;
      } else if ((shape = OFD_Child(area, "Text"))) {
        // A text clip stands in by its boundary.
        CCA_GRect box;
        if (OFD_ParseBox(OFD_Attr(shape, "Boundary"), box)) {
          // The rectangle is built at the origin and its offset goes into shapeCtm: a box at (10,
          // 20) gives a translation by (10, 20), which the area's matrix then follows.
          path.AppendRect(0, 0, box.Width(), box.Height());
          shapeCtm = CCA_Matrix(1, 0, 0, 1, box.left, box.top);
        }
      }
      // The order matters, since matrix products do not commute: the shape's matrix comes first,
      // then the area's, then the unit's if TransFlag asks for it.
      shapeCtm.Contact(areaCtm);
      // TransFlag: the area lies in the unit's own space, like its drawing.
      if (OFD_ParseBool(OFD_Attr(area, "TransFlag"), clipTransFlag)) shapeCtm.Contact(unit.ctm);
      const std::vector<CCA_Path::Verb>& verbs = path.verbs();
      const std::vector<CCA_Path::Point>& points = path.points();
      // Verbs and points are separate lists, so p keeps its place across verbs. A move, a line, a
      // cubic and a close take 1, 1, 3 and 0 points, five in all.
      std::size_t p = 0;
      for (CCA_Path::Verb verb : verbs) {
        float x[3];
        float y[3];
        int n = verb == CCA_Path::kCubicTo ? 3 : (verb == CCA_Path::kClose ? 0 : 1);
        for (int i = 0; i < n && p < points.size(); ++i, ++p) {
          x[i] = points[p].x;
          y[i] = points[p].y;
          shapeCtm.TransformPoint(x[i], y[i]);
        }
        if (verb == CCA_Path::kMoveTo) result.path.MoveTo(x[0], y[0]);
        else if (verb == CCA_Path::kLineTo) result.path.LineTo(x[0], y[0]);
        else if (verb == CCA_Path::kCubicTo) result.path.CubicTo(x[0], y[0], x[1], y[1], x[2], y[2]);
        else result.path.Close();
      }
    }
    // An empty clip would hide everything; a broken one is dropped instead.
    if (!result.path.IsEmpty()) unit.clips.push_back(std::move(result));
  }
}

OFD_DrawState OFD_UnitState(const OFD_ResourceSet& resources, const pugi::xml_node& node,
                            const OFD_Attrs& attrs, const OFD_DrawState& inherited) {
  // Works on a copy, so what one unit sets does not reach its siblings. The layers go from general
  // to specific, and a DrawParam of 0 counts as none.
  OFD_DrawState state = inherited;
  unsigned drawParam = OFD_ParseId(attrs.Get("DrawParam"));
  if (drawParam) OFD_ApplyDrawParam(resources, drawParam, state);
  OFD_ApplyDrawAttributes(resources, node, attrs, state);
  return state;
}
