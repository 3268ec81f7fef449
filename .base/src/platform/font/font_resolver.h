#ifndef VARNEL_PLATFORM_FONT_FONT_RESOLVER_H_
#define VARNEL_PLATFORM_FONT_FONT_RESOLVER_H_

#include <memory>

#include "font/cca_font_impl.h"
#include "font/font_request.h"

// Finds and opens the face LoadFont asks for: the context's registered fonts
// of the family, then the installed family, then the same two for the
// family's substitute. Null when none of them opens.
std::unique_ptr<CCA_Font::Impl> ResolveFont(const FontRequest& request);

#endif  // VARNEL_PLATFORM_FONT_FONT_RESOLVER_H_
