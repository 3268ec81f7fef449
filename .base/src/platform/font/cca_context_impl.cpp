/*
 * Finds font faces for a request in two places: fonts registered by the host, and fonts installed
 * on the system. Registration opens the font first, so that one that cannot be opened is refused,
 * and reads style, weight and slant from its face for later ranking. Lookups among installed fonts
 * are remembered, failures included. One mutex guards both the registered list and the lookup
 * cache.
 */
#include "font/cca_context_impl.h"

#include <algorithm>
#include <utility>

#include "font/family_name.h"

namespace {

// The newlines keep family and style apart: without them "AB" with "C" and "A" with "BC" would
// share a key.
std::string LookupKey(const FontRequest& request) {
  std::string key(request.family.c_str());
  key += '\n';
  key += request.style.c_str();
  key += '\n';
  key += request.bold ? 'b' : '-';
  key += request.italic ? 'i' : '-';
  key += request.prefer_gb ? 'g' : '-';
  return key;
}

// Lower is better. A named face outranks weight and slant.
int Mismatch(const FontRequest& request, const std::string& style, bool bold, bool italic) {
  // A wrong style name alone costs 4, more than wrong weight and slant together at 2 + 1 = 3. An
  // empty requested style costs nothing.
  int score = 0;
  if (!request.style.IsEmpty() && !SameFamilyName(style.c_str(), request.style.c_str())) {
    score += 4;
  }
  if (bold != request.bold) score += 2;
  if (italic != request.italic) score += 1;
  return score;
}

}  // namespace

bool CCA_Context::Impl::RegisterFile(const CCA_String& family, const char* path) {
  if (family.IsEmpty() || !path || !*path) return false;
  Registered entry;
  entry.path = path;
  return Register(family, std::move(entry), CCA_Font::Impl::OpenFile(path, 0));
}

bool CCA_Context::Impl::RegisterMemory(const CCA_String& family,
                                       std::shared_ptr<const FontBytes> bytes) {
  if (family.IsEmpty() || !bytes) return false;
  Registered entry;
  entry.bytes = bytes;
  return Register(family, std::move(entry), CCA_Font::Impl::OpenMemory(bytes, 0));
}

// The face serves just to read the attributes and is closed on return; OpenRegistered opens the
// font anew.
bool CCA_Context::Impl::Register(const CCA_String& family, Registered entry,
                                 std::unique_ptr<CCA_Font::Impl> face) {
  if (!face) return false;
  FT_Face ft = face->face();
  entry.family = family.c_str();
  entry.style = ft->style_name ? ft->style_name : "";
  entry.bold = (ft->style_flags & FT_STYLE_FLAG_BOLD) != 0;
  entry.italic = (ft->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
  std::lock_guard<std::mutex> lock(mutex_);
  registered_.push_back(std::move(entry));
  return true;
}

std::unique_ptr<CCA_Font::Impl> CCA_Context::Impl::OpenRegistered(const FontRequest& request) {
  // Candidates best first, copied so that the faces open outside the lock.
  std::vector<Registered> candidates;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Reverse order puts the newest registration first, and the stable sort keeps it ahead of
    // older ones with an equal score.
    for (auto it = registered_.rbegin(); it != registered_.rend(); ++it) {
      if (SameFamilyName(it->family.c_str(), request.family.c_str())) candidates.push_back(*it);
    }
  }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [&request](const Registered& a, const Registered& b) {
                     return Mismatch(request, a.style, a.bold, a.italic) <
                            Mismatch(request, b.style, b.bold, b.italic);
                   });
  // A candidate that no longer opens, for instance because its file is gone, gives way to the next
  // best.
  for (const Registered& candidate : candidates) {
    std::unique_ptr<CCA_Font::Impl> face =
        candidate.bytes ? CCA_Font::Impl::OpenMemory(candidate.bytes, 0)
                        : CCA_Font::Impl::OpenFile(candidate.path.c_str(), 0);
    if (face) {
      face->set_family(CCA_String(candidate.family.c_str()));
      return face;
    }
  }
  return nullptr;
}

bool CCA_Context::Impl::FindInstalled(const FontRequest& request, InstalledFace* out) {
  const std::string key = LookupKey(request);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = lookups_.find(key);
    if (it != lookups_.end()) {
      if (!it->second.found) return false;
      out->path = CCA_String(it->second.path.c_str());
      out->index = it->second.index;
      out->family = CCA_String(it->second.family.c_str());
      return true;
    }
  }
  // Two threads may both ask fontconfig for a new family; the answers agree.
  InstalledFace face;
  const bool found = FindInstalledFace(request, &face);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // A full cache takes no new entries, so a request that is not in it searches again on each
    // call.
    if (lookups_.size() < kMaxLookups) {
      Lookup& lookup = lookups_[key];
      lookup.found = found;
      if (found) {
        lookup.path = face.path.c_str();
        lookup.index = face.index;
        lookup.family = face.family.c_str();
      }
    }
  }
  if (found) *out = face;
  return found;
}
