/*
 * Formats floats, matrices, colours and paths as text for logs. The matrix and path writers take
 * the number format as a function, so the caller chooses between fixed precision and the shortest
 * exact form.
 */
#include "support/log_text.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace testsupport {

std::string NineDigits(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return text;
}

std::string Shortest(float value) {
  char text[32];
  // Nine significant digits restore any finite float, so the loop needs no fallback; 0.1f already
  // stops at six with "0.1". A NaN never equals itself and runs to nine.
  for (int digits = 6; digits <= 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) break;
  }
  return text;
}

std::string MatrixText(const CCA_Matrix& m, NumberText number) {
  return "[" + number(m.a) + " " + number(m.b) + " " + number(m.c) + " " + number(m.d) + " " +
         number(m.e) + " " + number(m.f) + "]";
}

std::string ColorText(uint32_t color) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", unsigned(color));
  return text;
}

std::string PathText(const CCA_Path& path, NumberText number) {
  std::string text = "[";
  size_t point = 0;
  const std::vector<CCA_Path::Point>& points = path.points();
  // Stops at the last point, so a path with too few points prints fewer numbers instead of reading
  // past the end.
  auto take = [&](int count) {
    for (int i = 0; i < count && point < points.size(); ++i, ++point) {
      text += " " + number(points[point].x) + " " + number(points[point].y);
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

}  // namespace testsupport
