#include "ofd/ofd_contentparser.h"

#include <cmath>
#include <cstring>
#include <map>
#include <set>

#include "ofd/cofd_pageblock_impl.h"
#include "ofd/ofd_glyphcmap.h"
#include "ofd/ofd_imagecache.h"
#include "ofd/ofd_numbers.h"
#include "ofd/ofd_pathdata.h"
#include "ofd/ofd_textcode.h"
#include "platform/cca_font.h"
#include "platform/cofd_multimedia.h"

namespace {

// Nesting of page blocks and composite units followed; composite units can
// refer to each other, so a cycle must end somewhere.
constexpr int kMaxNesting = 32;
// Glyphs of one text object at most: a hostile "g" repeat cannot make more.
constexpr std::size_t kMaxGlyphs = 1 << 16;

void ReadCommon(const OFD_ParseContext& context, const pugi::xml_node& node,
                OFD_GraphicUnit& unit) {
  OFD_ParseBox(OFD_Attr(node, "Boundary"), unit.boundary);
  OFD_ParseMatrix(OFD_Attr(node, "CTM"), unit.ctm);
  if (OFD_HasAttr(node, "Alpha")) {
    float alpha = 255;
    const char* text = OFD_Attr(node, "Alpha");
    if (OFD_NextFloat(text, alpha)) unit.alpha = std::fmin(std::fmax(alpha, 0.f), 255.f) / 255.f;
  }
  for (pugi::xml_node clip = OFD_Child(OFD_Child(node, "Clips"), "Clip"); clip;
       clip = clip.next_sibling()) {
    if (!OFD_IsTag(clip, "Clip")) continue;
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
          path.AppendRect(0, 0, box.Width(), box.Height());
          shapeCtm = CCA_Matrix(1, 0, 0, 1, box.left, box.top);
        }
      }
      shapeCtm.Contact(areaCtm);
      const std::vector<CCA_Path::Verb>& verbs = path.verbs();
      const std::vector<CCA_Path::Point>& points = path.points();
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
  (void)context;
}

OFD_DrawState StateFor(const OFD_ParseContext& context, const pugi::xml_node& node,
                       const OFD_DrawState& inherited) {
  OFD_DrawState state = inherited;
  unsigned drawParam = OFD_ParseId(OFD_Attr(node, "DrawParam"));
  if (drawParam) OFD_ApplyDrawParam(*context.resources, drawParam, state);
  OFD_ApplyDrawAttributes(*context.resources, node, state);
  return state;
}

std::unique_ptr<OFD_GraphicUnit> ParsePath(const OFD_ParseContext& context,
                                           const pugi::xml_node& node,
                                           const OFD_DrawState& inherited) {
  std::unique_ptr<OFD_PathUnit> unit(new OFD_PathUnit);
  ReadCommon(context, node, *unit);
  OFD_ParsePathData(OFD_Text(OFD_Child(node, "AbbreviatedData")).c_str(), unit->path);
  if (unit->path.IsEmpty()) return nullptr;
  OFD_DrawState state = StateFor(context, node, inherited);
  unit->fill = OFD_ParseBool(OFD_Attr(node, "Fill"), false);
  unit->stroke = OFD_ParseBool(OFD_Attr(node, "Stroke"), true);
  const char* rule = OFD_Attr(node, "Rule");
  if (!std::strcmp(rule, "Even-Odd") || !std::strcmp(rule, "EvenOdd")) {
    unit->rule = CA_FILL_EVENODD;
  }
  unit->fillColor = state.fillColor;
  unit->strokeColor = state.strokeColor;
  unit->fillShading = state.fillShading;
  unit->style = state.stroke;
  return unit;
}

std::unique_ptr<OFD_GraphicUnit> ParseText(const OFD_ParseContext& context,
                                           const pugi::xml_node& node,
                                           const OFD_DrawState& inherited) {
  std::unique_ptr<OFD_TextUnit> unit(new OFD_TextUnit);
  ReadCommon(context, node, *unit);
  OFD_DrawState state = StateFor(context, node, inherited);
  const char* sizeText = OFD_Attr(node, "Size");
  if (!OFD_NextFloat(sizeText, unit->size) || !(unit->size > 0)) return nullptr;
  float hScale = 1;
  const char* hScaleText = OFD_Attr(node, "HScale");
  if (OFD_NextFloat(hScaleText, hScale) && hScale > 0) unit->hScale = hScale;
  unsigned direction = OFD_ParseId(OFD_Attr(node, "CharDirection"));
  if (direction == 90 || direction == 180 || direction == 270) {
    unit->charDirection = static_cast<int>(direction);
  }
  unit->fill = OFD_ParseBool(OFD_Attr(node, "Fill"), true);
  unit->stroke = OFD_ParseBool(OFD_Attr(node, "Stroke"), false);
  unit->fillColor = state.fillColor;
  unit->strokeColor = state.strokeColor;
  bool bold = OFD_ParseId(OFD_Attr(node, "Weight")) >= 600;
  bool italic = OFD_ParseBool(OFD_Attr(node, "Italic"), false);
  // An undeclared font ID still draws, in the substitute font.
  const OFD_FontRes* fontRes = context.resources->FindFont(OFD_ParseId(OFD_Attr(node, "Font")));
  unit->font = context.document->GetFont(fontRes, bold, italic);
  if (!unit->font) return nullptr;

  // CGTransform: characters of the object (counted across its TextCodes)
  // drawn as glyphs of the embedded font.
  std::map<std::size_t, unsigned> glyphOf;
  std::set<std::size_t> covered;
  CCA_Font* glyphFont = nullptr;
  std::size_t mappingBudget = 4 * kMaxGlyphs;
  for (pugi::xml_node cg = node.first_child(); cg; cg = cg.next_sibling()) {
    if (!OFD_IsTag(cg, "CGTransform")) continue;
    if (!glyphFont) glyphFont = context.document->GetGlyphFont(fontRes);
    if (!glyphFont) break;
    std::size_t position = OFD_ParseId(OFD_Attr(cg, "CodePosition"));
    std::size_t count = OFD_ParseId(OFD_Attr(cg, "CodeCount"));
    if (!OFD_HasAttr(cg, "CodeCount")) count = 1;
    if (position >= kMaxGlyphs) continue;
    if (count > kMaxGlyphs - position) count = kMaxGlyphs - position;
    // Overlapping mappings could repeat the same work without end.
    if (count > mappingBudget) break;
    mappingBudget -= count;
    std::vector<float> ids;
    OFD_ParseFloats(OFD_Text(OFD_Child(cg, "Glyphs")).c_str(), ids);
    for (std::size_t i = 0; i < count; ++i) {
      covered.insert(position + i);
      if (i < ids.size() && ids[i] >= 0 && ids[i] < OFD_GLYPH_CODE_COUNT) {
        glyphOf[position + i] = static_cast<unsigned>(ids[i]);
      }
    }
  }

  CCA_Font* font = unit->font;
  const float size = unit->size;
  auto advance = [font, glyphFont, size](CA_WCHAR code) {
    CCA_Font* face = font;
    if (glyphFont && code >= OFD_GLYPH_CODE_BASE && code < OFD_GLYPH_CODE_BASE + OFD_GLYPH_CODE_COUNT) {
      face = glyphFont;
    }
    unsigned glyph = face->GlyphIndexFromCharCode(code);
    return static_cast<float>(face->GetGlyphWidth(glyph)) * size / 1000.f;
  };
  float x = 0;
  float y = 0;
  std::size_t charIndex = 0;
  for (pugi::xml_node code = node.first_child(); code; code = code.next_sibling()) {
    if (!OFD_IsTag(code, "TextCode")) continue;
    const char* xText = OFD_Attr(code, "X");
    const char* yText = OFD_Attr(code, "Y");
    OFD_NextFloat(xText, x);
    OFD_NextFloat(yText, y);
    std::size_t room = kMaxGlyphs - unit->glyphs.size();
    CCA_WString text = CCA_WString::FromUTF8(code.text().get());
    int length = text.GetLength() > static_cast<int>(room) ? static_cast<int>(room) : text.GetLength();
    // No more deltas than glyphs are kept: a repeat count cannot make work
    // of its own.
    std::vector<float> deltaX;
    std::vector<float> deltaY;
    OFD_ParseDeltas(OFD_Attr(code, "DeltaX"), deltaX, static_cast<std::size_t>(length));
    OFD_ParseDeltas(OFD_Attr(code, "DeltaY"), deltaY, static_cast<std::size_t>(length));
    std::vector<CA_WCHAR> units(text.GetBuffer(), text.GetBuffer() + length);
    std::vector<bool> indexed(units.size(), false);
    for (std::size_t i = 0; i < units.size(); ++i) {
      auto hit = glyphOf.find(charIndex + i);
      if (hit != glyphOf.end()) {
        units[i] = static_cast<CA_WCHAR>(OFD_GLYPH_CODE_BASE + hit->second);
        indexed[i] = true;
      } else if (covered.count(charIndex + i)) {
        units[i] = u' ';  // the tail of a many-to-one mapping draws nothing
      }
    }
    charIndex += static_cast<std::size_t>(text.GetLength());
    std::size_t first = unit->glyphs.size();
    OFD_LayoutTextCode(CCA_WString(units.data(), static_cast<int>(units.size())), deltaX, deltaY,
                       advance, x, y, unit->glyphs);
    for (std::size_t i = first; i < unit->glyphs.size(); ++i) {
      OFD_Glyph& glyph = unit->glyphs[i];
      if (indexed[i - first]) {
        glyph.font = glyphFont;
      } else if (glyph.code > 0x20 && !font->GlyphIndexFromCharCode(glyph.code)) {
        // A glyph the font lacks (a subset, a Latin family for CJK text) is
        // drawn in the substitute when that has it.
        CCA_Font* substitute = context.document->GetFont(nullptr, bold, italic);
        if (substitute && substitute->GlyphIndexFromCharCode(glyph.code)) glyph.font = substitute;
      }
    }
    if (unit->glyphs.size() >= kMaxGlyphs) break;
  }
  if (unit->glyphs.empty()) return nullptr;
  return unit;
}

std::unique_ptr<OFD_GraphicUnit> ParseImage(const OFD_ParseContext& context,
                                            const pugi::xml_node& node) {
  // No resource, or one that cannot be decoded: the object is skipped.
  const OFD_MediaRes* media =
      context.resources->FindMedia(OFD_ParseId(OFD_Attr(node, "ResourceID")));
  const CCA_Dib* bitmap = context.images ? context.images->Get(*context.document->pkg, media) : nullptr;
  if (!bitmap) return nullptr;
  std::unique_ptr<OFD_ImageUnit> unit(new OFD_ImageUnit);
  ReadCommon(context, node, *unit);
  unit->bitmap = bitmap;
  unit->multiply = context.annotation;
  return unit;
}

std::unique_ptr<OFD_GraphicUnit> ParseBlock(const OFD_ParseContext& context,
                                            const pugi::xml_node& node,
                                            const OFD_DrawState& inherited, bool composite) {
  if (context.depth >= kMaxNesting) return nullptr;
  OFD_ParseContext inner = context;
  inner.depth = context.depth + 1;
  std::unique_ptr<OFD_BlockUnit> unit(new OFD_BlockUnit);
  unit->block.reset(new COFD_PageBlock);
  unit->block->SetPage(context.page);
  if (composite) {
    ReadCommon(context, node, *unit);
    const OFD_CompositeRes* res =
        context.resources->FindComposite(OFD_ParseId(OFD_Attr(node, "ResourceID")));
    if (!res || !res->content) return nullptr;
    // A composite unit's drawing uses its own resources' defaults only.
    OFD_ParseObjects(inner, res->content, OFD_DrawState(), *unit->block);
  } else {
    // A page block has no boundary of its own: its objects lie in the
    // parent's space.
    OFD_DrawState state = StateFor(context, node, inherited);
    OFD_ParseObjects(inner, node, state, *unit->block);
  }
  if (unit->block->GetImpl()->units.empty()) return nullptr;
  return unit;
}

}  // namespace

void OFD_ParseObjects(const OFD_ParseContext& context, const pugi::xml_node& parent,
                      const OFD_DrawState& inherited, COFD_PageBlock& block) {
  for (pugi::xml_node node = parent.first_child(); node; node = node.next_sibling()) {
    if (node.type() != pugi::node_element) continue;
    if (!OFD_ParseBool(OFD_Attr(node, "Visible"), true)) continue;
    std::unique_ptr<OFD_GraphicUnit> unit;
    if (OFD_IsTag(node, "PathObject")) unit = ParsePath(context, node, inherited);
    else if (OFD_IsTag(node, "TextObject")) unit = ParseText(context, node, inherited);
    else if (OFD_IsTag(node, "ImageObject")) unit = ParseImage(context, node);
    else if (OFD_IsTag(node, "CompositeObject")) unit = ParseBlock(context, node, inherited, true);
    else if (OFD_IsTag(node, "PageBlock")) unit = ParseBlock(context, node, inherited, false);
    if (unit) block.GetImpl()->units.push_back(std::move(unit));
  }
}

std::unique_ptr<COFD_PageBlock> OFD_ParseContent(const OFD_ParseContext& context,
                                                 const pugi::xml_node& content) {
  std::unique_ptr<COFD_PageBlock> block(new COFD_PageBlock);
  block->SetPage(context.page);
  for (pugi::xml_node layer = content.first_child(); layer; layer = layer.next_sibling()) {
    if (!OFD_IsTag(layer, "Layer")) continue;
    std::unique_ptr<OFD_GraphicUnit> unit = ParseBlock(context, layer, OFD_DrawState(), false);
    if (unit) block->GetImpl()->units.push_back(std::move(unit));
  }
  return block;
}
