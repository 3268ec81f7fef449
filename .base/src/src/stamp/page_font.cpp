/*
 * Prepares the font for page-space stamp text. The result is filled only after the last step that
 * can fail, so a failed call leaves it untouched.
 */
#include "stamp/page_font.h"

#include <utility>

namespace varnel {

float PageFontSize(unsigned int points) {
  // 72 points make 25.4 mm.
  return static_cast<float>(static_cast<double>(points) * 25.4 / 72.0);
}

bool OpenPageFont(const RenderSealParam::TextParam& param, PageFont& out) {
  CCA_Context* context = CCA_Context::Get();
  if (!context || !context->fontEngine) return false;
  StampFontPtr font = CreateStampFont();
  if (!font) return false;
  if (!LoadStampFont(font.get(), param.fontName, param.bold, param.italic)) return false;
  out.engine = context->fontEngine;
  // Read before the move below, which leaves `font` null.
  out.face = font->GetFontFace();
  out.font = std::move(font);
  return true;
}

}  // namespace varnel
