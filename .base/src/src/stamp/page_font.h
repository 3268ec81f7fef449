#ifndef VARNEL_STAMP_PAGE_FONT_H_
#define VARNEL_STAMP_PAGE_FONT_H_

#include "platform/cca_font.h"
#include "stamp/stamp_font.h"
#include "varnel/varnel.h"

namespace varnel {

// The font of one page-space stamp call, with the context font engine that
// measures its face. Lives for the call only.
struct PageFont {
  CCA_FontEngine* engine = nullptr;  // the platform context's
  StampFontPtr font;
  CA_FontFace face = nullptr;  // the font's, valid while it lives
};

// em size in millimetres of a size in points, formed in double precision.
float PageFontSize(unsigned int points);

// Takes the context font engine, then creates and loads the font of `param`
// as every stamp drawing loads it. False, with `out` unchanged, without a
// platform context (or its font engine), when the font object cannot be
// created, or when the family cannot be loaded; the font is released then.
bool OpenPageFont(const RenderSealParam::TextParam& param, PageFont& out);

}  // namespace varnel

#endif  // VARNEL_STAMP_PAGE_FONT_H_
