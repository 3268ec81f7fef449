#ifndef VARNEL_PLATFORM_CCA_FONT_H_
#define VARNEL_PLATFORM_CCA_FONT_H_

#include <cstddef>

#include "ca_export.h"
#include "ca_object.h"
#include "cca_string.h"

class CCA_FontManager;
class CCA_FontEngine;

// Opaque face handle; valid while its CCA_Font lives.
typedef void* CA_FontFace;

// Charset hint of LoadFont's third argument: 3 prefers faces that cover
// simplified Chinese (and is what the library passes); 0 means no preference.
constexpr int CA_FONT_CHARSET_ANY = 0;
constexpr int CA_FONT_CHARSET_GB = 3;

// A loaded font face. Metrics are integers in thousandths of the em.
// Threads: once loaded, one font may be used from any number of threads at
// once (its queries and the devices' drawing with it lock its face); loading
// into it and deleting it need it idle on every other thread.
class CA_EXPORT CCA_Font : public CCA_Object {
 public:
  // `manager` is accepted for the contract; null is the usual value.
  explicit CCA_Font(CCA_FontManager* manager = nullptr);
  virtual ~CCA_Font();
  CCA_Font(const CCA_Font&) = delete;
  CCA_Font& operator=(const CCA_Font&) = delete;

  // Null until a face is loaded.
  virtual CA_FontFace GetFontFace();
  // Loads the face of `family`. Family names compare ASCII-case-blind
  // ("simhei" = "SimHei"); everything else in them exactly. In order:
  //  1. fonts registered with the process context under the family (skipped
  //     when there is no context);
  //  2. the installed family, through fontconfig: only a face whose family
  //     names include the requested one counts, never fontconfig's fallback;
  //     the answers are cached in the context (without a context fontconfig
  //     is asked on every load);
  //  3. steps 1 and 2 for the family's substitute:
  //       黑体 SimHei 微软雅黑 "Microsoft YaHei" 等线 DengXian 华文黑体 STHeiti
  //                                                -> "WenQuanYi Zen Hei"
  //       宋体 SimSun 新宋体 NSimSun 华文宋体 STSong -> "AR PL UMing CN"
  //       楷体 KaiTi 楷体_GB2312 KaiTi_GB2312 华文楷体 STKaiti
  //       仿宋 FangSong 仿宋_GB2312 FangSong_GB2312 华文仿宋 STFangsong
  //                                                -> "AR PL UKai CN"
  //       "Times New Roman" -> "DejaVu Serif"; Arial, Helvetica -> "DejaVu
  //       Sans"; "Courier New" -> "DejaVu Sans Mono".
  // `style` names the face within the family (e.g. "Bold"); callers usually
  // repeat the family, which means no particular face. weight >= 600 picks a
  // bold face and italic != 0 an italic one when the family has them, the
  // regular face otherwise (nothing is synthesised). `charset`
  // CA_FONT_CHARSET_GB prefers, among the faces of the family, those covering
  // simplified Chinese; it never lets another family in. Non-zero when
  // loaded, replacing any face loaded before; 0 when nothing was found, and
  // the font keeps what it had.
  virtual int LoadFont(const CCA_WString& family, const CCA_WString& style, int charset,
                       int weight, int italic);
  // Metrics are the font's own values scaled to 1000 units per em and
  // rounded half up, from unhinted, unscaled outlines: exact for fonts of
  // 1000 units per em, and the same on every machine.
  // Advance width of a glyph; 0 for glyph 0, an unknown glyph or no face.
  virtual int GetGlyphWidth(unsigned int glyph);
  // Height of a glyph: the top of its outline above the baseline (the
  // outline's yMax, never below 0); 0 for glyph 0, an unknown glyph, an empty
  // outline or no face.
  virtual int GetGlyphHeight(unsigned int glyph);
  // Glyph of a UTF-16 unit; 0 when the face has none, for a surrogate unit
  // (U+D800..U+DFFF: units are never paired) and for values above U+FFFF.
  virtual unsigned int GlyphIndexFromCharCode(unsigned int code);

  // Load one face of a font file (`index` within a collection), or of a
  // copy of a font file in memory, directly, bypassing the family lookup.
  // True when loaded, replacing any face loaded before; false leaves the font
  // as it was. The file must stay in place while the font lives.
  bool LoadFontFile(const char* path, long index = 0);
  bool LoadFontMemory(const unsigned char* data, std::size_t size, long index = 0);

  // The family that was actually loaded (UTF-8, after substitution; the
  // registered name for registered fonts); empty when nothing is loaded.
  CCA_String GetLoadedFamily() const;

  struct Impl;

 private:
  // The platform's font cache hands out variants of one opened face.
  friend class CA_FontCache;
  void Adopt(Impl* impl);

  // Owned; null until a face is loaded. Fonts are independent of each other
  // and of the context; variants that the font cache makes of one file
  // share its face and the face's lock.
  // The platform's own code reaches the Impl (platform/base/ca_implaccess.h).
  friend struct CA_ImplAccess;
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
// destroys it at the end; Get() is null before Create() and after Destroy().
// Not thread-safe to create or destroy: no other thread may use it then.
// Fonts loaded through it do not depend on it and may outlive it. Without a
// context, LoadFont still finds installed fonts and substitutes (uncached),
// but no registered ones; the stamp text on the page needs the context's
// font engine. Registering, loading and the engine are thread-safe.
class CA_EXPORT CCA_Context {
 public:
  // First member: the context font engine.
  CCA_FontEngine* fontEngine = nullptr;

  static CCA_Context* Get();
  // Creates the context when there is none; returns it.
  static CCA_Context* Create();
  static void Destroy();

  // Makes a font file, or a copy of a font in memory, loadable under
  // `family` (e.g. a font embedded in an OFD document); face 0 of a
  // collection. False, registering nothing, for an empty family or when
  // FreeType cannot open it. Among the registered faces of a family LoadFont
  // takes the one that fits `style`, weight and italic best, and of equally
  // fitting ones the latest. Registrations last until Destroy(); a file
  // must stay in place as long.
  bool RegisterFontFile(const CCA_WString& family, const char* path);
  bool RegisterFontMemory(const CCA_WString& family, const unsigned char* data, std::size_t size);

  struct Impl;

 private:
  CCA_Context();
  ~CCA_Context();
  // The platform's own code reaches the Impl (platform/base/ca_implaccess.h).
  friend struct CA_ImplAccess;
  Impl* impl_ = nullptr;
};

#endif  // VARNEL_PLATFORM_CCA_FONT_H_
