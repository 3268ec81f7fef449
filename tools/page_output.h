#ifndef VARNEL_TOOLS_PAGE_OUTPUT_H_
#define VARNEL_TOOLS_PAGE_OUTPUT_H_

#include <string>
#include <utility>

namespace cli {

// Where the pages of a run of many go: page-N.EXT in a folder, or a file
// name in which %d (or %0Nd, N from 1 to 9: zero-padded to N digits) stands
// for the page number. EXT is ".png" for `page`, ".svg" for `convert`.
class PageOutput {
 public:
  explicit PageOutput(std::string extension = ".png") : extension_(std::move(extension)) {}
  // Checks `-o OUT` and makes nothing: false with `error` set when OUT is
  // neither such a pattern nor a folder, or a folder to be. A name ending
  // in EXT without %d is taken for a slip, not for a folder to make.
  bool Parse(const std::string& out, std::string& error);
  // Makes the folder and those above it that are missing, once the run is
  // sure to write into it, so that a refused run leaves nothing behind.
  bool Prepare(std::string& error) const;
  std::string PathOf(int number) const;

 private:
  // Whether `path` names a file of EXT; `error` set when not.
  bool CheckName(const std::string& path, std::string& error) const;

  std::string extension_;
  std::string out_;
  bool pattern_ = false;
  std::size_t mark_ = 0;    // where the pattern's % is
  std::size_t length_ = 0;  // of "%d" or "%0Nd"
  int width_ = 0;           // digits the number is padded to
};

}  // namespace cli

#endif  // VARNEL_TOOLS_PAGE_OUTPUT_H_
