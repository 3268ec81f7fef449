#ifndef VARNEL_STAMP_PAGE_GLYPH_METRICS_H_
#define VARNEL_STAMP_PAGE_GLYPH_METRICS_H_

#include "platform/cca_font.h"
#include "platform/cca_string.h"

namespace varnel {

// Where the straight page layouts measure their glyphs: glyph index of a
// UTF-16 unit (0 = none), advance and height in thousandths of the em.
class PageGlyphMetrics {
 public:
  virtual ~PageGlyphMetrics() = default;
  virtual unsigned int GlyphIndex(CA_WCHAR unit) = 0;
  virtual int Advance(unsigned int glyph) = 0;
  virtual int Height(unsigned int glyph) = 0;
};

// The context font engine on one face. Neither is owned.
class ContextGlyphMetrics : public PageGlyphMetrics {
 public:
  ContextGlyphMetrics(CCA_FontEngine* engine, CA_FontFace face) : engine_(engine), face_(face) {}
  unsigned int GlyphIndex(CA_WCHAR unit) override;
  int Advance(unsigned int glyph) override;
  int Height(unsigned int glyph) override;

 private:
  CCA_FontEngine* engine_;
  CA_FontFace face_;
};

}  // namespace varnel

#endif  // VARNEL_STAMP_PAGE_GLYPH_METRICS_H_
