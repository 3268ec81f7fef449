/*
 * Gives the font tests the paths of their fixture files under the source tree and one common way
 * to load and measure a font.
 */
#include "test_fonts.h"

#include <sys/stat.h>

#include "support/fixtures.h"

namespace fonttest {

std::string Regular() { return testsupport::SourcePath("tests/fixtures/fonts/VarnelTest.ttf"); }
std::string Bold() { return testsupport::SourcePath("tests/fixtures/fonts/VarnelTest-Bold.ttf"); }
std::string Italic() {
  return testsupport::SourcePath("tests/fixtures/fonts/VarnelTest-Italic.ttf");
}
std::string Scaled() { return testsupport::SourcePath("tests/fixtures/fonts/VarnelScaled.ttf"); }

CCA_WString W(const char* utf8) { return CCA_WString::FromUTF8(utf8); }

int LoadAsLibrary(CCA_Font& font, const char* family, int weight, int italic) {
  const CCA_WString name = W(family);
  return font.LoadFont(name, name, CA_FONT_CHARSET_GB, weight, italic);
}

int AdvanceOf(CCA_Font& font, char16_t unit) {
  const unsigned int glyph = font.GlyphIndexFromCharCode(unit);
  // Glyph 0 means the font lacks the character; -1 keeps that apart from a real glyph whose
  // advance is 0.
  return glyph ? font.GetGlyphWidth(glyph) : -1;
}

bool Installed(const char* path) {
  struct stat info;
  // Tells that the path exists, not that a font can be loaded from it.
  return stat(path, &info) == 0;
}

}  // namespace fonttest
