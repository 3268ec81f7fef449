#ifndef VARNEL_STAMP_STAMP_TEXT_RECT_H_
#define VARNEL_STAMP_STAMP_TEXT_RECT_H_

#include <vector>

#include "platform/cca_geometry.h"
#include "stamp/page_glyph_metrics.h"
#include "varnel/varnel.h"

namespace varnel {

// The straight line over `boundary` as AddStampOnPage draws it, at em size
// `size` (mm), unrotated: the band it occupies and where each unit's glyph
// starts. Heights always count. The band is 1 mm deeper than the tallest
// glyph, on the side that the table of alignment and `outside` gives; a
// vertical alignment other than 0, 1 and 2 sets no band (top, bottom and
// every y stay 0).
TextObject LayoutStraightTextRect(const CCA_GRect& boundary,
                                  const RenderSealParam::TextParam& param, float size,
                                  PageGlyphMetrics& metrics);

// GetSealImageTextRect on a boundary rectangle: appends one object for a
// straight line (layout 0) or one per unit for round text (any other
// layout). False, with `objects` unchanged, for a font size of 0, an empty
// text, a boundary of zero width or height, no platform context (or no
// context font engine), a font that cannot be created or loaded, and for
// round text whose placement would not be finite (a semi-axis of zero, a
// boundary that is not finite). A straight line over a boundary that is not a
// number still lays out, and carries those values.
bool LayoutSealTextRects(const CCA_GRect& boundary, const RenderSealParam::TextParam& param,
                         std::vector<TextObject>& objects);

}  // namespace varnel

#endif  // VARNEL_STAMP_STAMP_TEXT_RECT_H_
