/*
 * Holds the stamp text options as a Python class and converts them for the renderer. The
 * constructor accepts names or integers for layout, alignment and colour, and stores only the
 * integer codes. ToTextParam later copies the stored values into the library's structure, so an
 * invalid name fails when the Stamp is built, not when it is drawn.
 */
#include "stamp.h"

#include <cctype>
#include <cstdlib>

#include <pybind11/stl.h>

namespace py = pybind11;

namespace vpy {

namespace {

// The length passed is in UTF-8 bytes, not characters: the default font name has two characters
// and passes 6.
CCA_WString Wide(const std::string& text) {
  return CCA_WString::FromUTF8(text.c_str(), static_cast<int>(text.size()));
}

int ParseLayout(const py::object& value) {
  if (py::isinstance<py::str>(value)) {
    std::string name = py::str(value);
    if (name == "straight") return 0;
    if (name == "round") return 1;
    throw py::value_error("layout must be 'straight', 'round' or an integer");
  }
  // Integers are passed on as given; only names are checked against the known layouts.
  return value.cast<int>();
}

// Both axes share one coding: 0 for left or top, 1 for right or bottom, 2 for the centre.
// `vertical` decides which names are valid, so "bottom" gives 1 for valign but is an error for
// halign.
int ParseAlign(const py::object& value, bool vertical) {
  if (!py::isinstance<py::str>(value)) return value.cast<int>();
  std::string name = py::str(value);
  if (name == "center" || name == "centre") return 2;
  if (!vertical && name == "left") return 0;
  if (!vertical && name == "right") return 1;
  if (vertical && name == "top") return 0;
  if (vertical && name == "bottom") return 1;
  throw py::value_error(vertical ? "valign must be 'top', 'bottom', 'center' or an integer"
                                 : "halign must be 'left', 'right', 'center' or an integer");
}

unsigned int ParseColor(const py::object& value) {
  // An integer is taken as complete AARRGGBB, so 0x00FF00 keeps an alpha of 0, unlike the string
  // "#00FF00". A negative value fails the cast.
  if (!py::isinstance<py::str>(value)) return value.cast<unsigned int>();
  std::string text = py::str(value);
  // The length is tested first, so an empty string never has its first character read, and the
  // loop below does not run once the text is known to be malformed.
  bool wellFormed = (text.size() == 7 || text.size() == 9) && text[0] == '#';
  for (std::size_t i = 1; wellFormed && i < text.size(); ++i) {
    // The cast is needed because isxdigit is undefined for negative char values, which non-ASCII
    // bytes can produce. Checking each digit also matters because strtoul would accept a sign or
    // stop quietly at a bad character.
    wellFormed = std::isxdigit(static_cast<unsigned char>(text[i])) != 0;
  }
  if (!wellFormed) throw py::value_error("color must be '#AARRGGBB', '#RRGGBB' or an integer");
  unsigned long parsed = std::strtoul(text.c_str() + 1, nullptr, 16);
  // Six digits get full opacity: "#00FF00" becomes 0xFF00FF00. Eight digits already carry their
  // alpha, so "#80FF0000" stays 0x80FF0000.
  return static_cast<unsigned int>(text.size() == 7 ? 0xFF000000UL | parsed : parsed);
}

}  // namespace

// Builds a separate value on each call, so changing the Stamp afterwards does not affect a render
// already using the result.
varnel::RenderSealParam::TextParam Stamp::ToTextParam() const {
  varnel::RenderSealParam::TextParam param;
  param.widthPercent = widthPercent;
  param.fontSize = fontSize;
  param.outside = outside ? 1 : 0;
  param.italic = italic ? 1 : 0;
  param.bold = bold ? 1 : 0;
  param.layout = layout;
  param.verticalAlign = verticalAlign;
  param.horizontalAlign = horizontalAlign;
  param.color = color;
  param.angle = angle;
  param.text = Wide(text);
  param.fontName = Wide(font);
  param.offsetX = offsetX;
  param.offsetY = offsetY;
  return param;
}

void BindStamp(py::module_& module) {
  py::class_<Stamp>(module, "Stamp", "Stamp text drawn over a seal, straight or round.")
      .def(py::init([](const std::string& text, const std::string& font, unsigned int fontSize,
                       const py::object& layout, const py::object& halign,
                       const py::object& valign, const py::object& color, float angle,
                       std::pair<int, int> offset, unsigned int widthPercent, bool bold,
                       bool italic, bool outside) {
             Stamp stamp;
             stamp.text = text;
             stamp.font = font;
             stamp.fontSize = fontSize;
             // Names are understood only here. The attributes below hold the codes, so a Stamp
             // made with layout="round" reads back 1, and assigning a name to that attribute later
             // is a type error.
             stamp.layout = ParseLayout(layout);
             stamp.horizontalAlign = ParseAlign(halign, false);
             stamp.verticalAlign = ParseAlign(valign, true);
             stamp.color = ParseColor(color);
             stamp.angle = angle;
             stamp.offsetX = offset.first;
             stamp.offsetY = offset.second;
             stamp.widthPercent = widthPercent;
             stamp.bold = bold;
             stamp.italic = italic;
             stamp.outside = outside;
             return stamp;
           }),
           py::arg("text"), py::kw_only(), py::arg("font") = "宋体", py::arg("font_size") = 12,
           py::arg("layout") = "straight", py::arg("halign") = "center",
           py::arg("valign") = "center", py::arg("color") = "#FFFF0000", py::arg("angle") = 0.0f,
           py::arg("offset") = std::make_pair(0, 0), py::arg("width_percent") = 80,
           py::arg("bold") = false, py::arg("italic") = false, py::arg("outside") = false,
           "The options of `varnel seal`/`page` stamp text. font_size: device pixels for round\n"
           "text on a seal picture, points on a page. color: '#AARRGGBB', '#RRGGBB' or an\n"
           "integer 0xAARRGGBB. width_percent: a straight line's width, % of the seal.")
      .def_readwrite("text", &Stamp::text)
      .def_readwrite("font", &Stamp::font)
      .def_readwrite("font_size", &Stamp::fontSize)
      .def_readwrite("layout", &Stamp::layout)
      .def_readwrite("halign", &Stamp::horizontalAlign)
      .def_readwrite("valign", &Stamp::verticalAlign)
      .def_readwrite("color", &Stamp::color)
      .def_readwrite("angle", &Stamp::angle)
      .def_property(
          "offset", [](const Stamp& stamp) { return std::make_pair(stamp.offsetX, stamp.offsetY); },
          [](Stamp& stamp, std::pair<int, int> offset) {
            // Reading `offset` gives a new tuple, so one coordinate cannot be changed in place;
            // the whole pair has to be assigned.
            stamp.offsetX = offset.first;
            stamp.offsetY = offset.second;
          })
      .def_readwrite("width_percent", &Stamp::widthPercent)
      .def_readwrite("bold", &Stamp::bold)
      .def_readwrite("italic", &Stamp::italic)
      .def_readwrite("outside", &Stamp::outside)
      .def("__repr__", [](const Stamp& stamp) {
        // Python's own repr quotes and escapes the two strings. The other options are left out, so
        // the output does not fully describe the Stamp.
        return "Stamp(" + py::repr(py::str(stamp.text)).cast<std::string>() + ", font=" +
               py::repr(py::str(stamp.font)).cast<std::string>() + ")";
      });
}

}  // namespace vpy
