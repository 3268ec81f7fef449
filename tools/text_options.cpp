/*
 * Declares the stamp-text options and turns their values into the text parameters a seal is drawn
 * with. ReadTextOptions fills in the defaults, then overwrites them option by option and stops at
 * the first bad value. RegisterTextFont runs after it, since it registers the font file under the
 * name that ReadTextOptions left in `param.fontName`, or first replaces that name with the family
 * the file itself gives.
 */
#include "text_options.h"

#include <cctype>
#include <cstdlib>
#include <memory>

#include "platform/cca_font.h"

namespace cli {

const OptionGroup& TextOptions() {
  // Built once, on the first call, and shared by reference afterwards. The defaults in the help
  // strings are only text; the values that count are set in ReadTextOptions, so the two must
  // change together.
  static const OptionGroup group = {
      "Stamp text",
      {
          {"text", "TEXT", "the stamp text (UTF-8)"},
          {"font", "FAMILY", "font family (default 宋体, or the --font-file family)"},
          {"font-file", "PATH", "register a font file under --font, else under the\n"
                                "family it names, and use it"},
          {"font-size", "N", "em size: device pixels (round on a seal picture),\n"
                             "points on a page (default 12)"},
          {"layout", "L", "straight, round, or the integer (default straight)", false,
           {"straight", "round"}},
          {"halign", "A", "left, right or center (default center)", false,
           {"left", "right", "center"}},
          {"valign", "A", "top, bottom or center (default center)", false,
           {"top", "bottom", "center"}},
          {"color", "#AARRGGBB", "text colour (#RRGGBB is opaque; default #FFFF0000)"},
          {"angle", "DEG", "rotation of a straight line"},
          {"offset", "X,Y", "offsets of the text"},
          {"width-percent", "N", "straight line width, % of the seal (default 80)"},
          {"bold", "", "bold face (weight 700)"},
          {"italic", "", "italic face"},
          {"outside", "", "page: top/bottom text outside the seal box"},
      }};
  return group;
}

namespace {

// The codes are 0 for left or top, 1 for right or bottom and 2 for the centre. A word of the other
// axis matches no branch and falls through to ParseInt along with the numbers.
bool ParseAlign(const std::string& text, bool vertical, int& value) {
  if (text == "left" && !vertical) value = 0;
  else if (text == "right" && !vertical) value = 1;
  else if (text == "top" && vertical) value = 0;
  else if (text == "bottom" && vertical) value = 1;
  else if (text == "center" || text == "centre") value = 2;
  else return ParseInt(text, -2147483647L - 1, 2147483647L, value);
  return true;
}

bool ParseColor(const std::string& text, unsigned int& color) {
  if (text.size() != 7 && text.size() != 9) return false;
  if (text[0] != '#') return false;
  // strtoul alone would take a sign, spaces or a 0x prefix and stop silently at the first bad
  // character, so each digit is checked first.
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  unsigned long value = std::strtoul(text.c_str() + 1, nullptr, 16);
  // Six digits get full alpha: #00FF00 becomes 0xFF00FF00, while #8000FF00 is taken as it is.
  color = static_cast<unsigned int>(text.size() == 7 ? 0xFF000000UL | value : value);
  return true;
}

bool ParseOffset(const std::string& text, int& x, int& y) {
  std::size_t comma = text.find(',');
  if (comma == std::string::npos) return false;
  const long kMin = -2147483647L - 1;
  return ParseInt(text.substr(0, comma), kMin, 2147483647L, x) &&
         ParseInt(text.substr(comma + 1), kMin, 2147483647L, y);
}

std::string FileStem(const std::string& path) {
  std::size_t slash = path.rfind('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::size_t dot = name.rfind('.');
  // "/fonts/a.b.ttf" gives "a.b"; a name whose only dot comes first, such as ".ttf", is kept
  // whole.
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

CCA_WString Wide(const std::string& text) {
  return CCA_WString::FromUTF8(text.c_str(), static_cast<int>(text.size()));
}

}  // namespace

bool ReadTextOptions(const Args& args, varnel::RenderSealParam::TextParam& param,
                     std::string& error) {
  param.widthPercent = 80;
  param.fontSize = 12;
  param.outside = args.Has("outside") ? 1 : 0;
  param.italic = args.Has("italic") ? 1 : 0;
  param.bold = args.Has("bold") ? 1 : 0;
  param.layout = 0;
  param.verticalAlign = 2;
  param.horizontalAlign = 2;
  param.color = 0xFFFF0000u;
  param.angle = 0;
  param.offsetX = 0;
  param.offsetY = 0;
  param.text = Wide(args.Get("text"));

  int number = 0;
  if (args.Has("font-size")) {
    // The lower bound of 0 keeps the cast to unsigned from turning a negative number into a huge
    // one.
    if (!ParseInt(args.Get("font-size"), 0, 100000, number)) {
      error = "--font-size needs a whole number from 0 to 100000";
      return false;
    }
    param.fontSize = static_cast<unsigned int>(number);
  }
  if (args.Has("width-percent")) {
    if (!ParseInt(args.Get("width-percent"), 0, 100000, number)) {
      error = "--width-percent needs a whole number from 0 to 100000";
      return false;
    }
    param.widthPercent = static_cast<unsigned int>(number);
  }
  std::string layout = args.Get("layout", "straight");
  if (layout == "straight") {
    param.layout = 0;
  } else if (layout == "round") {
    param.layout = 1;
  } else if (!ParseInt(layout, -2147483647L - 1, 2147483647L, param.layout)) {
    error = "--layout needs straight, round or an integer";
    return false;
  }
  if (args.Has("halign") && !ParseAlign(args.Get("halign"), false, param.horizontalAlign)) {
    error = "--halign needs left, right, center or an integer";
    return false;
  }
  if (args.Has("valign") && !ParseAlign(args.Get("valign"), true, param.verticalAlign)) {
    error = "--valign needs top, bottom, center or an integer";
    return false;
  }
  if (args.Has("color") && !ParseColor(args.Get("color"), param.color)) {
    error = "--color needs #AARRGGBB or #RRGGBB";
    return false;
  }
  if (args.Has("angle") && !ParseFloat(args.Get("angle"), param.angle)) {
    error = "--angle needs a number of degrees";
    return false;
  }
  if (args.Has("offset") && !ParseOffset(args.Get("offset"), param.offsetX, param.offsetY)) {
    error = "--offset needs X,Y (whole numbers)";
    return false;
  }

  std::string family = args.Get("font", "宋体");
  // An explicit --font wins, then the file's stem, then the default family. The stem is
  // provisional: RegisterTextFont replaces it when the file names a family.
  if (args.Has("font-file") && !args.Has("font")) family = FileStem(args.Get("font-file"));
  param.fontName = Wide(family);
  return true;
}

bool RegisterTextFont(const Args& args, varnel::RenderSealParam::TextParam& param,
                      std::string& error) {
  if (!args.Has("font-file")) return true;
  std::string path = args.Get("font-file");
  if (!args.Has("font")) {
    // This font is loaded only to read its family name and is dropped at the end of the block. If
    // it does not load or names no family, the stem set by ReadTextOptions stays.
    std::unique_ptr<CCA_Font> probe(new CCA_Font(nullptr));
    if (probe->LoadFontFile(path.c_str()) && !probe->GetLoadedFamily().IsEmpty()) {
      param.fontName = CCA_WString::FromUTF8(probe->GetLoadedFamily().c_str());
    }
  }
  CCA_Context* context = CCA_Context::Get();
  // Registered under the same name that `param` carries, so that the text's font name leads to
  // this file. A missing context fails with the same message as a file that cannot be loaded.
  if (!context || !context->RegisterFontFile(param.fontName, path.c_str())) {
    error = "cannot load the font file " + path;
    return false;
  }
  return true;
}

}  // namespace cli
