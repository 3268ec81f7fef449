#ifndef VARNEL_PLATFORM_CA_TEXTDEVICE_H_
#define VARNEL_PLATFORM_CA_TEXTDEVICE_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ca_export.h"
#include "cca_geometry.h"
#include "cca_matrix.h"
#include "cca_string.h"
#include "ica_device.h"

// One character of a drawn page, in page space (millimetres, y down).
struct CA_TextChar {
  // Its Unicode text (UTF-16): one unit mostly, more for a glyph that stands
  // for several characters; empty when nothing is known.
  CCA_WString text;
  // The glyph's em box: its advance along the baseline, from the font's
  // ascent above it to its descent below; axis-aligned around a turned one.
  CCA_GRect box;
  // Baseline origin and the baseline's direction (a unit vector).
  float x = 0;
  float y = 0;
  float dirX = 1;
  float dirY = 0;
  // Advance along the baseline and em size, in millimetres.
  float advance = 0;
  float size = 0;
  // The family of the face that draws it (UTF-8).
  CCA_String font;
  uint32_t color = 0xFF000000u;
  // The ID of the page object that draws it; 0 for text of no object (stamp
  // text).
  unsigned int objectId = 0;
  // False for a space, which draws nothing.
  bool drawn = true;
};

// A device that draws nothing and collects the characters of every text
// drawn on it, in drawing order, appending them to `*chars` (the caller's,
// which must outlive the device). `deviceToPage` maps the device's space to
// page space: the inverse of the page-to-device matrix the page is drawn
// with. Paths, pictures and clips succeed and are ignored, so any drawing
// runs on it unchanged. Null for a side that is not positive, a null
// `chars` or a matrix that is not finite.
CA_EXPORT ICA_Device* CA_CreateTextDevice(int width, int height, const CCA_Matrix& deviceToPage,
                                          std::vector<CA_TextChar>* chars);

// Drops the characters whose box lies wholly outside `area` (page space):
// text the page's edge hides, which PDF readers leave out too.
CA_EXPORT void CA_KeepTextWithin(std::vector<CA_TextChar>& chars, const CCA_GRect& area);

// Characters grouped as they read: words of a line, lines of a page.
struct CA_TextWord {
  std::size_t first = 0;  // index of its first character
  std::size_t count = 0;
  CCA_GRect box;
};
struct CA_TextLine {
  std::size_t first = 0;  // its characters, spaces included
  std::size_t count = 0;
  std::vector<CA_TextWord> words;
  CCA_GRect box;
};

// Groups `chars` into lines: characters on one baseline (within a third of
// their size, in one direction) that follow each other make a line, and
// lines of one baseline that do not overlap are joined; a gap wider than a
// third of the size, or a space, ends a word. Horizontal lines come top to
// bottom and, on one baseline, left to right; others in drawing order after
// them. `chars` is reordered to follow the lines.
CA_EXPORT std::vector<CA_TextLine> CA_GroupTextLines(std::vector<CA_TextChar>& chars);

// The text of grouped lines: words joined by one space, lines by "\n", the
// last one ended too. UTF-8.
CA_EXPORT CCA_String CA_TextOfLines(const std::vector<CA_TextChar>& chars,
                                    const std::vector<CA_TextLine>& lines);

#endif  // VARNEL_PLATFORM_CA_TEXTDEVICE_H_
