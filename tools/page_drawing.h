#ifndef VARNEL_TOOLS_PAGE_DRAWING_H_
#define VARNEL_TOOLS_PAGE_DRAWING_H_

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/cca_dib.h"
#include "platform/cca_matrix.h"
#include "platform/cofd_document.h"
#include "platform/cofd_page.h"
#include "platform/crf_referenceoesplugin.h"
#include "platform/ica_device.h"
#include "varnel/varnel.h"

namespace cli {

// The page's side in pixels at `dpi`, or 0 when that is no sensible size.
int PixelsAt(float millimetres, int dpi);

// What every page of one run is drawn with.
struct PageOptions {
  int dpi = 96;
  bool strict = false;
  float timeout = 0;             // seconds per page; 0: none
  std::string timeoutText;       // as given
  bool seals = true;
  bool crossOut = false;
  int colorMode = 0;
  const varnel::RenderSealParam::TextParam* text = nullptr;  // null: no stamp text
  std::set<std::string> notValid;                            // --verify
};

// One page drawn: its picture, or the error that stopped it; what was left
// out either way.
struct DrawnPage {
  std::unique_ptr<CCA_Dib> picture;
  std::vector<std::string> leftOut;
  std::string error;
  bool drawn = false;  // the whole drawing ran (for a caller's device)
};

// Makes the device a loaded page is drawn on, with the page-to-device
// matrix; the device stays the caller's. Null, with `error` set, to fail.
using DeviceForPage = std::function<ICA_Device*(COFD_Page& page, CCA_Matrix& matrix,
                                                std::string& error)>;

// Loads page `number` of the shared document and draws its contents and its
// seals through the shared `seals`, onto a new raster picture or, with a
// `target`, onto its device; safe on several threads at once.
DrawnPage DrawPageWith(const PageOptions& options, COFD_Document& document,
                       varnel::Varnel& seals, CRF_ReferenceOESPlugin& plugin, int number,
                       const DeviceForPage& target);

}  // namespace cli

#endif  // VARNEL_TOOLS_PAGE_DRAWING_H_
