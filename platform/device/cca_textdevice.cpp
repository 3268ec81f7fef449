/*
 * Records text as characters with a position, box, direction and size, and paints nothing.
 * DrawText and DrawTextRun check their arguments, decide how a run splits into characters, and
 * pass each one to Add. Add measures it with the font's widths, maps it through the run's matrix
 * and then to_page_, and appends it to the caller's list. The device holds only a pointer to that
 * list, so the list must outlive it.
 */
#include "device/cca_textdevice.h"

#include <cmath>
#include <new>

#include "font/ca_font_internal.h"
#include "platform/cca_font.h"

namespace {

// Em box of faces that give no ascent and descent.
constexpr int kDefaultAscent = 880;
// Both values are thousandths of the em, positive away from the baseline, and together make one
// full em.
constexpr int kDefaultDescent = 120;

}  // namespace

double CCA_TextDevice::Add(const CA_WCHAR* codes, int count, const CA_WCHAR* text, int textCount,
                           CCA_Font* font, float size, const CCA_Matrix& toDevice, uint32_t color,
                           unsigned int objectId) {
  int advance = 0;
  for (int i = 0; i < count; ++i) advance += font->GetGlyphWidth(font->GlyphIndexFromCharCode(codes[i]));
  if (count == 0 && textCount > 0) {
    // A space: its own advance in the font, or a quarter of the em.
    advance = font->GetGlyphWidth(font->GlyphIndexFromCharCode(text[0]));
    // At size 12 this fallback gives a space 3 units wide.
    if (advance == 0) advance = 250;
  }
  int ascent = kDefaultAscent;
  int descent = kDefaultDescent;
  CA_GetFontAscentDescent(font, &ascent, &descent);
  const double em = double(size) / 1000.0;
  const double width = advance * em;

  CCA_Matrix toPage = toDevice;
  toPage.Contact(to_page_);
  CA_TextChar ch;
  ch.text = CCA_WString(text, textCount);
  // Text space has y growing downwards, so the ascent is negative: the default box at size 12 runs
  // from -10.56 to 1.44.
  ch.box = CCA_GRect(0, float(-ascent * em), float(width), float(descent * em));
  toPage.TransformRect(ch.box);
  ch.x = 0;
  ch.y = 0;
  toPage.TransformPoint(ch.x, ch.y);
  // The baseline's direction and the em's length, from the text's x axis.
  const double axisX = toPage.a;
  const double axisY = toPage.b;
  const double scale = std::hypot(axisX, axisY);
  if (scale > 0) {
    ch.dirX = float(axisX / scale);
    ch.dirY = float(axisY / scale);
  }
  // The size along the glyph's up direction, so a narrowed run keeps it.
  ch.size = float(size * std::hypot(double(toPage.c), double(toPage.d)));
  // Unlike the size, the advance follows the x axis: under a matrix that halves x only, a width of
  // 6 becomes 3 while size 12 stays 12.
  ch.advance = float(width * scale);
  ch.font = font->GetLoadedFamily();
  ch.color = color;
  ch.objectId = objectId;
  ch.drawn = count > 0;
  chars_->push_back(ch);
  return width;
}

int CCA_TextDevice::DrawText(const CA_WCHAR* text, int count, CCA_Font* font, float size,
                             const CCA_Matrix* matrix, uint32_t color) {
  if (!matrix || !matrix->IsFinite() || !std::isfinite(size)) return 0;
  if (!font || count < 0 || (count > 0 && !text) || !font->GetFontFace()) return 0;
  double pen = 0;
  for (int i = 0; i < count; ++i) {
    // The pen moves in text space, before the matrix, so rotation and scaling apply to the
    // advances too.
    CCA_Matrix at(1, 0, 0, 1, float(pen), 0);
    at.Contact(*matrix);
    // Stamp text draws spaces as glyphs too: they are spaces all the same.
    const bool blank = text[i] == u' ' || text[i] == 0x3000;
    pen += Add(&text[i], 1, &text[i], 1, font, size, at, color, 0);
    if (blank) chars_->back().drawn = false;
  }
  return 1;
}

int CCA_TextDevice::DrawTextRun(const CA_TextRun& run) {
  if (!run.matrix || !run.matrix->IsFinite() || !std::isfinite(run.size)) return 0;
  if (!run.font || run.count < 0 || (run.count > 0 && !run.codes) || run.textCount < 0 ||
      (run.textCount > 0 && !run.text) || !run.font->GetFontFace()) {
    return 0;
  }
  // Two glyphs with two text units become two characters; one glyph standing for "fi" falls
  // through and becomes a single character with both letters.
  if (run.count > 1 && run.textCount == run.count) {
    double pen = 0;
    for (int i = 0; i < run.count; ++i) {
      CCA_Matrix at(1, 0, 0, 1, float(pen), 0);
      at.Contact(*run.matrix);
      pen += Add(&run.codes[i], 1, &run.text[i], 1, run.font, run.size, at, run.color,
                 run.objectId);
    }
    return 1;
  }
  // A run with text but no glyphs goes on to Add, which records it as not drawn; only a wholly
  // empty run leaves no entry.
  if (run.count == 0 && run.textCount == 0) return 1;
  Add(run.codes, run.count, run.text, run.textCount, run.font, run.size, *run.matrix, run.color,
      run.objectId);
  return 1;
}

ICA_Device* CA_CreateTextDevice(int width, int height, const CCA_Matrix& deviceToPage,
                                std::vector<CA_TextChar>* chars) {
  // Null comes back for unusable arguments and also when the allocation fails, so callers must
  // check for it.
  if (width <= 0 || height <= 0 || !chars || !deviceToPage.IsFinite()) return nullptr;
  return new (std::nothrow) CCA_TextDevice(static_cast<unsigned int>(width),
                                           static_cast<unsigned int>(height), deviceToPage,
                                           chars);
}
