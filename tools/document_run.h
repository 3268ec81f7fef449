#ifndef VARNEL_TOOLS_DOCUMENT_RUN_H_
#define VARNEL_TOOLS_DOCUMENT_RUN_H_

#include <memory>
#include <string>
#include <vector>

#include "cli_args.h"
#include "ofd_file.h"
#include "page_drawing.h"
#include "page_list.h"

namespace cli {

// The seal and limit options that convert and text share with page.
const OptionGroup& SealOptionGroup();
const OptionGroup& LimitOptionGroup();

// A document opened for drawing its listed pages one after another: the
// options read, the pages resolved, what loading left out reported.
struct DocumentRun {
  PageOptions options;
  OfdFile file;
  std::unique_ptr<COFD_Document> document;
  std::vector<int> numbers;
  CRF_ReferenceOESPlugin plugin;
  std::unique_ptr<varnel::Varnel> seals;

  // False with the exit code in `code` (its line written).
  bool Open(const char* name, const Args& args, int& code);
  // Draws one page on the target's device; its left-out lines printed.
  bool Draw(const char* name, int number, const DeviceForPage& target, std::string& error);
};

}  // namespace cli

#endif  // VARNEL_TOOLS_DOCUMENT_RUN_H_
