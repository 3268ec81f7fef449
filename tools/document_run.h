#ifndef VARNEL_TOOLS_DOCUMENT_RUN_H_
#define VARNEL_TOOLS_DOCUMENT_RUN_H_

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cli_args.h"
#include "page_list.h"
#include "varnel/host.h"

namespace cli {

// The seal and limit options that convert and text share with page.
const OptionGroup& SealOptionGroup();
const OptionGroup& LimitOptionGroup();

// A document opened for drawing its listed pages one after another: the
// options read, the pages resolved, what loading left out reported.
struct DocumentRun {
  varnel::host::DrawOptions options;
  std::string timeoutText;  // as given
  std::shared_ptr<varnel::host::Document> document;
  std::vector<int> numbers;
  std::set<std::string> untrusted;  // what --verify crosses out for trust

  // False with the exit code in `code` (its line written).
  bool Open(const char* name, const Args& args, int& code);
  // Draws one page on the device `target` makes; its left-out lines printed.
  bool Draw(const char* name, int number, const varnel::host::DeviceForPage& target,
            std::string& error);
};

// The error line of a page that was not drawn, with the option that made it
// fail where one did.
std::string DrawError(const varnel::host::PageDrawing& drawing, const std::string& timeoutText);

}  // namespace cli

#endif  // VARNEL_TOOLS_DOCUMENT_RUN_H_
