#ifndef VARNEL_STAMP_PAGE_LINE_H_
#define VARNEL_STAMP_PAGE_LINE_H_

#include <vector>

#include "platform/cca_string.h"
#include "stamp/page_glyph_metrics.h"
#include "varnel/varnel.h"

namespace varnel {

// A straight stamp line measured in page millimetres.
struct PageLineMeasure {
  float total = 0.0f;  // sum of the advances
  float maxH = 0.0f;   // tallest glyph, by steps of more than 0.1 mm
};

// Measures `text` at em size `size` (mm). Units without a glyph add nothing.
// Heights only count when `measureHeights`; a glyph replaces the maximum only
// when it is more than 0.1 mm taller. With `chars`, every unit (glyph or
// not) is appended as (unit, its advance, 0).
PageLineMeasure MeasurePageLine(const CCA_WString& text, float size, PageGlyphMetrics& metrics,
                                bool measureHeights, std::vector<TextChar>* chars);

// Where the line starts: `left` for alignment 0, the end at left + W for 1,
// the measured width centred on the box for any other code.
float PageLineStart(float left, float W, float total, int horizontalAlign);

}  // namespace varnel

#endif  // VARNEL_STAMP_PAGE_LINE_H_
