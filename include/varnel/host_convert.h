#ifndef VARNEL_HOST_CONVERT_H_
#define VARNEL_HOST_CONVERT_H_

// Documents out of pixels: pages drawn with their seals into a PDF or an SVG
// file (text as text with its Unicode, fonts embedded as subsets, pictures
// at their own resolution, each once), and the text of a page with the box
// of every character. Every front end converts through these calls.

#include <string>
#include <vector>

#include "host_draw.h"
#include "host_value.h"
#include "platform/ca_textdevice.h"

namespace varnel {
namespace host {

// A file made of drawn pages.
struct Conversion {
  std::vector<unsigned char> bytes;   // the whole file; empty on failure
  std::vector<std::string> warnings;  // what the pages drawn left out
  // Of the page that failed, when one did (the file is then not made).
  PageDrawing failed;
  bool ok() const { return failed.ok() && !bytes.empty(); }
};

// Pages `indices` (from 0, in that order; empty: every page) of `document`
// as one PDF: page sizes from the pages' boxes in millimetres, title,
// author, subject, keywords, creator and dates from the document's own
// information (nothing from the clock), bookmarks from its outline. Two runs
// give the same bytes. The size options of `options` are not used.
VARNEL_EXPORT Conversion ConvertToPdf(const Document& document, const std::vector<int>& indices,
                                      const DrawOptions& options);

// Page `index` as one SVG file (text as glyph outlines); sizes in
// millimetres.
VARNEL_EXPORT Conversion ConvertPageToSvg(const Document& document, int index,
                                          const DrawOptions& options);

// The text of one page as drawn with its seals (stamp text included), the
// characters the page's edge hides left out, in reading order. Boxes and
// points are in mm from the page's top-left corner, where its picture starts.
struct PageText {
  std::vector<CA_TextChar> chars;
  std::vector<CA_TextLine> lines;
  std::string text;  // UTF-8: words parted by a space, lines ended by "\n"
  float width = 0;   // the page, mm
  float height = 0;
  PageDrawing drawing;  // its warnings, and why it failed when it did
  bool ok() const { return drawing.ok(); }
};
VARNEL_EXPORT PageText ReadPageText(const Document& document, int index,
                                    const DrawOptions& options);

// {"page": N (from 1), "width", "height", "text", "lines": [{"box": [left,
// top, right, bottom], "words": [{"box", "text", "chars": [{"text", "box",
// "font", "size", "object"}]}]}]}: what `varnel text --json` prints per page.
VARNEL_EXPORT Value PageTextValue(const PageText& text, int index);

}  // namespace host
}  // namespace varnel

#endif  // VARNEL_HOST_CONVERT_H_
