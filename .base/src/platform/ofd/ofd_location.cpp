/*
 * Turns a location written inside a package into a normalised part name. The joined path is cut at
 * slashes and replayed on a stack of segments, where ".." pops one. From "Doc_0/Pages/",
 * "../Res/a.png" gives "Doc_0/Res/a.png".
 */
#include "ofd/ofd_location.h"

#include <vector>

#include "ofd/ofd_xml.h"

static bool HasScheme(const std::string& text) {
  // RFC 3986 scheme: a letter, then letters, digits, '+', '-', '.', then ':'.
  // A one-letter "scheme" is a drive letter, refused the same way.
  size_t colon = text.find(':');
  if (colon == std::string::npos) return false;
  size_t slash = text.find('/');
  // A colon after the first slash belongs to a file name: "a/b:c" passes, "a:b/c" is refused.
  if (slash != std::string::npos && slash < colon) return false;
  return true;
}

bool OFD_ResolveLocation(const std::string& folder, const std::string& location,
                         std::string& part) {
  std::string text = OFD_Trim(location);
  // Must come before the checks below, so that a network path written with backslashes is refused
  // as well.
  for (char& ch : text) {
    if (ch == '\\') ch = '/';
  }
  if (text.empty() || HasScheme(text)) return false;
  if (text.size() >= 2 && text[0] == '/' && text[1] == '/') return false;
  std::string joined = text[0] == '/' ? text : folder + text;

  std::vector<std::string> segments;
  size_t start = 0;
  while (start <= joined.size()) {
    size_t end = joined.find('/', start);
    if (end == std::string::npos) end = joined.size();
    std::string segment = joined.substr(start, end - start);
    // After the last segment this passes joined.size(), which ends the loop.
    start = end + 1;
    if (segment.empty() || segment == ".") continue;
    if (segment == "..") {
      if (segments.empty()) return false;
      segments.pop_back();
      continue;
    }
    segments.push_back(segment);
  }
  if (segments.empty()) return false;
  std::string result;
  for (size_t i = 0; i < segments.size(); ++i) {
    if (i) result += '/';
    result += segments[i];
  }
  part = result;
  return true;
}

std::string OFD_FolderOf(const std::string& part) {
  size_t slash = part.rfind('/');
  return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}
