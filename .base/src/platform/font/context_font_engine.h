#ifndef VARNEL_PLATFORM_FONT_CONTEXT_FONT_ENGINE_H_
#define VARNEL_PLATFORM_FONT_CONTEXT_FONT_ENGINE_H_

#include "platform/cca_font.h"

// The context's font engine. A face handle is a CCA_Font's face record, so
// the engine has no state and gives exactly the numbers CCA_Font gives.
class ContextFontEngine : public CCA_FontEngine {
 public:
  unsigned int GetGlyphIndex(CA_FontFace face, unsigned int code) override;
  int GetGlyphAdvance(CA_FontFace face, unsigned int glyph) override;
  int GetGlyphHeight(CA_FontFace face, unsigned int glyph) override;
};

#endif  // VARNEL_PLATFORM_FONT_CONTEXT_FONT_ENGINE_H_
