/*
 * Turns the delta text of a TextCode into numbers and walks a pen over its units, placing one
 * glyph for each. OFD_ParseDeltas appends to a list that the layout reads by unit index, and the
 * simpler layout overload only wraps its callback and hands over to the other. The pen starts at
 * the caller's x and y and is written back at the end, so successive calls continue one run of
 * text.
 */
#include "ofd/ofd_textcode.h"

#include <cmath>

#include "ofd/ofd_numbers.h"

bool OFD_ParseDeltas(const char* text, std::vector<float>& deltas, std::size_t maxCount) {
  if (!text) return true;
  const char* p = text;
  for (;;) {
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n' || *p == ',') ++p;
    // A full list ends the parse as a success, so malformed text after the last delta kept is not
    // reported.
    if (!*p || deltas.size() >= maxCount) return true;
    if (*p == 'g' || *p == 'G') {
      ++p;
      float count = 0;
      float value = 0;
      if (!OFD_NextFloat(p, count) || !OFD_NextFloat(p, value)) return false;
      // Written as a negation so that NaN fails along with negative counts.
      if (!(count >= 0)) return false;
      double wanted = std::floor(static_cast<double>(count));
      std::size_t room = maxCount > deltas.size() ? maxCount - deltas.size() : 0;
      // Compared as doubles first, because casting a double beyond the range of size_t is
      // undefined. With maxCount 5 and two deltas held, "g 4000000000 1" adds three.
      std::size_t n = wanted > static_cast<double>(room) ? room : static_cast<std::size_t>(wanted);
      deltas.insert(deltas.end(), n, value);
      continue;
    }
    float value = 0;
    if (!OFD_NextFloat(p, value)) return false;
    if (deltas.size() < maxCount) deltas.push_back(value);
  }
}

void OFD_LayoutTextCode(const CCA_WString& text, const std::vector<float>& deltaX,
                        const std::vector<float>& deltaY,
                        const std::function<float(CA_WCHAR)>& advance, float& x, float& y,
                        std::vector<OFD_Glyph>& glyphs, float dirX, float dirY) {
  std::function<float(std::size_t, CA_WCHAR)> byCode;
  // An empty callback must stay empty: a wrapper around it would pass the null test in the other
  // overload and then throw when called.
  if (advance) byCode = [&advance](std::size_t, CA_WCHAR code) { return advance(code); };
  OFD_LayoutTextCode(text, deltaX, deltaY, byCode, x, y, glyphs, dirX, dirY);
}

void OFD_LayoutTextCode(const CCA_WString& text, const std::vector<float>& deltaX,
                        const std::vector<float>& deltaY,
                        const std::function<float(std::size_t, CA_WCHAR)>& advance, float& x,
                        float& y, std::vector<OFD_Glyph>& glyphs, float dirX, float dirY) {
  float penX = x;
  float penY = y;
  int count = text.GetLength();
  // Deltas along one axis only (vertical labels give DeltaY alone): the
  // other axis has no offset at all rather than the font's advance.
  const float stepX = deltaX.empty() && !deltaY.empty() ? 0.f : dirX;
  const float stepY = deltaY.empty() && !deltaX.empty() ? 0.f : dirY;
  if (count > 0) glyphs.reserve(glyphs.size() + std::size_t(count));
  for (int i = 0; i < count; ++i) {
    OFD_Glyph glyph;
    glyph.code = text.GetAt(i);
    glyph.x = penX;
    glyph.y = penY;
    glyphs.push_back(glyph);
    std::size_t index = static_cast<std::size_t>(i);
    // The font is asked only when an axis that moves has run out of deltas. With deltaX {5}, no
    // deltaY, direction (1, 0) and an advance of 10, three units from x 0 land at 0, 5 and 15, and
    // x comes back as 25.
    bool needAdvance =
        (index >= deltaX.size() && stepX != 0) || (index >= deltaY.size() && stepY != 0);
    float step = needAdvance && advance ? advance(index, glyph.code) : 0.f;
    penX += index < deltaX.size() ? deltaX[index] : step * stepX;
    penY += index < deltaY.size() ? deltaY[index] : step * stepY;
  }
  x = penX;
  y = penY;
}
