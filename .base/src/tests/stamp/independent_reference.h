#ifndef VARNEL_TESTS_STAMP_INDEPENDENT_REFERENCE_H_
#define VARNEL_TESTS_STAMP_INDEPENDENT_REFERENCE_H_

// A second, separately written statement of the stamp layouts, step by step
// in the same precision, kept plain so that it reads against the rules and
// not against the library. The conformance test compares the library with it
// bit for bit.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/cca_geometry.h"
#include "platform/cca_matrix.h"
#include "varnel/varnel.h"

namespace conformance {

using TextParam = varnel::RenderSealParam::TextParam;

// Where glyph metrics come from (thousandths of the em; glyph 0 = none).
struct Metrics {
  std::function<unsigned int(CA_WCHAR)> index;
  std::function<int(unsigned int)> advance;
  std::function<int(unsigned int)> height;
};

// One text drawing call as the device should receive it.
struct TextRun {
  std::u16string units;
  int count = 0;
  float size = 0;
  CCA_Matrix matrix;
  uint32_t color = 0;
};

// The engines' alignment strings for an integer code.
std::string HorizontalName(int code);
std::string VerticalName(int code);

// Straight line on a W x H device (the engine's font gives the metrics).
// Empty for an empty text (nothing drawn).
std::vector<TextRun> LineOnDevice(const TextParam& param, unsigned int width, unsigned int height,
                              const Metrics& font);

// Round text on a W x H device.
std::vector<TextRun> RoundOnDevice(const TextParam& param, unsigned int width, unsigned int height,
                               const Metrics& font);

// Stamp text on the page: `engine` is the context font engine on the loaded
// face (measuring), `font` the loaded CCA_Font (round advances). Empty when
// nothing is drawn for the reasons that do not need a font (null device
// aside): font size 0, zero-width or zero-height box, empty text.
std::vector<TextRun> OnPage(const CCA_GRect& box, const CCA_Matrix& pageMatrix, const TextParam& param,
                        const Metrics& engine, const Metrics& font);

// The text rectangles of a boundary; false (nothing appended) in the same
// cases as OnPage draws nothing.
bool TextRects(const CCA_GRect& boundary, const TextParam& param, const Metrics& engine,
               const Metrics& font, std::vector<varnel::TextObject>& objects);

// True when every value of every run is finite.
bool AllFinite(const std::vector<TextRun>& runs);

}  // namespace conformance

#endif  // VARNEL_TESTS_STAMP_INDEPENDENT_REFERENCE_H_
