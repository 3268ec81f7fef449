#ifndef VARNEL_FUZZ_FUZZ_CONTEXT_H_
#define VARNEL_FUZZ_FUZZ_CONTEXT_H_

// The process context of the package targets, made once, as a host keeps
// it. Without it every run asks fontconfig afresh for each family its text
// names; with the test font registered under the families the seeds name,
// faces open from memory instead of from installed files, so that a run's
// time goes to the package and not to font set-up, and runs do not depend
// on the fonts installed.

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/cca_font.h"
#include "platform/cca_string.h"

inline void FuzzContextOnce() {
  static const bool ready = [] {
    CCA_Context* context = CCA_Context::Create();
    std::ifstream in(VARNEL_FONT_DIR "/VarnelTest.ttf", std::ios::binary);
    const std::vector<unsigned char> font((std::istreambuf_iterator<char>(in)), {});
    if (!font.empty()) {
      for (const char* family : {"Varnel Test", "宋体", "SimSun", "Times New Roman",
                                 "WenQuanYi Zen Hei", "DejaVu Sans", "DejaVu Serif"}) {
        context->RegisterFontMemory(CCA_WString::FromUTF8(family), font.data(), font.size());
      }
    }
    return true;
  }();
  (void)ready;
}

#endif  // VARNEL_FUZZ_FUZZ_CONTEXT_H_
