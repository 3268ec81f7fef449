#ifndef VARNEL_TESTS_PLATFORM_OFD_PAGE_DUMP_H_
#define VARNEL_TESTS_PLATFORM_OFD_PAGE_DUMP_H_

#include <memory>
#include <string>
#include <vector>

#include "ofd/ofd_graphicunit.h"
#include "platform/cofd_page.h"

namespace ofdtest {

// One line per parsed object, children indented by two spaces, e.g.
//   path [10 20 30 30] ctm=[1 0 0 1 0 0] fill=FF000000 stroke=FFFF0000 width=2 cap=0 join=1
//   rule=evenodd clip=[M 0 0 L 10 0 Z]        (all on one line)
//   text [..] ctm=[..] size=5 fill=FF808080 font=yes glyphs=5
//   image [..] ctm=[..] bitmap=2x2
//   block [..] ctm=[..]
// Floats print as the shortest text that reads back exactly; alpha, dashes and clips only when present.
std::vector<std::string> DumpUnits(const std::vector<std::unique_ptr<OFD_GraphicUnit>>& units,
                                   int depth = 0);

// The page's body, background and foreground blocks, each "body:" (...)
// followed by its units at depth 1. Empty for a page that is not parsed.
std::vector<std::string> DumpPage(COFD_Page* page);

}  // namespace ofdtest

#endif  // VARNEL_TESTS_PLATFORM_OFD_PAGE_DUMP_H_
