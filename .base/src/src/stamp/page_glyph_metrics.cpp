/*
 * Passes each measurement to the font engine for the face given at construction; both must stay
 * valid while this object is in use.
 */
#include "stamp/page_glyph_metrics.h"

namespace varnel {

unsigned int ContextGlyphMetrics::GlyphIndex(CA_WCHAR unit) {
  return engine_->GetGlyphIndex(face_, unit);
}

int ContextGlyphMetrics::Advance(unsigned int glyph) {
  return engine_->GetGlyphAdvance(face_, glyph);
}

int ContextGlyphMetrics::Height(unsigned int glyph) {
  return engine_->GetGlyphHeight(face_, glyph);
}

}  // namespace varnel
