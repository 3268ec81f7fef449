#ifndef VARNEL_TOOLS_PAGE_OUTPUT_H_
#define VARNEL_TOOLS_PAGE_OUTPUT_H_

#include <string>

namespace cli {

// Where the pages of a `page --pages` run go: page-N.png in a folder, or a
// file name in which %d (or %0Nd, N from 1 to 9: zero-padded to N digits)
// stands for the page number.
class PageOutput {
 public:
  // Checks `-o OUT` and makes nothing: false with `error` set when OUT is
  // neither such a pattern nor a folder, or a folder to be. A PNG name
  // without %d is taken for a slip, not for a folder to make.
  bool Parse(const std::string& out, std::string& error);
  // Makes the folder and those above it that are missing, once the run is
  // sure to write into it, so that a refused run leaves nothing behind.
  bool Prepare(std::string& error) const;
  std::string PathOf(int number) const;

 private:
  std::string out_;
  bool pattern_ = false;
  std::size_t mark_ = 0;    // where the pattern's % is
  std::size_t length_ = 0;  // of "%d" or "%0Nd"
  int width_ = 0;           // digits the number is padded to
};

}  // namespace cli

#endif  // VARNEL_TOOLS_PAGE_OUTPUT_H_
