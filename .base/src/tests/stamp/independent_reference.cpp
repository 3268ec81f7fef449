/*
 * Computes the text runs a stamp should produce: one run for a whole straight line, or one run per
 * UTF-16 unit round an ellipse. The device layouts work from a width and height, while the page
 * layouts work in a box and then append the page matrix. Both round layouts share one ellipse walk
 * but derive the semi-axes and radians differently. Values are rounded to float at fixed points,
 * so regrouping an expression or widening a type can change the last bit. Empty text is turned
 * away first, because the layouts divide by the unit count.
 */
#include "independent_reference.h"

#include <cmath>
#include <cstdint>

namespace conformance {

namespace {

constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;

// Float to a 32-bit integer toward zero and back. Values outside the range
// do not arise from the layouts' inputs here.
float Trunc(float v) { return static_cast<float>(static_cast<int32_t>(v)); }

// A null buffer becomes an empty string, since a string may not be built from a null pointer.
std::u16string Units(const CCA_WString& text) {
  if (text.GetBuffer() == nullptr) return std::u16string();
  return std::u16string(text.GetBuffer(), static_cast<size_t>(text.GetLength()));
}

// Metric m (thousandths of the em) at em size `size`, one float step each.
float Scaled(int m, float size) { return static_cast<float>(m) * size / 1000.0f; }

// Ellipse quadrants in clockwise order on a y-down surface.
enum Quadrant { kUpperLeft = 0, kUpperRight = 1, kLowerRight = 2, kLowerLeft = 3 };

// Start of the walk in degrees clockwise from 9 o'clock: Right/Center starts at 9, Center/Top at
// 12, Left/Center at 3 and Center/Bottom at 6. Pairs without an entry, such as Left/Bottom, start
// at 9 o'clock.
int StartFromNames(const std::string& h, const std::string& v) {
  if (h == "Right" && v == "Center") return 0;
  if (h == "Center" && v == "Top") return 90;
  if (h == "Left" && v == "Center") return 180;
  if (h == "Center" && v == "Bottom") return 270;
  return 0;
}

// The same table as StartFromNames keyed by code, so the two must be changed together.
int StartFromCodes(int h, int v) {
  if (h == 1 && v == 2) return 0;
  if (h == 2 && v == 0) return 90;
  if (h == 0 && v == 2) return 180;
  if (h == 2 && v == 1) return 270;
  return 0;
}

// The integer bounds belong to the lower quarter. For n = 4 they are 1, 2 and 3, so units 0 and 1
// get quarter 0, unit 2 gets 1 and unit 3 gets 2. For n = 1 they are all 0.
int QuarterOf(int i, int n) {
  int q1 = n / 4;
  int q2 = n / 2;
  int q3 = (3 * n) / 4;
  if (i <= q1) return 0;
  if (i <= q2) return 1;
  if (i <= q3) return 2;
  return 3;
}

// The tangent argument in degrees (float), for start `k` and quarter `j`.
float TangentArgument(int k, int j, float phi) {
  // The tangent is squared later, so its sign does not matter. A start at 12 or 6 o'clock lies on
  // the vertical axis, where phi = 0 has to give 90 degrees, hence the swapped forms.
  bool horizontalStart = (k == 0 || k == 180);
  if (j == 0 || j == 2) return horizontalStart ? phi : 90.0f - phi;
  return horizontalStart ? phi - 180.0f : phi - 90.0f;
}

// The point of the ellipse and the glyph rotation r (degrees) for one glyph.
struct EllipsePoint {
  // Offset from the centre, with y growing upward, so callers subtract y on their y-down surface.
  float x;
  float y;
  // Clockwise as seen on a y-down surface: -90 at 9 o'clock, 0 at 12 and 90 at 3.
  float r;
};

// Takes the size of x from the ellipse equation and the tangent, y from x, and both signs from the
// quadrant. The axes arrive squared, so a negative semi-axis acts like a positive one. With both
// axes 30, k = 0 and phi = 0, the result is x = -30, y = 0, r = -90.
EllipsePoint WalkPoint(float A2, float B2, float AB2, int k, int j, float phi) {
  float arg = TangentArgument(k, j, phi);
  float t = static_cast<float>(std::tan(static_cast<double>(arg) * kDegToRad));
  int quadrant = (k / 90 + j) % 4;
  bool xNegative = !(quadrant == kUpperRight || quadrant == kLowerRight);
  bool yNegative = !(quadrant == kUpperLeft || quadrant == kUpperRight);

  float ax = static_cast<float>(std::sqrt(static_cast<double>(AB2 / ((A2 * t) * t + B2))));
  float x = xNegative ? -ax : ax;
  // Near the ends of the horizontal axis rounding can push the difference just below zero; the
  // absolute value keeps the root from turning into NaN.
  float ay =
      static_cast<float>(std::sqrt(static_cast<double>(std::fabs(AB2 - (B2 * x) * x) / A2)));
  float y = yNegative ? -ay : ay;

  // Slope of the tangent line. At 9 and 3 o'clock y is 0 and the quotient infinite, which the
  // arctangent turns into 90 degrees, so these points need no branch.
  float quotient = -(B2 * x) / (A2 * y);
  float at = static_cast<float>(std::atan(static_cast<double>(quotient)));
  float d = static_cast<float>(static_cast<double>(at) * kRadToDeg);
  float r;
  // The arctangent spans only half a turn, so the lower quadrants are shifted by 180. Halfway
  // round the lower right of a circle d is 45 and r is 135; the lower left mirrors it with -135.
  if (quadrant == kUpperLeft || quadrant == kUpperRight) {
    r = -d;
  } else if (quadrant == kLowerRight) {
    r = 180.0f - std::fabs(d);
  } else {
    r = std::fabs(d) - 180.0f;
  }
  return EllipsePoint{x, y, r};
}

// Points to millimetres, narrowed to float once at the end: 12 points give about 4.2333.
float LoadedSize(unsigned int points) {
  return static_cast<float>(static_cast<double>(points) * 25.4 / 72.0);
}

}  // namespace

std::string HorizontalName(int code) {
  switch (code) {
    case 0: return "Left";
    case 1: return "Right";
    case 2: return "Center";
    default: return "";
  }
}

std::string VerticalName(int code) {
  switch (code) {
    case 0: return "Top";
    case 1: return "Bottom";
    case 2: return "Center";
    default: return "";
  }
}

std::vector<TextRun> LineOnDevice(const TextParam& param, unsigned int width, unsigned int height,
                              const Metrics& font) {
  std::u16string text = Units(param.text);
  std::vector<TextRun> runs;
  if (text.empty()) return runs;
  unsigned int n = static_cast<unsigned int>(text.size());

  // The em follows from the line length and the unit count; param.fontSize is not read. Width 200
  // at 80 percent gives L = 160, and four units get size 40.
  uint32_t product = param.widthPercent * width;
  float L = static_cast<float>(product) / 100.0f;
  float size = L / static_cast<float>(n);

  // Each height is cut to a whole number before the comparison. A unit without a glyph adds no
  // height but has still been counted in n.
  float maxH = 0;
  for (CA_WCHAR u : text) {
    unsigned int g = font.index(u);
    if (g == 0) continue;
    float h = Trunc(size * static_cast<float>(font.height(g)) / 1000.0f);
    if (h > maxH) maxH = h;
  }

  float x = static_cast<float>(param.offsetX);
  float y = static_cast<float>(param.offsetY);
  // Integer halves: width 201 gives 100 here, while the matrix below adds 100.5.
  float halfW = static_cast<float>(width / 2);
  float halfH = static_cast<float>(height / 2);
  std::string h = HorizontalName(param.horizontalAlign);
  std::string v = VerticalName(param.verticalAlign);

  // x and y are shifts from the centre of the surface. For width 200, L = 160 and no offset, Left
  // gives -100 and an origin at 0, Right gives -60 and an origin at 40.
  if (h == "Left") {
    x = x - halfW;
  } else if (h == "Right") {
    x = x + Trunc(halfW - L);
  } else {
    // Centring uses the real advances instead of L, so narrow glyphs are centred too. Unknown
    // codes also end up here.
    float S = 0;
    for (CA_WCHAR u : text) {
      unsigned int g = font.index(u);
      if (g == 0) continue;
      S = S + static_cast<float>(font.advance(g)) * size / 1000.0f;
    }
    x = x - Trunc(S * 0.5f);
  }

  // y places the baseline, so Top adds the tallest glyph to hang the text inside. Height 100 and
  // maxH 32 give -18, an origin at 32.
  if (v == "Top") {
    y = y - (halfH - maxH);
  } else if (v == "Bottom") {
    y = y + halfH;
  } else {
    y = y + maxH * 0.5f;
  }

  double rad = kDegToRad * static_cast<double>(param.angle);
  float cosA = static_cast<float>(std::cos(rad));
  float sinA = static_cast<float>(std::sin(rad));

  TextRun run;
  run.units = text;
  run.count = static_cast<int>(n);
  run.size = size;
  // The alignment goes into e and f unrotated, so the line turns about the start of its baseline.
  run.matrix = CCA_Matrix(cosA, sinA, -sinA, cosA, 0.5f * static_cast<float>(width) + x,
                          0.5f * static_cast<float>(height) + y);
  run.color = param.color;
  runs.push_back(run);
  return runs;
}

std::vector<TextRun> RoundOnDevice(const TextParam& param, unsigned int width, unsigned int height,
                               const Metrics& font) {
  std::u16string text = Units(param.text);
  std::vector<TextRun> runs;
  if (text.empty()) return runs;
  int n = static_cast<int>(text.size());

  // The size is taken as it is, without LoadedSize. The inset is two thirds of the em, summed from
  // rounded thirds: 30 gives 20.
  float size = static_cast<float>(param.fontSize);
  float s = size / 3.0f;
  float inset = s + s;
  uint32_t halfW = width / 2;
  uint32_t halfH = height / 2;
  // Unsigned wraparound lets a negative offset widen the axis: halfW 100 and offsetX -5 give 105,
  // and an inset of 20 leaves 85.
  float rx = static_cast<float>(halfW - static_cast<uint32_t>(param.offsetX)) - inset;
  float ry = static_cast<float>(halfH - static_cast<uint32_t>(param.offsetY)) - inset;
  float A2 = rx * rx;
  float B2 = ry * ry;
  float AB2 = (A2 * ry) * ry;
  float step = 360.0f / static_cast<float>(n);
  int k = StartFromNames(HorizontalName(param.horizontalAlign), VerticalName(param.verticalAlign));
  float cx = static_cast<float>(halfW);
  float cy = static_cast<float>(halfH);

  for (int i = 0; i < n; ++i) {
    int j = QuarterOf(i, n);
    float phi = static_cast<float>(i) * step;
    EllipsePoint p = WalkPoint(A2, B2, AB2, k, j, phi);

    unsigned int g = font.index(text[i]);
    // A unit without a glyph keeps its place on the ellipse and still yields a run, with width 0.
    float w = g == 0 ? 0.0f : Scaled(font.advance(g), size);
    double R = static_cast<double>(p.r) * kDegToRad;
    float cosR = static_cast<float>(std::cos(R));
    float sinR = static_cast<float>(std::sin(R));
    // Steps back half an advance along the turned baseline, so that the middle of the glyph and
    // not its origin sits on the ellipse.
    float e = cx + p.x - (w * 0.5f) * cosR;
    float f = cy - p.y - (w * 0.5f) * sinR;

    TextRun run;
    run.units = std::u16string(1, text[i]);
    run.count = 1;
    run.size = size;
    run.matrix = CCA_Matrix(cosR, sinR, -sinR, cosR, e, f);
    run.color = param.color;
    runs.push_back(run);
  }
  return runs;
}

namespace {

// Measuring of the page text: total advance and tallest glyph.
struct Measure {
  float total = 0;
  float maxH = 0;
  // One entry per unit, 0 where there is no glyph, so that indexes match the text.
  std::vector<float> advances;
};

Measure MeasureText(const std::u16string& text, float size, const Metrics& engine,
                    bool measureHeights) {
  Measure m;
  for (CA_WCHAR u : text) {
    unsigned int g = engine.index(u);
    float advance = 0;
    if (g != 0) {
      advance = Scaled(engine.advance(g), size);
      m.total = m.total + advance;
      if (measureHeights) {
        float h = Scaled(engine.height(g), size);
        // Only a glyph more than 0.1 taller raises the maximum, so order counts: 3.00 then 3.05
        // keeps 3.00, the reverse keeps 3.05.
        if (static_cast<double>(h - m.maxH) > 0.1) m.maxH = h;
      }
    }
    m.advances.push_back(advance);
  }
  return m;
}

// Share of the surplus, text width less box width, by which the start moves left. Unknown codes
// count as centred.
float HorizontalFactor(int code) {
  if (code == 0) return 0.0f;
  if (code == 1) return 1.0f;
  return 0.5f;
}

// The page ellipse walk; calls `place` with the unit index and the glyph's
// placement matrix in page space.
template <typename Place>
void PageRound(const CCA_GRect& box, const TextParam& param, float size, const Metrics& font,
               Place place) {
  std::u16string text = Units(param.text);
  int n = static_cast<int>(text.size());
  float left = box.left, top = box.top, right = box.right, bottom = box.bottom;
  float W = std::fabs(right - left);
  float H = std::fabs(bottom - top);
  float cx = (left + right) * 0.5f;
  float cy = (top + bottom) * 0.5f;
  float g2 = size / 3.0f + size / 3.0f;
  // The offsets are crossed compared with RoundOnDevice: offsetY insets the horizontal semi-axis.
  // W = 100, offsetY = 10 and size 30 give 50 - 10 - 20 = 20.
  float a = W * 0.5f - static_cast<float>(param.offsetY) - g2;
  float b = H * 0.5f - static_cast<float>(param.offsetX) - g2;
  int k = StartFromCodes(param.horizontalAlign, param.verticalAlign);
  float step = 360.0f / static_cast<float>(n);
  float A2 = a * a;
  float B2 = b * b;
  float AB2 = (A2 * b) * b;

  for (int i = 0; i < n; ++i) {
    int j = QuarterOf(i, n);
    float phi = static_cast<float>(i) * step;
    EllipsePoint p = WalkPoint(A2, B2, AB2, k, j, phi);

    unsigned int g = font.index(text[i]);
    float w = g == 0 ? 0.0f : Scaled(font.advance(g), size);
    // The position uses radians rounded to float, the matrix below radians in double. Sharing one
    // angle could change the last bits.
    float rho = p.r * 0.017453292f;
    float cosRho = static_cast<float>(std::cos(static_cast<double>(rho)));
    float sinRho = static_cast<float>(std::sin(static_cast<double>(rho)));
    float X = (cx + p.x) - (w * 0.5f) * cosRho;
    float Y = (cy - p.y) - (w * 0.5f) * sinRho;
    double R = static_cast<double>(p.r) * kDegToRad;
    float cosR = static_cast<float>(std::cos(R));
    float sinR = static_cast<float>(std::sin(R));
    place(i, text[i], CCA_Matrix(cosR, sinR, -sinR, cosR, X, Y));
  }
}

// Once this passes there is at least one unit, so PageRound can divide by the count. A NaN edge is
// not equal to zero and passes.
bool PageInputsUsable(const CCA_GRect& box, const TextParam& param) {
  if (param.fontSize == 0) return false;
  if (std::fabs(box.right - box.left) == 0.0f) return false;
  if (std::fabs(box.bottom - box.top) == 0.0f) return false;
  return !Units(param.text).empty();
}

}  // namespace

std::vector<TextRun> OnPage(const CCA_GRect& box, const CCA_Matrix& pageMatrix, const TextParam& param,
                        const Metrics& engine, const Metrics& font) {
  std::vector<TextRun> runs;
  if (!PageInputsUsable(box, param)) return runs;
  std::u16string text = Units(param.text);
  float size = LoadedSize(param.fontSize);
  double theta = static_cast<double>(param.angle) * kDegToRad;
  float c = static_cast<float>(std::cos(theta));
  float s = static_cast<float>(std::sin(theta));

  if (param.layout == 0) {
    // maxH stays 0 where the text stands on an edge, bottom inside or top outside, so the switch
    // below can add it in every case.
    bool heights = param.outside == 0 ? param.verticalAlign != 1 : param.verticalAlign != 0;
    Measure m = MeasureText(text, size, engine, heights);
    float W = std::fabs(box.right - box.left);
    float H = std::fabs(box.bottom - box.top);
    // A total of 30 in a width of 50, aligned right, gives dx = -20 and moves the start 20 to the
    // right.
    float dx = (m.total - W) * HorizontalFactor(param.horizontalAlign);
    float e = box.left - dx;
    float f;
    switch (param.verticalAlign) {
      case 0: f = box.top + m.maxH; break;
      case 1: f = box.bottom + m.maxH; break;
      case 2: f = (H * 0.5f + box.top) + m.maxH * 0.5f; break;
      default: f = box.bottom + m.maxH; break;
    }
    CCA_Matrix matrix(c, s, -s, c, e, f);
    matrix.Contact(pageMatrix);
    TextRun run;
    run.units = text;
    run.count = static_cast<int>(text.size());
    run.size = size;
    run.matrix = matrix;
    run.color = param.color;
    runs.push_back(run);
    return runs;
  }

  // Each unit needs its own run because each has its own rotation; param.angle and param.outside
  // have no effect here.
  PageRound(box, param, size, font, [&](int, CA_WCHAR unit, CCA_Matrix matrix) {
    matrix.Contact(pageMatrix);
    TextRun run;
    run.units = std::u16string(1, unit);
    run.count = 1;
    run.size = size;
    run.matrix = matrix;
    run.color = param.color;
    runs.push_back(run);
  });
  return runs;
}

bool TextRects(const CCA_GRect& boundary, const TextParam& param, const Metrics& engine,
               const Metrics& font, std::vector<varnel::TextObject>& objects) {
  if (!PageInputsUsable(boundary, param)) return false;
  std::u16string text = Units(param.text);
  float size = LoadedSize(param.fontSize);
  float left = boundary.left, top = boundary.top, right = boundary.right, bottom = boundary.bottom;
  float W = std::fabs(right - left);
  float H = std::fabs(bottom - top);

  // Round units become one object each, placed by the matrix alone; rect and the character
  // positions are not set.
  if (param.layout != 0) {
    PageRound(boundary, param, size, font, [&](int, CA_WCHAR unit, CCA_Matrix matrix) {
      varnel::TextObject object;
      object.matrix = matrix;
      varnel::TextChar ch;
      ch.code = unit;
      object.chars.push_back(ch);
      objects.push_back(object);
    });
    return true;
  }

  varnel::TextObject line;
  Measure m = MeasureText(text, size, engine, true);
  for (size_t i = 0; i < text.size(); ++i) {
    varnel::TextChar ch;
    ch.code = text[i];
    // Holds the advance for now; the loop after the switch replaces it with a position.
    ch.x = m.advances[i];
    line.chars.push_back(ch);
  }
  float dx = (m.total - W) * HorizontalFactor(param.horizontalAlign);
  line.rect.left = left - dx;
  line.rect.right = line.rect.left + m.total;
  switch (param.verticalAlign) {
    case 0:
      // Inside hangs below the top edge, outside stands above it, with 1 added to the height. For
      // top 20 and maxH 19 that is 20 to 40, or 0 to 20.
      if (param.outside == 0) {
        line.rect.top = top;
        line.rect.bottom = top + m.maxH + 1.0f;
      } else {
        line.rect.top = top - m.maxH - 1.0f;
        line.rect.bottom = top;
      }
      break;
    case 1:
      if (param.outside == 0) {
        line.rect.top = bottom - m.maxH - 1.0f;
        line.rect.bottom = bottom;
      } else {
        line.rect.top = bottom;
        line.rect.bottom = bottom + m.maxH + 1.0f;
      }
      break;
    case 2: {
      float c = (H * 0.5f + top) + m.maxH * 0.5f;
      line.rect.top = c;
      line.rect.bottom = c - m.maxH - 1.0f;
      break;
    }
    default:
      break;  // no vertical extent: top, bottom and every y stay 0
  }
  // Needs the finished rect. Advances come from m because the x fields are being overwritten: left
  // 20 and advances 10 and 5 give 20 and 30.
  for (size_t i = 0; i < line.chars.size(); ++i) {
    line.chars[i].x = i == 0 ? line.rect.left : line.chars[i - 1].x + m.advances[i - 1];
    line.chars[i].y = line.rect.top;
  }
  objects.push_back(line);
  return true;
}

// The layouts do not filter their results, so a NaN box or a zero semi-axis, which leads to 0 / 0
// in WalkPoint, is caught here. An empty list counts as finite.
bool AllFinite(const std::vector<TextRun>& runs) {
  for (const TextRun& run : runs) {
    const CCA_Matrix& m = run.matrix;
    if (!std::isfinite(run.size) || !std::isfinite(m.a) || !std::isfinite(m.b) ||
        !std::isfinite(m.c) || !std::isfinite(m.d) || !std::isfinite(m.e) || !std::isfinite(m.f)) {
      return false;
    }
  }
  return true;
}

}  // namespace conformance
