#include "page_dump.h"

#include <cstdio>
#include <cstdlib>

#include "base/ca_implaccess.h"
#include "ofd/cofd_page_impl.h"
#include "ofd/cofd_pageblock_impl.h"
#include "platform/cca_dib.h"

namespace ofdtest {

namespace {

// The shortest text that reads back as the same float.
std::string Exact(float value) {
  char text[32];
  for (int digits = 6; digits <= 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) break;
  }
  return text;
}

std::string Color(uint32_t color) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", unsigned(color));
  return text;
}

std::string Box(const CCA_GRect& r) {
  return "[" + Exact(r.left) + " " + Exact(r.top) + " " + Exact(r.right - r.left) + " " +
         Exact(r.bottom - r.top) + "]";
}

std::string Matrix(const CCA_Matrix& m) {
  return "[" + Exact(m.a) + " " + Exact(m.b) + " " + Exact(m.c) + " " + Exact(m.d) + " " +
         Exact(m.e) + " " + Exact(m.f) + "]";
}

std::string PathText(const CCA_Path& path) {
  std::string text = "[";
  size_t point = 0;
  const auto& points = path.points();
  auto take = [&](int count) {
    for (int i = 0; i < count && point < points.size(); ++i, ++point) {
      text += " " + Exact(points[point].x) + " " + Exact(points[point].y);
    }
  };
  for (size_t i = 0; i < path.verbs().size(); ++i) {
    if (i) text += " ";
    switch (path.verbs()[i]) {
      case CCA_Path::kMoveTo: text += "M"; take(1); break;
      case CCA_Path::kLineTo: text += "L"; take(1); break;
      case CCA_Path::kCubicTo: text += "C"; take(3); break;
      case CCA_Path::kClose: text += "Z"; break;
    }
  }
  return text + "]";
}

std::string Common(const char* kind, const OFD_GraphicUnit& unit) {
  return std::string(kind) + " " + Box(unit.boundary) + " ctm=" + Matrix(unit.ctm);
}

std::string Tail(const OFD_GraphicUnit& unit) {
  std::string text;
  if (unit.alpha != 1) text += " alpha=" + Exact(unit.alpha);
  for (const OFD_Clip& clip : unit.clips) {
    text += " clip=" + PathText(clip.path);
    if (clip.rule == CA_FILL_EVENODD) text += "/evenodd";
  }
  return text;
}

std::string Line(const OFD_GraphicUnit& unit) {
  switch (unit.kind) {
    case OFD_UnitKind::kPath: {
      const auto& p = static_cast<const OFD_PathUnit&>(unit);
      std::string text = Common("path", unit);
      if (p.fill) text += " fill=" + (p.fillShading.kind != OFD_Shading::kNone ? std::string("shading") : Color(p.fillColor));
      if (p.stroke) {
        text += " stroke=" + Color(p.strokeColor) + " width=" + Exact(p.style.width) +
                " cap=" + std::to_string(p.style.cap) + " join=" + std::to_string(p.style.join);
        if (!p.style.dashes.empty()) {
          text += " dash=[";
          for (size_t i = 0; i < p.style.dashes.size(); ++i) {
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
      text += std::string(" font=") + (t.font ? "yes" : "none") +
              " glyphs=" + std::to_string(t.glyphs.size());
      return text + Tail(unit);
    }
    case OFD_UnitKind::kImage: {
      const auto& i = static_cast<const OFD_ImageUnit&>(unit);
      std::string text = Common("image", unit);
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
    if (!block.block) continue;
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
