#ifndef VARNEL_PLATFORM_FONT_CA_FONT_CACHE_H_
#define VARNEL_PLATFORM_FONT_CA_FONT_CACHE_H_

// Which face draws a piece of text: the one place that decides it. An OFD
// document (or any other owner of embedded fonts) keeps one cache and asks
// it for the face of each text.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ca_export.h"
#include "platform/cca_font.h"

// What a text asks for.
struct CA_FontRequest {
  // Names of the font, UTF-8, tried in this order after the embedded file;
  // either may be empty.
  std::string family;
  std::string fontName;
  // The embedded font file, when the text has one: a key that names it
  // among the files of the cache's owner (e.g. its part name), and how to
  // read it. Read once, on the first request that names the key.
  std::string embeddedKey;
  std::function<bool(std::vector<unsigned char>&)> readEmbedded;
  // 400 regular; 600 and more pick a bold face, 700 and more embolden the
  // outline of a face that has no bold design.
  int weight = 400;
  // Picks an italic face; slants the outline of an upright one.
  bool italic = false;
};

// Thread-safe: any number of threads may ask at once (one lock, held while
// a face is looked up or opened). The faces it hands out belong to it, live
// as long as it does, and may be drawn from any number of threads at once.
class CA_EXPORT CA_FontCache {
 public:
  CA_FontCache();
  ~CA_FontCache();
  CA_FontCache(const CA_FontCache&) = delete;
  CA_FontCache& operator=(const CA_FontCache&) = delete;

  // The face that draws the request's text by character code: the embedded
  // file, else the family, else the font name (installed fonts and their
  // substitutes, see CCA_Font::LoadFont), else the first of the fallback
  // families 宋体, SimSun, "WenQuanYi Zen Hei", "DejaVu Sans" that loads. Bold
  // and italic are synthesised where the face lacks them. Null only when no
  // face at all can be had.
  CCA_Font* TextFont(const CA_FontRequest& request);

  // The embedded file as a face whose character codes are its glyph indices
  // (GlyphIndexFromCharCode(g) is g for every glyph the face has, 0
  // otherwise), styled as TextFont is. Null when the request has no embedded
  // file or it is no font.
  CCA_Font* GlyphFont(const CA_FontRequest& request);

  // False when the request names an embedded file that cannot be read as a
  // font (its text is drawn in another); true otherwise.
  bool EmbeddedReadable(const CA_FontRequest& request);

  // For a character that TextFont(request) lacks: the first of the named
  // family, the font name and the fallback families (styled as the request)
  // whose face has it; null when none has.
  CCA_Font* FallbackFor(const CA_FontRequest& request, unsigned int code);

 private:
  CCA_Font* Embedded(const CA_FontRequest& request);
  static std::string FamilyKey(const std::string& family, const CA_FontRequest& request);
  CCA_Font* Family(const std::string& family, const CA_FontRequest& request);
  CCA_Font* Styled(const std::string& key, CCA_Font* base, const CA_FontRequest& request,
                   bool glyphIndexed);
  CCA_Font* Store(const std::string& key, std::unique_ptr<CCA_Font> font);
  bool Full() const;

  std::mutex mutex_;
  // Every face handed out, by source and style; null records a failure.
  std::map<std::string, std::unique_ptr<CCA_Font>> fonts_;
  // TextFont's answers, by request.
  std::map<std::string, CCA_Font*> chosen_;
};

#endif  // VARNEL_PLATFORM_FONT_CA_FONT_CACHE_H_
