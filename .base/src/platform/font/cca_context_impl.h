#ifndef VARNEL_PLATFORM_FONT_CCA_CONTEXT_IMPL_H_
#define VARNEL_PLATFORM_FONT_CCA_CONTEXT_IMPL_H_

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "font/cca_font_impl.h"
#include "font/context_font_engine.h"
#include "font/font_bytes.h"
#include "font/font_request.h"
#include "font/installed_fonts.h"
#include "platform/ca_object.h"
#include "platform/cca_font.h"

// The context's state: its font engine, the registered fonts and the cache
// of fontconfig answers. One mutex guards the registrations and the cache;
// faces are opened outside it. Strings here are standard ones: they live as
// long as the context, not as long as the call that added them, so they stay
// out of the per-call allocation counts.
// Hidden although nested in an exported class: nobody outside this library
// reaches into it.
struct __attribute__((visibility("hidden"))) CCA_Context::Impl : public CCA_Object {
 public:
  ContextFontEngine engine;

  // False when FreeType cannot open the face; nothing is registered then.
  bool RegisterFile(const CCA_String& family, const char* path);
  bool RegisterMemory(const CCA_String& family, std::shared_ptr<const FontBytes> bytes);

  // The registered face of the family that suits the request best, newer
  // registrations first among equals; null when none opens.
  std::unique_ptr<CCA_Font::Impl> OpenRegistered(const FontRequest& request);

  // FindInstalledFace, remembered per request (misses too).
  bool FindInstalled(const FontRequest& request, InstalledFace* out);

 private:
  struct Registered {
    std::string family;
    std::string path;                         // empty for a memory font
    std::shared_ptr<const FontBytes> bytes;   // null for a file
    std::string style;
    bool bold = false;
    bool italic = false;
  };
  struct Lookup {
    bool found = false;
    std::string path;
    long index = 0;
    std::string family;
  };
  // Enough for the families one process meets; a document naming endless
  // families only costs fontconfig queries once the cache is full.
  static constexpr std::size_t kMaxLookups = 512;

  bool Register(const CCA_String& family, Registered entry, std::unique_ptr<CCA_Font::Impl> face);

  std::mutex mutex_;
  std::vector<Registered> registered_;
  std::map<std::string, Lookup> lookups_;
};

#endif  // VARNEL_PLATFORM_FONT_CCA_CONTEXT_IMPL_H_
