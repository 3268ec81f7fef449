/*
 * Draws seal text onto a page device, either as one rotated straight run or as one run per unit
 * placed round an ellipse. Inputs that cannot draw are refused before the font is opened, since
 * opening it is needed by both layouts. Each layout then builds a placement in page units, and a
 * shared helper joins it with the page matrix and hands it to the device.
 */
#include "stamp/stamp_on_page.h"

#include <cmath>

#include "platform/ica_device.h"
#include "stamp/page_ellipse.h"
#include "stamp/page_font.h"
#include "stamp/page_glyph_metrics.h"
#include "stamp/page_line.h"
#include "stamp/stamp_math.h"

namespace varnel {

namespace {

void DrawRun(ICA_Device* device, const CA_WCHAR* units, int count, CCA_Matrix placement,
             const CCA_Matrix& pageMatrix, CCA_Font* font, float size, unsigned int color) {
  // Tested after the join, so a value that is not finite in either matrix, or an overflow in their
  // product, stops the run before the device sees it.
  placement.Contact(pageMatrix);
  if (!placement.IsFinite()) return;
  device->DrawText(units, count, font, size, &placement, color);
}

}  // namespace

void AddStampOnPage(ICA_Device* device, CCA_GRect box, const CCA_Matrix& pageMatrix,
                    const RenderSealParam::TextParam& param) {
  if (!device || param.fontSize == 0) return;
  const float W = std::fabs(box.right - box.left);
  const float H = std::fabs(box.bottom - box.top);
  if (W == 0.0f || H == 0.0f) return;
  const CA_WCHAR* units = param.text.GetBuffer();
  const int n = param.text.GetLength();
  if (!units || n <= 0) return;

  // The factor is pi / 180. An angle of 90 gives c near 0 and s of 1, so the text direction (c, s)
  // points along +y, down the page.
  const double theta = static_cast<double>(param.angle) * 0.017453292519943295;
  const float c = static_cast<float>(std::cos(theta));
  const float s = static_cast<float>(std::sin(theta));

  PageFont page;
  if (!OpenPageFont(param, page)) return;
  const float size = PageFontSize(param.fontSize);

  // Heights are left out for two pairs: alignment 1 inside the box and alignment 0 outside it. The
  // switch below does not test outside, so this flag is how that setting affects the baseline.
  const bool measureHeights = param.outside == 0 ? param.verticalAlign != 1
                                                 : param.verticalAlign != 0;
  ContextGlyphMetrics metrics(page.engine, page.face);
  const PageLineMeasure line = MeasurePageLine(param.text, size, metrics, measureHeights, nullptr);

  if (param.layout == 0) {
    const float e = PageLineStart(box.left, W, line.total, param.horizontalAlign);
    float f;
    switch (param.verticalAlign) {
      case 0:
        f = box.top + line.maxH;
        break;
      case 2:
        // With top 10, H 40 and maxH 6 the baseline is 20 + 10 + 3 = 33, half a glyph height below
        // the middle at 30.
        f = (H * 0.5f + box.top) + line.maxH * 0.5f;
        break;
      default:
        f = box.bottom + line.maxH;
        break;
    }
    DrawRun(device, units, n, CCA_Matrix(c, s, -s, c, e, f), pageMatrix, page.font.get(), size,
            param.color);
    return;
  }

  const PageEllipse ellipse(box, param.offsetX, param.offsetY, param.horizontalAlign,
                            param.verticalAlign, size, n);
  if (!ellipse.IsUsable()) return;
  for (int i = 0; i < n; ++i) {
    const CA_WCHAR unit = units[i];
    const unsigned int glyph = page.font->GlyphIndexFromCharCode(unit);
    // Glyph 0 means the font has no glyph for the unit, so it counts as zero wide; a width of 500
    // at size 10 gives 5.
    const float w = glyph == 0 ? 0.0f : GlyphMetricAt(page.font->GetGlyphWidth(glyph), size);
    DrawRun(device, &unit, 1, ellipse.Place(i, w), pageMatrix, page.font.get(), size,
            param.color);
  }
}

}  // namespace varnel
