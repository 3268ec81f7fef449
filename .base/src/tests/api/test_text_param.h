#ifndef VARNEL_TESTS_API_TEST_TEXT_PARAM_H_
#define VARNEL_TESTS_API_TEST_TEXT_PARAM_H_

#include <string>

#include "platform/cca_font.h"
#include "support/fixtures.h"
#include "varnel/varnel.h"

namespace testsupport {

// Makes the "Varnel Test" family loadable; needs the platform context.
inline bool RegisterVarnelTestFont() {
  return CCA_Context::Get()->RegisterFontFile(
      CCA_WString::FromUTF8("Varnel Test"),
      SourcePath("tests/fixtures/fonts/VarnelTest.ttf").c_str());
}

// Stamp text in the "Varnel Test" family, centred, opaque `color`.
inline varnel::RenderSealParam::TextParam StampText(const char* utf8, int layout,
                                                    unsigned int fontSize, unsigned int color) {
  varnel::RenderSealParam::TextParam text;
  text.widthPercent = 80;
  text.fontSize = fontSize;
  text.outside = 0;
  text.italic = 0;
  text.bold = 0;
  text.layout = layout;
  text.verticalAlign = 2;
  text.horizontalAlign = 2;
  text.color = color;
  text.angle = 0;
  text.text = CCA_WString::FromUTF8(utf8);
  text.fontName = CCA_WString::FromUTF8("Varnel Test");
  text.offsetX = 0;
  text.offsetY = 0;
  return text;
}

}  // namespace testsupport

#endif  // VARNEL_TESTS_API_TEST_TEXT_PARAM_H_
