/*
 * Turns a page selection into page numbers in two steps: parsing checks the syntax and keeps
 * ranges, and Resolve expands them once the page count is known. Both fill a local result first,
 * so a failure leaves the caller's output untouched.
 */
#include "page_list.h"

#include <set>

#include "cli_args.h"

namespace cli {

namespace {

constexpr long kMaxPage = 1000000;

const char kSyntax[] = "needs pages such as 1-3,7 (numbers from 1), or all";

}  // namespace

bool ParsePageList(const std::string& text, PageList& list, std::string& error) {
  PageList parsed;
  if (text == "all") {
    parsed.all_ = true;
    list = parsed;
    return true;
  }
  std::size_t start = 0;
  for (;;) {
    // "1-3,7" gives the item "1-3", stored as (1,3), then "7", stored as (7,7). A trailing comma
    // leaves an empty last item, which is refused.
    const std::size_t comma = text.find(',', start);
    const std::string item =
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    const std::size_t dash = item.find('-');
    int first = 0;
    int last = 0;
    bool ok = dash == std::string::npos
                  ? ParseInt(item, 1, kMaxPage, first)
                  : ParseInt(item.substr(0, dash), 1, kMaxPage, first) &&
                        ParseInt(item.substr(dash + 1), 1, kMaxPage, last);
    if (dash == std::string::npos) last = first;
    // An empty side or a number below 1 fails ParseInt: "-3", "1--3", "3-".
    if (!ok || first > last) {
      error = kSyntax;
      return false;
    }
    parsed.ranges_.emplace_back(first, last);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  list = parsed;
  return true;
}

bool PageList::Resolve(int count, std::vector<int>& numbers, std::string& error) const {
  std::vector<int> resolved;
  if (all_) {
    for (int page = 1; page <= count; ++page) resolved.push_back(page);
  } else {
    std::set<int> named;
    for (const std::pair<int, int>& range : ranges_) {
      if (range.second > count) {
        // Names the first missing page: with 5 pages, "4-9" reports 6 and "8-9" reports 8.
        error = "no page " + std::to_string(range.first > count ? range.first : count + 1) +
                " (the document has " + std::to_string(count) + ")";
        return false;
      }
      for (int page = range.first; page <= range.second; ++page) {
        // The set drops repeats while the vector keeps the order: "3,1-4" gives 3, 1, 2, 4.
        if (named.insert(page).second) resolved.push_back(page);
      }
    }
  }
  // A parsed list gets here only as "all" with a count of 0.
  if (resolved.empty()) {
    error = "the document has no pages";
    return false;
  }
  numbers.swap(resolved);
  return true;
}

}  // namespace cli
