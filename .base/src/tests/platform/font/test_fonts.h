#ifndef VARNEL_TESTS_PLATFORM_FONT_TEST_FONTS_H_
#define VARNEL_TESTS_PLATFORM_FONT_TEST_FONTS_H_

#include <string>

#include "platform/cca_font.h"
#include "platform/cca_string.h"

namespace fonttest {

// The fixture fonts of tests/fixtures/fonts (see its README for the metrics).
std::string Regular();
std::string Bold();
std::string Italic();
std::string Scaled();

CCA_WString W(const char* utf8);

// LoadFont as the library calls it: the family twice, charset 3.
int LoadAsLibrary(CCA_Font& font, const char* family, int weight = 400, int italic = 0);

// Advance of a code unit's glyph, -1 when the unit has none.
int AdvanceOf(CCA_Font& font, char16_t unit);

// True when the installed font file exists, for tests that need it.
bool Installed(const char* path);

constexpr const char kDejaVuSans[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Makes sure no context is left over; restores none afterwards either.
class NoContext {
 public:
  NoContext() { CCA_Context::Destroy(); }
  ~NoContext() { CCA_Context::Destroy(); }
};

}  // namespace fonttest

#endif  // VARNEL_TESTS_PLATFORM_FONT_TEST_FONTS_H_
