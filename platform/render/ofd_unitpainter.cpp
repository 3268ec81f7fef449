/*
 * Draws one graphic unit on a device. OFD_PaintUnit joins the unit's matrix with its parent's and
 * hands the unit to the path, text or image painter by its kind. Pictures come from a ready bitmap
 * or from seal media, which the caller's parser turns into a bitmap of the size
 * OFD_SealPictureSize works out. OFD_PaintUnit does not apply unit.clips: a caller that wants them
 * calls OFD_ApplyClips first, and saves the device state itself if they are to end with the unit.
 */
#include "render/ofd_unitpainter.h"

#include <cmath>
#include <memory>
#include <vector>

#include "ofd/ofd_color.h"
#include "render/ofd_shadingpainter.h"
#include "platform/cca_dib.h"

namespace {

void PaintPath(ICA_Device* device, const OFD_PathUnit& unit, const CCA_Matrix& m) {
  // Fill and stroke of one translucent object overlap once, not twice.
  bool group = unit.alpha < 1 && unit.fill && unit.stroke && device->BeginGroup();
  // Inside a group both parts are drawn opaque and EndGroup applies the alpha once. At alpha 0.5,
  // separate blending would make the overlap 0.75 opaque. If BeginGroup returns false, each part
  // carries the alpha itself.
  float alpha = group ? 1.f : unit.alpha;
  if (unit.fill &&
      !OFD_FillShading(device, unit.path, unit.rule, m, unit.fillShading, alpha)) {
    device->FillPath(unit.path, m, OFD_ApplyAlpha(unit.fillColor, alpha), unit.rule);
  }
  if (unit.stroke) {
    device->StrokePath(unit.path, m, unit.style, OFD_ApplyAlpha(unit.strokeColor, alpha));
  }
  if (group) device->EndGroup(unit.alpha);
}

void PaintText(ICA_Device* device, const OFD_TextUnit& unit, const CCA_Matrix& m) {
  if (!unit.font) return;
  // Outlined text is drawn filled in its stroke colour: the device fills
  // glyphs only.
  uint32_t color = unit.fill ? unit.fillColor : unit.strokeColor;
  if (!unit.fill && !unit.stroke) return;
  color = OFD_ApplyAlpha(color, unit.alpha);
  // Quarter turns clockwise in a y-down space.
  CCA_Matrix turn;
  if (unit.charDirection == 90) turn = CCA_Matrix(0, 1, -1, 0, 0, 0);
  else if (unit.charDirection == 180) turn = CCA_Matrix(-1, 0, 0, -1, 0, 0);
  else if (unit.charDirection == 270) turn = CCA_Matrix(0, -1, 1, 0, 0, 0);
  const std::vector<OFD_Glyph>& glyphs = unit.glyphs;
  std::vector<CA_WCHAR> text;
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    const OFD_Glyph& glyph = glyphs[i];
    if (glyph.tail) continue;  // its text went with the glyph that draws it
    text.clear();
    // The condition reads (unicode || byIndex) ? unicode : code. A glyph chosen by index with no
    // unicode therefore yields no text, because its code is not a character.
    const CA_WCHAR unicode = glyph.unicode || glyph.byIndex ? glyph.unicode : glyph.code;
    if (unicode) text.push_back(unicode);
    // Gathers the text of the tails right behind this glyph: for A, tail, tail, B the first run
    // carries up to three characters and B starts a new one.
    for (std::size_t next = i + 1; next < glyphs.size() && glyphs[next].tail; ++next) {
      if (glyphs[next].unicode) text.push_back(glyphs[next].unicode);
    }
    // The order matters: stretch along the glyph's own x axis, turn, move to the glyph's position,
    // then map to the device. Scaling after the turn would stretch a glyph turned by 90 across its
    // height.
    CCA_Matrix g(unit.hScale, 0, 0, 1, 0, 0);
    g.Contact(turn);
    g.Contact(CCA_Matrix(1, 0, 0, 1, glyph.x, glyph.y));
    g.Contact(m);
    CA_TextRun run;
    // Spaces draw nothing, yet stay text; a glyph index may be any number.
    const bool blank = !glyph.byIndex && (glyph.code <= 0x20 || glyph.code == 0x3000);
    run.codes = &glyph.code;
    // A blank still sends a run, with no codes but with its text.
    run.count = blank ? 0 : 1;
    run.text = text.data();
    run.textCount = static_cast<int>(text.size());
    run.font = glyph.font ? glyph.font : unit.font;
    run.size = unit.size;
    run.matrix = &g;
    run.color = color;
    run.objectId = unit.id;
    device->DrawTextRun(run);
  }
}

// A picture placed larger than its boundary is cropped to it (how producers
// crop); text and paths are not, since their boundaries are often loose.
bool ClipToBoundary(ICA_Device* device, const OFD_GraphicUnit& unit, const CCA_Matrix& parent) {
  // False also means that no state was saved, so the caller must not restore one.
  if (unit.boundary.IsRectEmpty()) return false;
  CCA_Path box;
  box.AppendRect(unit.boundary.left, unit.boundary.top, unit.boundary.Width(),
                 unit.boundary.Height());
  device->SaveState();
  // The boundary is in the parent's space, hence parent and not the unit's full matrix.
  device->ClipPath(box, parent, CA_FILL_NONZERO);
  return true;
}

void PaintImage(ICA_Device* device, const OFD_ImageUnit& unit, const CCA_Matrix& m,
                const OFD_SealParser& seal) {
  if (unit.bitmap) {
    device->DrawImage(unit.bitmap, m, unit.alpha,
                      unit.multiply ? CA_BLEND_MULTIPLY : CA_BLEND_NORMAL);
    return;
  }
  if (!unit.sealMedia || !seal.parser) return;
  std::unique_ptr<CCA_Dib> picture(
      seal.parser(unit.sealMedia.get(), OFD_SealPictureSize(m), seal.context));
  if (picture) device->DrawImage(picture.get(), m, unit.alpha, CA_BLEND_MULTIPLY);
}

}  // namespace

CCA_Size OFD_SealPictureSize(const CCA_Matrix& matrix) {
  // The picture fills the unit square, so the square's transformed bounding box gives the size. A
  // 100 by 100 picture turned by 45 degrees spans about 141.4 each way and asks for 142 by 142.
  CCA_GRect box(0, 0, 1, 1);
  matrix.TransformRect(box);
  auto side = [](float extent) {
    double rounded = std::ceil(static_cast<double>(extent));
    // Written as a negation so that NaN, which fails every comparison, also gives 1.
    if (!(rounded >= 1)) return 1;
    // The limit comes before the cast, since converting a double beyond int's range is undefined.
    if (rounded > CA_DIB_MAX_SIDE) return CA_DIB_MAX_SIDE;
    return static_cast<int>(rounded);
  };
  return CCA_Size(side(box.Width()), side(box.Height()));
}

void OFD_ApplyClips(ICA_Device* device, const OFD_GraphicUnit& unit, const CCA_Matrix& parent) {
  if (unit.clips.empty()) return;
  CCA_Matrix m = unit.OriginToParent();
  m.Contact(parent);
  for (const OFD_Clip& clip : unit.clips) device->ClipPath(clip.path, m, clip.rule);
}

void OFD_PaintUnit(ICA_Device* device, const OFD_GraphicUnit& unit, const CCA_Matrix& parent,
                   const OFD_SealParser& seal) {
  CCA_Matrix m = unit.ToParent();
  m.Contact(parent);
  if (!m.IsFinite()) return;
  switch (unit.kind) {
    case OFD_UnitKind::kPath:
      PaintPath(device, static_cast<const OFD_PathUnit&>(unit), m);
      break;
    case OFD_UnitKind::kText:
      PaintText(device, static_cast<const OFD_TextUnit&>(unit), m);
      break;
    case OFD_UnitKind::kImage: {
      bool clipped = ClipToBoundary(device, unit, parent);
      PaintImage(device, static_cast<const OFD_ImageUnit&>(unit), m, seal);
      if (clipped) device->RestoreState();
      break;
    }
    case OFD_UnitKind::kBlock:
      break;
  }
}
