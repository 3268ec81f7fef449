/*
 * Chooses the face for a text by trying its sources in order, and remembers each opened face or
 * failure in fonts_ under a key made of source and style. A face comes from Embedded or Family and
 * passes through Styled, which returns it as it is or makes a variant over the same opened file.
 * The public methods take mutex_ and the private ones rely on it being held; they must not lock it
 * again. fonts_ owns the faces, and chosen_ holds plain pointers into it, which stay valid because
 * no entry is erased or replaced while the cache lives.
 */
#include "font/ca_font_cache.h"

#include <utility>

#include "base/ca_implaccess.h"
#include "font/cca_font_impl.h"

namespace {

// Families tried, in order, when a text's own font cannot be had: the
// substitute table maps these onto installed fonts.
const char* const kFallbackFamilies[] = {"宋体", "SimSun", "WenQuanYi Zen Hei", "DejaVu Sans"};

// Enough for every font a real document names; a document naming endless
// fonts gets the fallback faces for the rest instead of ever more memory.
constexpr std::size_t kMaxFonts = 1024;

// A weight from 600 to 699 is keyed as bold but leaves the outline alone; from 700 a face without
// a bold design is thickened too.
bool WantsBold(const CA_FontRequest& request) { return request.weight >= 600; }
bool WantsEmbolden(const CA_FontRequest& request) { return request.weight >= 700; }

// "/B" and "/b" keep weights 700 and 600 apart, since only the first may end in an emboldened
// variant. Weight 700 with italic gives "/B/i".
std::string StyleKey(const CA_FontRequest& request) {
  std::string key = WantsEmbolden(request) ? "/B" : WantsBold(request) ? "/b" : "";
  if (request.italic) key += "/i";
  return key;
}

}  // namespace

CA_FontCache::CA_FontCache() = default;
CA_FontCache::~CA_FontCache() = default;

// Failures and styled variants count towards the limit as well, since each takes an entry.
bool CA_FontCache::Full() const { return fonts_.size() >= kMaxFonts; }

// Callers have already looked the key up and missed, so no face that was handed out is replaced
// here. A null font is stored too and marks the source as failed.
CCA_Font* CA_FontCache::Store(const std::string& key, std::unique_ptr<CCA_Font> font) {
  CCA_Font* raw = font.get();
  fonts_[key] = std::move(font);
  return raw;
}

CCA_Font* CA_FontCache::Embedded(const CA_FontRequest& request) {
  if (request.embeddedKey.empty()) return nullptr;
  const std::string key = "file:" + request.embeddedKey;
  auto known = fonts_.find(key);
  // A null entry is a hit as well: a file that failed once is not read again.
  if (known != fonts_.end()) return known->second.get();
  if (Full()) return nullptr;
  std::unique_ptr<CCA_Font> font;
  std::vector<unsigned char> bytes;
  // The callback runs with mutex_ held, so it must not call back into this cache.
  if (request.readEmbedded && request.readEmbedded(bytes) && !bytes.empty()) {
    font.reset(new CCA_Font());
    if (!font->LoadFontMemory(bytes.data(), bytes.size(), 0)) font.reset();
  }
  return Store(key, std::move(font));
}

// Only the side of 600 enters the key, so weights 400 and 500 share one entry.
std::string CA_FontCache::FamilyKey(const std::string& family, const CA_FontRequest& request) {
  return "family:" + family + (WantsBold(request) ? "/b" : "") + (request.italic ? "/i" : "");
}

CCA_Font* CA_FontCache::Family(const std::string& family, const CA_FontRequest& request) {
  if (family.empty()) return nullptr;
  const std::string key = FamilyKey(family, request);
  auto known = fonts_.find(key);
  if (known != fonts_.end()) return known->second.get();
  if (Full()) return nullptr;
  std::unique_ptr<CCA_Font> font(new CCA_Font());
  CCA_WString name = CCA_WString::FromUTF8(family.c_str());
  if (!font->LoadFont(name, name, CA_FONT_CHARSET_GB, request.weight, request.italic ? 1 : 0)) {
    font.reset();
  }
  return Store(key, std::move(font));
}

CCA_Font* CA_FontCache::Styled(const std::string& key, CCA_Font* base,
                               const CA_FontRequest& request, bool glyphIndexed) {
  if (!base) return nullptr;
  CCA_Font::Impl* impl = CA_ImplAccess::Of(base);
  CA_FontStyle style;
  // Only what the face lacks is synthesised: weight 700 with italic on a bold upright face adds
  // the slant alone, and the key ends in "+slant".
  style.embolden = WantsEmbolden(request) && !impl->IsBoldFace();
  style.slant = request.italic && !impl->IsItalicFace();
  style.glyphIndexed = glyphIndexed;
  if (!style.embolden && !style.slant && !style.glyphIndexed) return base;
  std::string variantKey = key;
  variantKey += style.embolden ? "+bold" : "";
  variantKey += style.slant ? "+slant" : "";
  // The base reads a code as a character, not as a glyph index, so it cannot stand in for this
  // variant when the cache is full.
  variantKey += style.glyphIndexed ? "+glyphs" : "";
  auto known = fonts_.find(variantKey);
  if (known != fonts_.end()) return known->second.get();
  // Past the limit the base draws unstyled rather than not at all.
  if (Full()) return glyphIndexed ? nullptr : base;
  std::unique_ptr<CCA_Font> font(new CCA_Font());
  font->Adopt(impl->Variant(style).release());
  return Store(variantKey, std::move(font));
}

CCA_Font* CA_FontCache::TextFont(const CA_FontRequest& request) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The line breaks keep the fields apart: "ab" with "c" and "a" with "bc" must not give the same
  // key.
  std::string key = request.embeddedKey + '\n' + request.family + '\n' + request.fontName +
                    StyleKey(request);
  auto hit = chosen_.find(key);
  if (hit != chosen_.end()) return hit->second;

  // Styled passes a null base on as null, so a source that failed simply leaves the choice to the
  // next one.
  CCA_Font* chosen = Styled("file:" + request.embeddedKey, Embedded(request), request, false);
  for (const std::string& family : {request.family, request.fontName}) {
    if (chosen) break;
    chosen = Styled(FamilyKey(family, request), Family(family, request), request, false);
  }
  for (const char* family : kFallbackFamilies) {
    if (chosen) break;
    chosen = Styled(FamilyKey(family, request), Family(family, request), request, false);
  }
  // A null answer is remembered too. Once chosen_ has reached its limit, answers for new requests
  // are worked out again on each call.
  if (chosen_.size() < kMaxFonts) chosen_[key] = chosen;
  return chosen;
}

CCA_Font* CA_FontCache::GlyphFont(const CA_FontRequest& request) {
  std::lock_guard<std::mutex> lock(mutex_);
  return Styled("file:" + request.embeddedKey, Embedded(request), request, true);
}

bool CA_FontCache::EmbeddedReadable(const CA_FontRequest& request) {
  if (request.embeddedKey.empty()) return true;
  std::lock_guard<std::mutex> lock(mutex_);
  // With a full cache, null may only mean that there was no room to open the file, so it is not
  // reported as unreadable.
  return Embedded(request) != nullptr || Full();
}

CCA_Font* CA_FontCache::FallbackFor(const CA_FontRequest& request, unsigned int code) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The named families first: an embedded subset may lack what the
  // installed font of its name has.
  for (const std::string& family : {request.family, request.fontName}) {
    CCA_Font* font = Styled(FamilyKey(family, request), Family(family, request), request, false);
    // Glyph index 0 stands for a missing character, so such a face is passed over.
    if (font && font->GlyphIndexFromCharCode(code)) return font;
  }
  for (const char* family : kFallbackFamilies) {
    CCA_Font* font = Styled(FamilyKey(family, request), Family(family, request), request, false);
    if (font && font->GlyphIndexFromCharCode(code)) return font;
  }
  return nullptr;
}
