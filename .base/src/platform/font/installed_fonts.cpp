/*
 * Turns a font request into a fontconfig pattern, asks for the best match and reports its file,
 * face index and family. MakePattern sets the wanted properties and then runs the config and
 * default substitutions, which fontconfig expects before FcFontMatch. FindInstalledFace writes the
 * result only after the family check has passed and the file name has been read.
 */
#include "font/installed_fonts.h"

#include "font/ca_fontconfig.h"
#include "font/family_name.h"

namespace {

const FcChar8* AsFc(const CCA_String& text) {
  return reinterpret_cast<const FcChar8*>(text.c_str());
}

// Null when any step fails; the smart pointer then destroys the half-built pattern.
CA_FcPatternPtr MakePattern(const FontRequest& request) {
  CA_FcPatternPtr pattern(FcPatternCreate());
  if (!pattern) return nullptr;
  FcPattern* p = pattern.get();
  bool ok = FcPatternAddString(p, FC_FAMILY, AsFc(request.family)) &&
            FcPatternAddInteger(p, FC_WEIGHT, request.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR) &&
            FcPatternAddInteger(p, FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN) &&
            FcPatternAddBool(p, FC_SCALABLE, FcTrue);
  if (ok && !request.style.IsEmpty()) ok = FcPatternAddString(p, FC_STYLE, AsFc(request.style));
  // Only ranks the faces of the family; the family check below decides.
  if (ok && request.prefer_gb) ok = FcPatternAddString(p, FC_LANG, AsFc("zh-cn"));
  if (!ok) return nullptr;
  if (!FcConfigSubstitute(nullptr, p, FcMatchPattern)) return nullptr;
  FcDefaultSubstitute(p);
  return pattern;
}

}  // namespace

bool FindInstalledFace(const FontRequest& request, InstalledFace* out) {
  if (request.family.IsEmpty()) return false;
  CA_FcPatternPtr pattern = MakePattern(request);
  if (!pattern) return false;
  FcResult result = FcResultNoMatch;
  CA_FcPatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
  if (!match) return false;

  // The strings read below belong to `match` and are valid only while it lives.
  const FcChar8* matched_family = nullptr;
  FcChar8* value = nullptr;
  // A face can list several family names, for instance one per language, so each is tried until
  // there is no value at index i.
  for (int i = 0; FcPatternGetString(match.get(), FC_FAMILY, i, &value) == FcResultMatch; ++i) {
    if (SameFamilyName(reinterpret_cast<const char*>(value), request.family.c_str())) {
      matched_family = value;
      break;
    }
  }
  FcChar8* file = nullptr;
  if (!matched_family || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) {
    return false;
  }
  int index = 0;
  // The index picks a face within a collection file; without one, the first face is used.
  if (FcPatternGetInteger(match.get(), FC_INDEX, 0, &index) != FcResultMatch) index = 0;

  InstalledFace face;
  face.path = CCA_String(reinterpret_cast<const char*>(file));
  face.index = index;
  face.family = CCA_String(reinterpret_cast<const char*>(matched_family));
  *out = face;
  return true;
}
