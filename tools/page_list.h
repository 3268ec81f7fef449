#ifndef VARNEL_TOOLS_PAGE_LIST_H_
#define VARNEL_TOOLS_PAGE_LIST_H_

#include <string>
#include <utility>
#include <vector>

namespace cli {

// The pages a --pages value names: "all", or numbers from 1 and ranges
// "A-B" (A <= B) separated by commas ("1-3,7"). Read before the document is
// open; Resolve checks them against it.
class PageList {
 public:
  bool all() const { return all_; }
  // Page numbers in the order first named, each once; false with `error`
  // set when one is past the document's `count` pages.
  bool Resolve(int count, std::vector<int>& numbers, std::string& error) const;

 private:
  friend bool ParsePageList(const std::string& text, PageList& list, std::string& error);
  bool all_ = false;
  std::vector<std::pair<int, int>> ranges_;
};

// False with `error` set ("needs ...") for anything else.
bool ParsePageList(const std::string& text, PageList& list, std::string& error);

}  // namespace cli

#endif  // VARNEL_TOOLS_PAGE_LIST_H_
