#include "ofd/ofd_textobject.h"

#include <map>
#include <set>
#include <vector>

#include "ofd/ofd_numbers.h"
#include "ofd/ofd_textcode.h"
#include "ofd/ofd_unitcommon.h"
#include "font/ca_font_cache.h"
#include "font/ca_font_internal.h"
#include "platform/cca_font.h"

namespace {

// Glyphs of one text object at most: a hostile "g" repeat cannot make more.
constexpr std::size_t kMaxGlyphs = 1 << 16;

}  // namespace

std::unique_ptr<OFD_GraphicUnit> OFD_ParseTextObject(const OFD_ParseContext& context,
                                                     const pugi::xml_node& node,
                                                     const OFD_Attrs& attrs,
                                                     const OFD_DrawState& inherited) {
  std::unique_ptr<OFD_TextUnit> unit(new OFD_TextUnit);
  OFD_ReadUnitCommon(node, attrs, *unit);
  OFD_DrawState state = OFD_UnitState(*context.resources, node, attrs, inherited);
  const char* sizeText = attrs.Get("Size");
  if (!OFD_NextFloat(sizeText, unit->size) || !(unit->size > 0)) return nullptr;
  float hScale = 1;
  const char* hScaleText = attrs.Get("HScale");
  if (OFD_NextFloat(hScaleText, hScale) && hScale > 0) unit->hScale = hScale;
  unsigned direction = OFD_ParseId(attrs.Get("CharDirection"));
  if (direction == 90 || direction == 180 || direction == 270) {
    unit->charDirection = static_cast<int>(direction);
  }
  unit->fill = OFD_ParseBool(attrs.Get("Fill"), true);
  unit->stroke = OFD_ParseBool(attrs.Get("Stroke"), false);
  unit->fillColor = state.fillColor;
  unit->strokeColor = state.strokeColor;
  const unsigned weight = OFD_ParseId(attrs.Get("Weight"));
  const bool italic = OFD_ParseBool(attrs.Get("Italic"), false);
  // An undeclared font ID still draws, in a fallback font.
  const OFD_FontRes* fontRes = context.resources->FindFont(OFD_ParseId(attrs.Get("Font")));
  const CA_FontRequest request = context.document->FontRequest(
      fontRes, weight > 1000 ? 1000 : static_cast<int>(weight ? weight : 400), italic);
  CA_FontCache& fonts = context.document->fonts;
  unit->font = fonts.TextFont(request);
  if (context.warnings && fontRes && fontRes->fontFile.empty() && !fontRes->writtenFile.empty()) {
    OFD_WarnOnce(*context.warnings, "font " + std::string(attrs.Get("Font")) + ": its file " +
                                        fontRes->writtenFile +
                                        " is not in the package, its text is drawn in another font");
  }
  if (context.warnings && !fonts.EmbeddedReadable(request)) {
    OFD_WarnOnce(*context.warnings, "font " + std::string(attrs.Get("Font")) + ": its file " +
                                        request.embeddedKey +
                                        " is no font that can be read, its text is drawn in "
                                        "another font");
  }
  if (!unit->font) {
    if (context.warnings) {
      OFD_WarnOnce(*context.warnings, "text in font " + std::string(attrs.Get("Font")) +
                                          " left out: no font at all can be loaded");
    }
    return nullptr;
  }

  // CGTransform: characters of the object (counted across its TextCodes)
  // drawn as glyphs of the embedded font.
  std::map<std::size_t, unsigned> glyphOf;
  std::set<std::size_t> covered;
  CCA_Font* glyphFont = nullptr;
  std::size_t mappingBudget = 4 * kMaxGlyphs;
  for (pugi::xml_node cg = node.first_child(); cg; cg = cg.next_sibling()) {
    if (!OFD_IsTag(cg, "CGTransform")) continue;
    if (!glyphFont) glyphFont = fonts.GlyphFont(request);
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
      if (i >= ids.size()) {
        covered.insert(position + i);
        continue;
      }
      // A glyph the font lacks is left to the character.
      if (ids[i] >= 1 && ids[i] < 65536 &&
          glyphFont->GlyphIndexFromCharCode(static_cast<unsigned>(ids[i]))) {
        glyphOf[position + i] = static_cast<unsigned>(ids[i]);
      }
    }
  }

  CCA_Font* font = unit->font;
  const float size = unit->size;
  // Set per TextCode: which of its units are glyph indices.
  const std::vector<bool>* indexedUnits = nullptr;
  auto advance = [font, glyphFont, size, &indexedUnits](std::size_t i, CA_WCHAR code) {
    CCA_Font* face = (*indexedUnits)[i] ? glyphFont : font;
    unsigned glyph = face->GlyphIndexFromCharCode(code);
    return static_cast<float>(face->GetGlyphWidth(glyph)) * size / 1000.f;
  };
  // The reading direction only steers glyphs that have no deltas.
  float dirX = 1;
  float dirY = 0;
  unsigned reading = OFD_ParseId(attrs.Get("ReadDirection"));
  if (reading == 90 || reading == 270) {
    dirX = 0;
    dirY = reading == 90 ? 1.f : -1.f;
  } else if (reading == 180) {
    dirX = -1;
  }
  float x = 0;
  float y = 0;
  std::size_t charIndex = 0;
  for (pugi::xml_node code = node.first_child(); code; code = code.next_sibling()) {
    if (!OFD_IsTag(code, "TextCode")) continue;
    const OFD_Attrs codeAttrs(code);
    const char* xText = codeAttrs.Get("X");
    const char* yText = codeAttrs.Get("Y");
    OFD_NextFloat(xText, x);
    OFD_NextFloat(yText, y);
    std::size_t room = kMaxGlyphs - unit->glyphs.size();
    CCA_WString text = CCA_WString::FromUTF8(code.text().get());
    int length = text.GetLength() > static_cast<int>(room) ? static_cast<int>(room) : text.GetLength();
    // No more deltas than glyphs are kept: a repeat count cannot make work
    // of its own.
    std::vector<float> deltaX;
    std::vector<float> deltaY;
    OFD_ParseDeltas(codeAttrs.Get("DeltaX"), deltaX, static_cast<std::size_t>(length));
    OFD_ParseDeltas(codeAttrs.Get("DeltaY"), deltaY, static_cast<std::size_t>(length));
    std::vector<CA_WCHAR> units(text.GetBuffer(), text.GetBuffer() + length);
    std::vector<bool> indexed(units.size(), false);
    std::vector<bool> tails(units.size(), false);
    for (std::size_t i = 0; i < units.size(); ++i) {
      auto hit = glyphOf.find(charIndex + i);
      if (hit != glyphOf.end()) {
        units[i] = static_cast<CA_WCHAR>(hit->second);
        indexed[i] = true;
      } else if (covered.count(charIndex + i)) {
        units[i] = u' ';  // the tail of a many-to-one mapping draws nothing
        tails[i] = true;
      }
    }
    charIndex += static_cast<std::size_t>(text.GetLength());
    std::size_t first = unit->glyphs.size();
    indexedUnits = &indexed;
    OFD_LayoutTextCode(CCA_WString(units.data(), static_cast<int>(units.size())), deltaX, deltaY,
                       advance, x, y, unit->glyphs, dirX, dirY);
    for (std::size_t i = first; i < unit->glyphs.size(); ++i) {
      OFD_Glyph& glyph = unit->glyphs[i];
      glyph.unicode = text.GetAt(static_cast<int>(i - first));
      glyph.tail = tails[i - first];
      if (indexed[i - first]) {
        glyph.font = glyphFont;
        glyph.byIndex = true;
        // A TextCode that holds no character for the glyph (a private-use
        // or control code) has it from the font's own map.
        const CA_WCHAR written = glyph.unicode;
        if (written < 0x20 || (written >= 0xE000 && written <= 0xF8FF) || written == 0xFFFD) {
          if (unsigned int mapped = CA_GetUnicodeOfGlyph(glyphFont, glyph.code)) {
            glyph.unicode = static_cast<CA_WCHAR>(mapped);
          }
        }
      } else if (glyph.code > 0x20 && !font->GlyphIndexFromCharCode(glyph.code)) {
        // A character the font lacks (a subset, a Latin family for CJK
        // text) is drawn in a fallback font that has it.
        glyph.font = fonts.FallbackFor(request, glyph.code);
      }
    }
    if (unit->glyphs.size() >= kMaxGlyphs) break;
  }
  if (unit->glyphs.empty()) return nullptr;
  return unit;
}
