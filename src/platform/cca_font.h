#ifndef VARNEL_PLATFORM_CCA_FONT_H_
#define VARNEL_PLATFORM_CCA_FONT_H_

#include <cstddef>

#include "platform/ca_export.h"
#include "platform/ca_object.h"
#include "platform/cca_string.h"

class CCA_FontManager;
class CCA_FontEngine;

// Opaque face handle; valid while its CCA_Font lives.
typedef void* CA_FontFace;

// Charset hint of LoadFont's third argument: 3 prefers faces that cover
// simplified Chinese (and is what the library passes); 0 means no preference.
constexpr int CA_FONT_CHARSET_ANY = 0;
constexpr int CA_FONT_CHARSET_GB = 3;

// A loaded font face. Metrics are integers in thousandths of the em.
class CA_EXPORT CCA_Font : public CCA_Object {
 public:
  // `manager` is accepted for the contract; null is the usual value.
  explicit CCA_Font(CCA_FontManager* manager = nullptr);
  virtual ~CCA_Font();
  CCA_Font(const CCA_Font&) = delete;
  CCA_Font& operator=(const CCA_Font&) = delete;

  // Null until a face is loaded.
  virtual CA_FontFace GetFontFace();
  // Loads the face of `family` (fonts registered with the context first, then
  // installed fonts, then the substitute table). `style` names the face within
  // the family and may repeat the family; weight >= 600 picks a bold face and
  // italic != 0 an italic one when the family has them. Non-zero when loaded;
  // 0 when no font of that family or a documented substitute exists.
  virtual int LoadFont(const CCA_WString& family, const CCA_WString& style, int charset,
                       int weight, int italic);
  // Advance width of a glyph; 0 for glyph 0 or an unknown glyph.
  virtual int GetGlyphWidth(unsigned int glyph);
  // Height of a glyph: the top of its outline above the baseline (never
  // below 0); 0 for glyph 0, an unknown glyph or an empty outline.
  virtual int GetGlyphHeight(unsigned int glyph);
  // Glyph of a UTF-16 unit; 0 when the face has none.
  virtual unsigned int GlyphIndexFromCharCode(unsigned int code);

  // The family that was actually loaded (after substitution), for hosts.
  CCA_String GetLoadedFamily() const;

  struct Impl;
  // For the platform's own drawing code.
  Impl* GetImpl() const { return impl_; }

 private:
  Impl* impl_ = nullptr;
};

// The font engine of the process context: the same metrics as CCA_Font, for a
// face handle that a CCA_Font handed out. Null faces give 0.
class CA_EXPORT CCA_FontEngine {
 public:
  virtual ~CCA_FontEngine() = default;
  virtual unsigned int GetGlyphIndex(CA_FontFace face, unsigned int code) = 0;
  virtual int GetGlyphAdvance(CA_FontFace face, unsigned int glyph) = 0;
  virtual int GetGlyphHeight(CA_FontFace face, unsigned int glyph) = 0;
};

// The process context. The host creates it before the first drawing and
// destroys it at the end, after every font is released; Get() is null before
// Create() and after Destroy(). Not thread-safe to create or destroy.
class CA_EXPORT CCA_Context {
 public:
  // First member: the context font engine.
  CCA_FontEngine* fontEngine = nullptr;

  static CCA_Context* Get();
  // Creates the context when there is none; returns it.
  static CCA_Context* Create();
  static void Destroy();

  // Makes a font file, or a copy of a font in memory, loadable under
  // `family` (e.g. a font embedded in an OFD document). False when FreeType
  // cannot open it. Later registrations of a family win.
  bool RegisterFontFile(const CCA_WString& family, const char* path);
  bool RegisterFontMemory(const CCA_WString& family, const unsigned char* data, std::size_t size);

  struct Impl;
  Impl* GetImpl() const { return impl_; }

 private:
  CCA_Context();
  ~CCA_Context();
  Impl* impl_ = nullptr;
};

#endif  // VARNEL_PLATFORM_CCA_FONT_H_
