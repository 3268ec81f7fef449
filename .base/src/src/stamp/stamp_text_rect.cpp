/*
 * Computes where seal text lies on a page without drawing it. The public entry checks the input,
 * opens the font and picks a layout: straight text becomes one object with a band and a start
 * position per unit, round text one object with a matrix per unit. Results are appended to the
 * caller's list only once they are complete, so a refused layout leaves the list as it was.
 */
#include "stamp/stamp_text_rect.h"

#include <cmath>
#include <memory>
#include <stdexcept>

#include "stamp/page_ellipse.h"
#include "stamp/page_font.h"
#include "stamp/page_line.h"
#include "stamp/stamp_math.h"

namespace varnel {

namespace {

// The host's vector: earlier objects stay when growing it fails.
void Append(std::vector<TextObject>& objects, const TextObject& object) {
  if (objects.size() >= objects.max_size()) throw std::length_error("vector too long");
  objects.push_back(object);
}

bool LayoutRound(const CCA_GRect& boundary, const RenderSealParam::TextParam& param, float size,
                 CCA_Font* font, std::vector<TextObject>& objects) {
  const CA_WCHAR* units = param.text.GetBuffer();
  const int n = param.text.GetLength();
  const PageEllipse ellipse(boundary, param.offsetX, param.offsetY, param.horizontalAlign,
                            param.verticalAlign, size, n);
  if (!ellipse.IsUsable()) return false;
  // Placed in full first, so that a placement that is not finite appends
  // nothing. A plain array: a std::vector of the exported matrix type would
  // export its growth code from the library.
  std::unique_ptr<CCA_Matrix[]> placements(new CCA_Matrix[static_cast<size_t>(n)]);
  for (int i = 0; i < n; ++i) {
    const unsigned int glyph = font->GlyphIndexFromCharCode(units[i]);
    // A unit without a glyph is given zero width but still keeps its index i, so it still yields
    // an object.
    const float w = glyph == 0 ? 0.0f : GlyphMetricAt(font->GetGlyphWidth(glyph), size);
    placements[static_cast<size_t>(i)] = ellipse.Place(i, w);
    if (!placements[static_cast<size_t>(i)].IsFinite()) return false;
  }
  // One object serves every turn: only its matrix and its single code change, and push_back stores
  // a copy.
  TextObject object;
  object.chars.resize(1);
  for (int i = 0; i < n; ++i) {
    object.matrix = placements[static_cast<size_t>(i)];
    object.chars[0].code = units[i];
    Append(objects, object);
  }
  return true;
}

}  // namespace

// The measuring call fills line.chars with each glyph's advance in x, and the last loop replaces
// those advances with start positions. The band must be set in between, because that loop reads
// its left and top.
TextObject LayoutStraightTextRect(const CCA_GRect& boundary,
                                  const RenderSealParam::TextParam& param, float size,
                                  PageGlyphMetrics& metrics) {
  const float left = boundary.left;
  const float top = boundary.top;
  const float bottom = boundary.bottom;
  const float W = std::fabs(boundary.right - boundary.left);
  const float H = std::fabs(boundary.bottom - boundary.top);

  TextObject line;
  const PageLineMeasure measure = MeasurePageLine(param.text, size, metrics, true, &line.chars);
  const float maxH = measure.maxH;

  line.rect.left = PageLineStart(left, W, measure.total, param.horizontalAlign);
  line.rect.right = line.rect.left + measure.total;

  const bool outside = param.outside != 0;
  // With top 10, bottom 50 and maxH 6, alignment 0 gives 10 to 17 inside and 3 to 10 outside, and
  // alignment 1 gives 43 to 50 inside and 50 to 57 outside.
  switch (param.verticalAlign) {
    case 0:
      line.rect.top = outside ? (top - maxH) - 1.0f : top;
      line.rect.bottom = outside ? top : (top + maxH) + 1.0f;
      break;
    case 1:
      line.rect.top = outside ? bottom : (bottom - maxH) - 1.0f;
      line.rect.bottom = outside ? (bottom + maxH) + 1.0f : bottom;
      break;
    case 2: {
      // For the same box c is 20 + 10 + 3 = 33, so top is 33 and bottom 26. Here top is the larger
      // value, and outside has no effect.
      const float c = (H * 0.5f + top) + maxH * 0.5f;
      line.rect.top = c;
      line.rect.bottom = (c - maxH) - 1.0f;
      break;
    }
    default:
      break;
  }

  float x = line.rect.left;
  for (TextChar& entry : line.chars) {
    // Saved before entry.x is overwritten. Advances 4, 3 and 5 from a left edge of 10 become
    // starts 10, 14 and 17.
    const float advance = entry.x;
    entry.x = x;
    entry.y = line.rect.top;
    x = x + advance;
  }
  return line;
}

bool LayoutSealTextRects(const CCA_GRect& boundary, const RenderSealParam::TextParam& param,
                         std::vector<TextObject>& objects) {
  if (param.fontSize == 0) return false;
  if (!param.text.GetBuffer() || param.text.GetLength() <= 0) return false;
  const float W = std::fabs(boundary.right - boundary.left);
  const float H = std::fabs(boundary.bottom - boundary.top);
  // A NaN extent is not equal to zero and passes; round text then fails its finite checks, while a
  // straight line carries the NaN into its result.
  if (W == 0.0f || H == 0.0f) return false;

  PageFont page;
  if (!OpenPageFont(param, page)) return false;
  const float size = PageFontSize(param.fontSize);

  // The font is only lent: page owns it and stays alive until the layout has returned.
  if (param.layout != 0) return LayoutRound(boundary, param, size, page.font.get(), objects);

  ContextGlyphMetrics metrics(page.engine, page.face);
  Append(objects, LayoutStraightTextRect(boundary, param, size, metrics));
  return true;
}

}  // namespace varnel
