/*
 * Finds and opens a face for a font request. OpenFamily asks the context's registered fonts first
 * and the installed ones second. Only when that yields no face does ResolveFont swap the family
 * for its substitute and run the same search once more.
 */
#include "font/font_resolver.h"

#include "base/ca_implaccess.h"
#include "font/cca_context_impl.h"
#include "font/font_substitutes.h"
#include "font/installed_fonts.h"

namespace {

std::unique_ptr<CCA_Font::Impl> OpenFamily(CCA_Context::Impl* context, const FontRequest& request) {
  if (context) {
    std::unique_ptr<CCA_Font::Impl> face = context->OpenRegistered(request);
    if (face) return face;
  }
  InstalledFace installed;
  const bool found = context ? context->FindInstalled(request, &installed)
                             : FindInstalledFace(request, &installed);
  if (!found) return nullptr;
  std::unique_ptr<CCA_Font::Impl> face =
      CCA_Font::Impl::OpenFile(installed.path.c_str(), installed.index);
  // An installed file that FreeType cannot open leaves face null, so ResolveFont moves on to the
  // substitute.
  if (face) face->set_family(installed.family);
  return face;
}

}  // namespace

std::unique_ptr<CCA_Font::Impl> ResolveFont(const FontRequest& request) {
  CCA_Context* context = CCA_Context::Get();
  CCA_Context::Impl* state = context ? CA_ImplAccess::Of(context) : nullptr;
  std::unique_ptr<CCA_Font::Impl> face = OpenFamily(state, request);
  if (face) return face;
  const char* substitute = FindFontSubstitute(request.family);
  if (!substitute) return nullptr;
  // Only the family changes. A substitute is not substituted again, so the search ends after two
  // rounds.
  FontRequest replaced = request;
  replaced.family = CCA_String(substitute);
  return OpenFamily(state, replaced);
}
