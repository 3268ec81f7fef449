// The browser build's installed fonts: the faces listed in /fonts/faces.txt,
// which the page's worker writes from the list served beside the page
// (scripts/wasm-fonts.sh makes it from the fonts the native build finds
// through fontconfig). A face's file is fetched the first time it is asked
// for, so a document that needs no substitute loads none of them.
#include "font/installed_fonts.h"

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "font/family_name.h"

namespace {

constexpr const char kFolder[] = "/fonts/";

// One line of faces.txt: family, weight and slant as fontconfig gives them,
// 1 when the face covers zh-cn, the file's name in the folder, the index.
struct ListedFace {
  std::string family;
  int weight = 80;
  int slant = 0;
  bool gb = false;
  std::string file;
  long index = 0;
};

std::vector<ListedFace> ReadList() {
  std::vector<ListedFace> faces;
  std::FILE* list = std::fopen("/fonts/faces.txt", "rb");
  if (!list) return faces;
  char line[1024];
  while (std::fgets(line, sizeof line, list)) {
    std::vector<std::string> fields;
    std::string field;
    for (const char* c = line; *c && *c != '\n' && *c != '\r'; ++c) {
      if (*c == '\t') {
        fields.push_back(field);
        field.clear();
      } else {
        field += *c;
      }
    }
    fields.push_back(field);
    if (fields.size() != 6 || fields[0].empty() || fields[4].empty() ||
        fields[4].find('/') != std::string::npos || fields[4][0] == '.') {
      continue;
    }
    ListedFace face;
    face.family = fields[0];
    face.weight = std::atoi(fields[1].c_str());
    face.slant = std::atoi(fields[2].c_str());
    face.gb = fields[3] == "1";
    face.file = fields[4];
    face.index = std::atol(fields[5].c_str());
    faces.push_back(face);
  }
  std::fclose(list);
  return faces;
}

// Lower is better: fontconfig's own order of weight before slant, as the
// native lookup asks for regular or bold (80, 200) and roman or italic (0,
// 100); zh-cn coverage only ranks faces of one family.
long Distance(const ListedFace& face, const FontRequest& request) {
  const int weight = request.bold ? 200 : 80;
  const int slant = request.italic ? 100 : 0;
  long d = std::labs(face.weight - weight) * 1000 + std::labs(face.slant - slant) * 2;
  if (request.prefer_gb && !face.gb) d += 1;
  return d;
}

}  // namespace

// Fetches the face's file into the folder when it is not there: a
// synchronous request, which a worker may make (node reads the file).
EM_JS(int, varnel_fetch_font, (const char* name), {
  return Module.varnelFetchFont ? Module.varnelFetchFont(UTF8ToString(name)) : 0;
});

bool FindInstalledFace(const FontRequest& request, InstalledFace* out) {
  if (request.family.IsEmpty()) return false;
  const std::vector<ListedFace> faces = ReadList();
  const ListedFace* best = nullptr;
  for (const ListedFace& face : faces) {
    if (!SameFamilyName(face.family.c_str(), request.family.c_str())) continue;
    if (!best || Distance(face, request) < Distance(*best, request)) best = &face;
  }
  if (!best) return false;
  const std::string path = kFolder + best->file;
  if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
    std::fclose(file);
  } else if (!varnel_fetch_font(best->file.c_str())) {
    return false;
  }
  InstalledFace face;
  face.path = CCA_String(path.c_str());
  face.index = best->index;
  face.family = CCA_String(best->family.c_str());
  *out = face;
  return true;
}
