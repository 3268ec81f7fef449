/*
 * Turns the XML of page content into a tree of graphic units. OFD_ParseContent makes one block
 * unit per layer; OFD_ParseObjects walks the elements below a node, picks a reader by tag and
 * appends the unit it returns. ParseBlock calls OFD_ParseObjects again for page blocks and
 * composite units, so the two recurse until the depth in the context stops them. Inherited draw
 * state is passed down as const, so siblings do not affect each other, while the allowance and the
 * warnings are shared by the whole walk through pointers in the context.
 */
#include "ofd/ofd_contentparser.h"

#include <cstring>

#include "base/ca_implaccess.h"
#include "ofd/cofd_pageblock_impl.h"
#include "ofd/ofd_imagecache.h"
#include "ofd/ofd_numbers.h"
#include "ofd/ofd_pathdata.h"
#include "ofd/ofd_textobject.h"
#include "ofd/ofd_unitcommon.h"
#include "platform/cofd_multimedia.h"

namespace {

// Nesting of page blocks and composite units followed; composite units can
// refer to each other, so a cycle must end somewhere.
constexpr int kMaxNesting = 32;

std::unique_ptr<OFD_GraphicUnit> ParsePath(const OFD_ParseContext& context,
                                           const pugi::xml_node& node, const OFD_Attrs& attrs,
                                           const OFD_DrawState& inherited) {
  std::unique_ptr<OFD_PathUnit> unit(new OFD_PathUnit);
  OFD_ReadUnitCommon(node, attrs, *unit);
  // The path reader skips the white space OFD_Text would trim.
  OFD_ParsePathData(OFD_Child(node, "AbbreviatedData").text().get(), unit->path);
  // A path without segments draws nothing; null makes OFD_ParseObjects drop it without charging
  // the allowance.
  if (unit->path.IsEmpty()) return nullptr;
  OFD_DrawState state = OFD_UnitState(*context.resources, node, attrs, inherited);
  // A path's fill colour defaults to transparent: nothing to fill.
  unit->fill = OFD_ParseBool(attrs.Get("Fill"), false) && state.fillGiven;
  unit->stroke = OFD_ParseBool(attrs.Get("Stroke"), true);
  const char* rule = attrs.Get("Rule");
  // Both spellings select even-odd; with another value the unit keeps its non-zero default.
  if (!std::strcmp(rule, "Even-Odd") || !std::strcmp(rule, "EvenOdd")) {
    unit->rule = CA_FILL_EVENODD;
  }
  unit->fillColor = state.fillColor;
  unit->strokeColor = state.strokeColor;
  unit->fillShading = state.fillShading;
  unit->style = state.stroke;
  return unit;
}

std::unique_ptr<OFD_GraphicUnit> ParseImage(const OFD_ParseContext& context,
                                            const pugi::xml_node& node, const OFD_Attrs& attrs) {
  // No resource, or one that cannot be decoded: the object is skipped.
  const OFD_MediaRes* media =
      context.resources->FindMedia(OFD_ParseId(attrs.Get("ResourceID")));
  std::string why;
  const CCA_Dib* bitmap =
      context.images ? context.images->Get(*context.document->pkg, media, &why) : nullptr;
  if (!bitmap) {
    // `why` stays empty without a cache, and also when a picture that already failed to decode is
    // asked for again, so such a picture is told for the first object only.
    if (context.warnings && !why.empty()) {
      OFD_WarnOnce(*context.warnings,
                   "image object " + std::string(attrs.Get("ID")) + " left out: " + why);
    }
    return nullptr;
  }
  std::unique_ptr<OFD_ImageUnit> unit(new OFD_ImageUnit);
  OFD_ReadUnitCommon(node, attrs, *unit);
  // The cache keeps ownership and the unit holds a bare pointer, so the cache must outlive the
  // unit.
  unit->bitmap = bitmap;
  unit->multiply = context.annotation;
  return unit;
}

std::unique_ptr<OFD_GraphicUnit> ParseBlock(const OFD_ParseContext& context,
                                            const pugi::xml_node& node, const OFD_Attrs& attrs,
                                            const OFD_DrawState& inherited, bool composite) {
  // Counted from the default depth 0, a layer is at 0 and the blocks in it at 1; a block met at
  // depth 32 is dropped.
  if (context.depth >= kMaxNesting) return nullptr;
  // The copy raises the depth for the children only. Its pointers still lead to the same allowance
  // and warnings, so what the children use up counts for the whole content.
  OFD_ParseContext inner = context;
  inner.depth = context.depth + 1;
  std::unique_ptr<OFD_BlockUnit> unit(new OFD_BlockUnit);
  unit->block.reset(new COFD_PageBlock);
  unit->block->SetPage(context.page);
  if (composite) {
    OFD_ReadUnitCommon(node, attrs, *unit);
    const OFD_CompositeRes* res =
        context.resources->FindComposite(OFD_ParseId(attrs.Get("ResourceID")));
    if (!res || !res->content) return nullptr;
    // A composite unit's drawing uses its own resources' defaults only.
    OFD_ParseObjects(inner, res->content, OFD_DrawState(), *unit->block);
  } else {
    // A page block has no boundary of its own: its objects lie in the
    // parent's space.
    OFD_DrawState state = OFD_UnitState(*context.resources, node, attrs, inherited);
    OFD_ParseObjects(inner, node, state, *unit->block);
  }
  // An empty block is dropped as well. A composite unit that holds only itself is cut at the
  // nesting limit, and this test then removes each level on the way back up.
  if (CA_ImplAccess::Of(unit->block)->units.empty()) return nullptr;
  return unit;
}

}  // namespace

void OFD_WarnOnce(std::vector<std::string>& warnings, const std::string& line) {
  // The list ends at 101 entries, 100 lines and the closing one; from then on calls return here.
  if (warnings.size() > OFD_MAX_WARNINGS) return;
  if (warnings.size() == OFD_MAX_WARNINGS) {
    warnings.push_back("more is left out than is told here");
    return;
  }
  for (const std::string& known : warnings) {
    if (known == line) return;
  }
  warnings.push_back(line);
}

void OFD_ParseObjects(const OFD_ParseContext& context, const pugi::xml_node& parent,
                      const OFD_DrawState& inherited, COFD_PageBlock& block) {
  for (pugi::xml_node node = parent.first_child(); node; node = node.next_sibling()) {
    if (node.type() != pugi::node_element) continue;
    const OFD_Attrs attrs(node);
    // Invisible objects are passed over before the allowance is looked at, so they cost nothing.
    if (!OFD_ParseBool(attrs.Get("Visible"), true)) continue;
    if (context.allowance && context.allowance->left <= 0) {
      context.allowance->exhausted = true;
      return;
    }
    std::unique_ptr<OFD_GraphicUnit> unit;
    const char* tag = OFD_LocalName(node.name());
    if (!std::strcmp(tag, "PathObject")) unit = ParsePath(context, node, attrs, inherited);
    else if (!std::strcmp(tag, "TextObject")) unit = OFD_ParseTextObject(context, node, attrs, inherited);
    else if (!std::strcmp(tag, "ImageObject")) unit = ParseImage(context, node, attrs);
    else if (!std::strcmp(tag, "CompositeObject")) unit = ParseBlock(context, node, attrs, inherited, true);
    else if (!std::strcmp(tag, "PageBlock")) unit = ParseBlock(context, node, attrs, inherited, false);
    // Null stands for an unknown tag as well as for an object its reader gave up on.
    if (!unit) continue;
    CA_ImplAccess::Of(&block)->units.push_back(std::move(unit));
    // A block is charged after its contents. With 1 left, a block's single object brings the count
    // to 0 and the block itself to -1, which is why the test above is for zero or less.
    if (context.allowance) --context.allowance->left;
  }
}

std::unique_ptr<COFD_PageBlock> OFD_ParseContent(const OFD_ParseContext& context,
                                                 const pugi::xml_node& content) {
  std::unique_ptr<COFD_PageBlock> block(new COFD_PageBlock);
  block->SetPage(context.page);
  for (pugi::xml_node layer = content.first_child(); layer; layer = layer.next_sibling()) {
    if (!OFD_IsTag(layer, "Layer")) continue;
    // Layers bypass OFD_ParseObjects, so the layer's unit is not charged to the allowance, though
    // its objects are. Each layer starts from a fresh draw state.
    std::unique_ptr<OFD_GraphicUnit> unit =
        ParseBlock(context, layer, OFD_Attrs(layer), OFD_DrawState(), false);
    if (unit) CA_ImplAccess::Of(block)->units.push_back(std::move(unit));
  }
  // Not null even when no layer gave a unit: the block is then empty.
  return block;
}
