/*
 * Copies the file into a new buffer in one pass, replacing names made of "image" or "surface" and
 * digits. The first sighting of a name, definition or reference, fixes its new number, and later
 * sightings reuse it.
 */
#include "device/svg_ids.h"

#include <cctype>
#include <cstring>
#include <map>
#include <string>

void CA_RenumberSvgIds(std::vector<unsigned char>& svg) {
  static const char* const kPrefixes[] = {"image", "surface"};
  std::map<std::string, int> counts;
  std::map<std::string, std::string> renamed;
  std::string out;
  out.reserve(svg.size());
  const std::size_t size = svg.size();
  for (std::size_t i = 0; i < size;) {
    // An id is named after `id="` or referred to after `#`.
    std::size_t start = std::string::npos;
    if (svg[i] == '#') {
      start = i + 1;
    } else if (i + 4 <= size && std::memcmp(&svg[i], "id=\"", 4) == 0) {
      start = i + 4;
    }
    const char* prefix = nullptr;
    if (start != std::string::npos) {
      for (const char* candidate : kPrefixes) {
        const std::size_t length = std::strlen(candidate);
        // The digit is required, so other ids and colours such as "#ff0000" are copied as they
        // are.
        if (start + length < size && std::memcmp(&svg[start], candidate, length) == 0 &&
            std::isdigit(svg[start + length])) {
          prefix = candidate;
          break;
        }
      }
    }
    if (!prefix) {
      out += char(svg[i++]);
      continue;
    }
    std::size_t end = start + std::strlen(prefix);
    while (end < size && std::isdigit(svg[end])) ++end;
    const std::string name(svg.begin() + long(start), svg.begin() + long(end));
    auto found = renamed.find(name);
    if (found == renamed.end()) {
      // Each prefix has its own counter: surface7, image12, surface9 become surface1, image1,
      // surface2.
      found = renamed.emplace(name, prefix + std::to_string(++counts[prefix])).first;
    }
    // Keeps the `#` or `id="` that led to the name.
    out.append(reinterpret_cast<const char*>(&svg[i]), start - i);
    out += found->second;
    i = end;
  }
  svg.assign(out.begin(), out.end());
}
