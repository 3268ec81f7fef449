/*
 * Measures a straight line in one pass over its units, then finds where it starts from the total
 * that pass produced.
 */
#include "stamp/page_line.h"

#include "stamp/stamp_math.h"

namespace varnel {

PageLineMeasure MeasurePageLine(const CCA_WString& text, float size, PageGlyphMetrics& metrics,
                                bool measureHeights, std::vector<TextChar>* chars) {
  PageLineMeasure line;
  const CA_WCHAR* units = text.GetBuffer();
  const int n = units ? text.GetLength() : 0;
  for (int i = 0; i < n; ++i) {
    const CA_WCHAR unit = units[i];
    const unsigned int glyph = metrics.GlyphIndex(unit);
    float advance = 0.0f;
    if (glyph != 0) {
      advance = GlyphMetricAt(metrics.Advance(glyph), size);
      line.total = line.total + advance;
      if (measureHeights) {
        const float h = GlyphMetricAt(metrics.Height(glyph), size);
        // The comparison is with the height held so far: after 3.00, a height of 3.08 is ignored
        // and 3.16 replaces it.
        if (static_cast<double>(h - line.maxH) > 0.1) line.maxH = h;
      }
    }
    if (chars) {
      TextChar entry;
      entry.code = unit;
      entry.x = advance;
      chars->push_back(entry);
    }
  }
  return line;
}

float PageLineStart(float left, float W, float total, int horizontalAlign) {
  float k = 0.5f;
  if (horizontalAlign == 0) k = 0.0f;
  if (horizontalAlign == 1) k = 1.0f;
  // Negative when the text is narrower than the box, which moves the start right: left 10, W 50
  // and total 30, centred, give dx = -10 and a start at 20.
  const float dx = (total - W) * k;
  return left - dx;
}

}  // namespace varnel
