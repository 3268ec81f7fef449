// Raw bytes as an embedded font: metrics of a few units, two of them drawn,
// plainly, with synthesised bold and slant, and by glyph index.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "font/ca_font_cache.h"
#include "font/ca_font_internal.h"
#include "platform/ica_device.h"

// Fontconfig leaks a few hundred bytes once while reading its configuration.
extern "C" __attribute__((used, visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::unique_ptr<CCA_Font> font(CA_CreateFontFromMemory(data, size));
  if (!font) return 0;
  // Latin, CJK, a space (no outline), a lone surrogate, beyond the cmap.
  const CA_WCHAR units[] = {u'A', u'\u4e2d', u' ', 0xD840, 0xFFFF};
  for (CA_WCHAR unit : units) {
    unsigned int glyph = font->GlyphIndexFromCharCode(unit);
    font->GetGlyphWidth(glyph);
    font->GetGlyphHeight(glyph);
  }
  // A glyph number past any face's count.
  font->GetGlyphWidth(0xFFFFFFFFu);
  font->GetGlyphHeight(0xFFFFFFFFu);
  std::unique_ptr<ICA_Device> device(
      CA_CreateRasterDevice(32, 32, CA_DIB_ARGB32, 0xFFFFFF, nullptr));
  // Rotated and skewed, so that outlines go through the whole transform.
  const CCA_Matrix matrix(0.9f, 0.3f, -0.2f, 1.1f, 4, 26);
  if (device) device->DrawText(units, 2, font.get(), 20, &matrix, 0xFFCC0000u);

  // The same bytes as a document's embedded font asked for bold italic
  // (synthesised outlines) and drawn by glyph index, low, high and past
  // the face.
  CA_FontCache cache;
  CA_FontRequest request;
  request.embeddedKey = "fuzz";
  request.readEmbedded = [data, size](std::vector<unsigned char>& bytes) {
    bytes.assign(data, data + size);
    return true;
  };
  request.weight = 900;
  request.italic = true;
  CCA_Font* styled = cache.TextFont(request);
  CCA_Font* glyphs = cache.GlyphFont(request);
  const CA_WCHAR indices[] = {1, 2, 3, 0x1900, 0xFFFF};
  if (device && styled) device->DrawText(units, 2, styled, 20, &matrix, 0xFFCC0000u);
  if (device && glyphs) device->DrawText(indices, 5, glyphs, 20, &matrix, 0xFFCC0000u);
  return 0;
}
