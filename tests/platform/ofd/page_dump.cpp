/*
 * Turns a parsed page into lines of text that tests can compare. DumpPage walks the page's three
 * block lists and hands each block's units to DumpUnits, which makes one line per unit and calls
 * itself for nested blocks, so a parent's line comes directly before its children's. Each line is
 * built from a shared head, fields that depend on the unit's kind, and a shared tail. Nothing here
 * changes the page or keeps state between calls.
 */
#include "page_dump.h"

#include <cstdio>
#include <cstdlib>

#include "base/ca_implaccess.h"
#include "ofd/cofd_page_impl.h"
#include "ofd/cofd_pageblock_impl.h"
#include "platform/cca_dib.h"
#include "support/log_text.h"

namespace ofdtest {

namespace {

using testsupport::ColorText;
using testsupport::Shortest;

std::string Exact(float value) { return Shortest(value); }
std::string Color(uint32_t color) { return ColorText(color); }
std::string Matrix(const CCA_Matrix& m) { return testsupport::MatrixText(m, Shortest); }
std::string PathText(const CCA_Path& path) { return testsupport::PathText(path, Shortest); }

// Prints left, top, width and height, not the right and bottom edges: an area from 10,20 to 40,50
// gives "[10 20 30 30]".
std::string Box(const CCA_GRect& r) {
  return "[" + Exact(r.left) + " " + Exact(r.top) + " " + Exact(r.right - r.left) + " " +
         Exact(r.bottom - r.top) + "]";
}

std::string Common(const char* kind, const OFD_GraphicUnit& unit) {
  std::string text = std::string(kind) + " " + Box(unit.boundary);
  // Told only when a negative extent put the origin off the area's corner.
  if (unit.originX != unit.boundary.left || unit.originY != unit.boundary.top) {
    text += " origin=" + Exact(unit.originX) + "," + Exact(unit.originY);
  }
  return text + " ctm=" + Matrix(unit.ctm);
}

std::string Tail(const OFD_GraphicUnit& unit) {
  std::string text;
  // The comparison is exact, so an alpha of 0.5 is printed and only 1 itself is left out.
  if (unit.alpha != 1) text += " alpha=" + Exact(unit.alpha);
  for (const OFD_Clip& clip : unit.clips) {
    text += " clip=" + PathText(clip.path);
    if (clip.rule == CA_FILL_EVENODD) text += "/evenodd";
  }
  return text;
}

std::string Line(const OFD_GraphicUnit& unit) {
  // The kind alone selects the static_cast below, so it must match the unit's real type; nothing
  // checks that at run time.
  switch (unit.kind) {
    case OFD_UnitKind::kPath: {
      const auto& p = static_cast<const OFD_PathUnit&>(unit);
      std::string text = Common("path", unit);
      // A shading takes the place of the colour and prints as a bare word, so two different
      // shadings give the same text.
      if (p.fill) text += " fill=" + (p.fillShading.kind != OFD_Shading::kNone ? std::string("shading") : Color(p.fillColor));
      if (p.stroke) {
        text += " stroke=" + Color(p.strokeColor) + " width=" + Exact(p.style.width) +
                " cap=" + std::to_string(p.style.cap) + " join=" + std::to_string(p.style.join);
        if (!p.style.dashes.empty()) {
          text += " dash=[";
          for (size_t i = 0; i < p.style.dashes.size(); ++i) {
            // The space goes before each entry but the first: dashes 2 and 1 give "dash=[2 1]".
            text += (i ? " " : "") + Exact(p.style.dashes[i]);
          }
          text += "] offset=" + Exact(p.style.dashOffset);
        }
      }
      if (p.rule == CA_FILL_EVENODD) text += " rule=evenodd";
      return text + Tail(unit);
    }
    case OFD_UnitKind::kText: {
      const auto& t = static_cast<const OFD_TextUnit&>(unit);
      std::string text = Common("text", unit) + " size=" + Exact(t.size);
      if (t.fill) text += " fill=" + Color(t.fillColor);
      if (t.stroke) text += " stroke=" + Color(t.strokeColor);
      // Only the glyph count is told, so a change in which glyphs are drawn or where does not show
      // here.
      text += std::string(" font=") + (t.font ? "yes" : "none") +
              " glyphs=" + std::to_string(t.glyphs.size());
      return text + Tail(unit);
    }
    case OFD_UnitKind::kImage: {
      const auto& i = static_cast<const OFD_ImageUnit&>(unit);
      std::string text = Common("image", unit);
      // Without a bitmap the unit still gets its line, just with no size on it.
      if (i.bitmap) {
        text += " bitmap=" + std::to_string(i.bitmap->GetWidth()) + "x" +
                std::to_string(i.bitmap->GetHeight());
      }
      if (i.sealMedia) text += " seal";
      if (i.multiply) text += " multiply";
      return text + Tail(unit);
    }
    case OFD_UnitKind::kBlock:
      return Common("block", unit) + Tail(unit);
  }
  return "?";
}

}  // namespace

std::vector<std::string> DumpUnits(const std::vector<std::unique_ptr<OFD_GraphicUnit>>& units,
                                   int depth) {
  std::vector<std::string> lines;
  for (const auto& unit : units) {
    lines.push_back(std::string(2 * depth, ' ') + Line(*unit));
    if (unit->kind != OFD_UnitKind::kBlock) continue;
    const auto& block = static_cast<const OFD_BlockUnit&>(*unit);
    // A block unit with no content keeps the line already pushed and adds no children.
    if (!block.block) continue;
    // Child lines come back already indented for their depth, so they are appended unchanged.
    for (std::string& child : DumpUnits(CA_ImplAccess::Of(block.block)->units, depth + 1)) {
      lines.push_back(std::move(child));
    }
  }
  return lines;
}

std::vector<std::string> DumpPage(COFD_Page* page) {
  std::vector<std::string> lines;
  if (!page || !CA_ImplAccess::Of(page)) return lines;
  const COFD_Page::Impl& impl = *CA_ImplAccess::Of(page);
  auto dump = [&](const char* name, const std::vector<std::unique_ptr<COFD_PageBlock>>& blocks) {
    for (const auto& block : blocks) {
      // The heading is repeated for each block, and an empty list prints none.
      lines.push_back(std::string(name) + ":");
      for (std::string& line : DumpUnits(CA_ImplAccess::Of(block)->units, 1)) {
        lines.push_back(std::move(line));
      }
    }
  };
  dump("background", impl.background);
  dump("body", impl.body);
  dump("foreground", impl.foreground);
  return lines;
}

}  // namespace ofdtest
