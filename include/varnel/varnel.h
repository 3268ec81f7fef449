#ifndef VARNEL_VARNEL_H_
#define VARNEL_VARNEL_H_

// varnel: draws electronic seals for OFD viewers.
//
// Before the first rendering the host creates the platform context
// (CCA_Context::Create) and registers a device creator (SetDeviceCreator).
// Every bitmap returned here is new and the caller's, released with delete
// (CCA_Object's operator), except where a function says it lends one.
// Failures are results (null, false, a status); nothing is thrown but
// std::bad_alloc (and std::length_error while a host vector grows).

#include <utility>
#include <vector>

#include "platform/cca_dib.h"
#include "platform/cca_geometry.h"
#include "platform/cca_matrix.h"
#include "platform/cca_mutex.h"
#include "platform/cca_objmap.h"
#include "platform/cca_string.h"
#include "version.h"

#if defined(_WIN32)
#define VARNEL_EXPORT __declspec(dllexport)
#else
#define VARNEL_EXPORT __attribute__((visibility("default")))
#endif

class CCA_BinaryBuf;
class COFD_AnnotationSeal;
class COFD_Document;
class COFD_MultiMedia;
class COFD_Page;
class CRF_OESPlugin;
class ICA_Device;

namespace varnel {

// The version of the library the host runs with ("0.1.0"); the one it was
// built against is VARNEL_VERSION_STRING (version.h).
VARNEL_EXPORT const char* Version();

// Makes a drawing device over a new width x height bitmap of `format` whose
// pixels start as `color`, or null. The caller owns the device.
typedef ICA_Device* (*DeviceCreator)(int width, int height, CA_DibFormat format,
                                     unsigned int color, void* userData);

struct RenderSealParam {
  // Options of the seal picture.
  struct ImageParam {
    int renderMode;  // handed to the seal plug-in; non-zero bypasses the cache
    int crossOut;    // non-zero: cross the picture out
    int blur;        // non-zero: blur (stand-alone pictures only)
    int blurRadius;  // pixels; below 1 leaves the picture unchanged
    int colorMode;   // 0 own colours, 1 grey, 2 black
  };

  // Stamp text: one line drawn straight or round over the seal.
  struct TextParam {
    unsigned int widthPercent;  // straight on a device: line width, % of device width
    unsigned int fontSize;      // round on a device: em in pixels; on the page: points
    int outside;                // page: top/bottom text outside the seal box
    int italic;
    int bold;                   // non-zero: weight 700
    int layout;                 // 0 straight; 1, 2 round (others: see each function)
    int verticalAlign;          // 0 top, 1 bottom, 2 centre
    int horizontalAlign;        // 0 left, 1 right, 2 centre
    unsigned int color;         // 0xAARRGGBB
    float angle;                // degrees, straight lines only
    CCA_WString text;           // one glyph per UTF-16 unit
    CCA_WString fontName;       // font family
    int offsetX;
    int offsetY;
  };

  ImageParam* imageParam;  // null: no seal picture on the page path
  TextParam* textParam;    // null: no stamp text on the page path
};

// One run of laid-out stamp text, in page millimetres.
struct TextChar {
  CA_WCHAR code = 0;  // the UTF-16 unit of the text
  float x = 0;        // straight: page x where the glyph starts; round: 0
  float y = 0;        // straight: the rect's top; round: 0
};

struct TextObject {
  CCA_GRect rect;              // straight: the band of the line; round: zeros
  CCA_Matrix matrix;           // round: the glyph's placement; straight: identity
  std::vector<TextChar> chars;

  TextObject() = default;
  TextObject(const TextObject& other)
      : rect(other.rect), matrix(other.matrix), chars(other.chars.begin(), other.chars.end()) {}
  TextObject(TextObject&& other) noexcept
      : rect(other.rect), matrix(other.matrix), chars(std::move(other.chars)) {
    other.chars.clear();
  }
  TextObject& operator=(const TextObject& other) {
    if (this != &other) {
      rect = other.rect;
      matrix = other.matrix;
      chars.assign(other.chars.begin(), other.chars.end());
      chars.shrink_to_fit();
    }
    return *this;
  }
  TextObject& operator=(TextObject&& other) noexcept {
    if (this != &other) {
      rect = other.rect;
      matrix = other.matrix;
      chars = std::move(other.chars);
      other.chars.clear();
    }
    return *this;
  }
  ~TextObject() = default;
};

// Digests through some provider. No virtual destructor: not deleted through it.
class IDigestCalculator {
 public:
  virtual int CalcDigest(unsigned char* data, unsigned int length, const char* digestMethod,
                         CCA_BinaryBuf& digest) = 0;
};

// Digests through a seal plug-in; neither member is owned.
class VARNEL_EXPORT OESDigestCalculator : public IDigestCalculator {
 public:
  OESDigestCalculator(CRF_OESPlugin* plugin, void* pluginData);
  OESDigestCalculator(const OESDigestCalculator& other);
  OESDigestCalculator(OESDigestCalculator&& other) noexcept;
  OESDigestCalculator& operator=(const OESDigestCalculator& other);
  OESDigestCalculator& operator=(OESDigestCalculator&& other) noexcept;
  // CalcDigest below with this object's plug-in and datum.
  int CalcDigest(unsigned char* data, unsigned int length, const char* digestMethod,
                 CCA_BinaryBuf& digest) override;

  CRF_OESPlugin* plugin;
  void* pluginData;
};

// A seal is a few centimetres: its picture never needs more pixels than
// this (4 cm at 1300 dpi), and one that claims more is refused before it is
// decoded, since a small file can claim gigabytes of pixels.
constexpr long long kMaxSealImagePixels = 1ll << 22;
// Bytes of decoded seal pictures one Varnel keeps; pictures past it are drawn
// without being kept, so that a document of many distinct seals cannot fill
// memory however many pages are drawn.
constexpr long long kMaxSealCacheBytes = 256ll << 20;

// What became of a seal picture.
enum class SealImageStatus : int {
  kOk = 0,       // decoded (and drawn), or none was asked for
  kNoPicture,    // the seal plug-in gives no picture for the seal's data
  kUnknownKind,  // the picture's bytes are of no kind the library knows
  kUnreadable,   // a picture that cannot be decoded
  kTooLarge,     // more than kMaxSealImagePixels pixels
  kOutOfMemory,
};

// The report of ParseSealImage and RenderSignature, for hosts that say why a
// seal is missing. The first failure is kept.
struct SealImageReport {
  SealImageStatus status = SealImageStatus::kOk;
  CCA_Size size;                // the failed picture's size, when its header told it
  long long picturePixels = 0;  // source pixels of the seal pictures drawn
};

// One per open document: draws its seal annotations and caches their decoded
// raster pictures.
//
// Threads: one Varnel may serve renders on any number of threads at once
// (RenderSignature, RemoveSealImageCache; its cache is locked), each with its
// own page and device and a plug-in that takes calls at once. Copying from
// it, assigning to it and destroying it need it idle on every other thread.
class VARNEL_EXPORT Varnel {
 public:
  // `document` is not owned.
  explicit Varnel(COFD_Document* document);
  // A copy caches clones of the source's pictures (an entry whose clone
  // cannot be made is left empty); the source must not be in use elsewhere.
  Varnel(const Varnel& other);
  Varnel& operator=(const Varnel& other);
  // Releases every cached picture.
  ~Varnel();

  // Draws the seal annotation's appearance and then its stamp text onto
  // `device`; `matrix` maps page millimetres to device pixels. A null
  // imageParam draws no appearance, a null textParam no text; round text is
  // clipped to the annotation's clip. Raster seal pictures are cached per
  // medium when renderMode is 0. An annotation without an appearance draws
  // only its text; a null annotation or device draws nothing.
  void RenderSignature(COFD_Page* page, CRF_OESPlugin* plugin, void* pluginData,
                       COFD_AnnotationSeal* seal, const RenderSealParam& param, ICA_Device* device,
                       const CCA_Matrix& matrix);
  // The same, saying in `report` (when given) what became of the seal's
  // pictures.
  void RenderSignature(COFD_Page* page, CRF_OESPlugin* plugin, void* pluginData,
                       COFD_AnnotationSeal* seal, const RenderSealParam& param, ICA_Device* device,
                       const CCA_Matrix& matrix, SealImageReport* report);
  // Drops the cached picture of a medium; a medium not cached changes nothing.
  void RemoveSealImageCache(const COFD_MultiMedia* media);

 protected:
  // Stores `picture` (the cache then owns it); false when the medium already
  // has one (the caller keeps `picture`).
  bool AddSealImageToCache(const COFD_MultiMedia* media, const CCA_Dib* picture);
  // Lends the cached picture, or null.
  const CCA_Dib* GetCachedSealImage(const COFD_MultiMedia* media);

 private:
  static CCA_Dib* GetSealImage(const COFD_MultiMedia* media, const CCA_Size& size, void* context);
  // Whether `picture` fits beside what is kept (kMaxSealCacheBytes).
  bool CacheHasRoomFor(const CCA_Dib& picture);

  COFD_Document* document;
  CCA_ObjMap<CCA_String, const CCA_Dib*> cache;
  CCA_MutexObject mutex;
};

// Registers the device creator that every device and renderer of the library
// uses; null is stored as given. Call once, before any rendering: it is not
// synchronised with renders on other threads.
VARNEL_EXPORT void SetDeviceCreator(DeviceCreator creator, void* userData);

// Decodes seal data: a raster picture at its own size, or an OFD seal package
// whose first page is rendered at `dpi` (when positive) from its page size or
// else at width x height pixels. `isOfd` tells which it was; it is left
// unchanged for empty data and data of unknown kind (which prints "Found
// unknown seal image type" on standard output). A new bitmap, or null.
VARNEL_EXPORT CCA_Dib* ParseSealImage(unsigned char* data, unsigned int length, int width,
                                      int height, int dpi, bool& isOfd);

// The seal picture of a seal medium, through the seal plug-in; then as above.
VARNEL_EXPORT CCA_Dib* ParseSealImage(const COFD_MultiMedia* media, int renderMode,
                                      CRF_OESPlugin* plugin, void* pluginData, int width,
                                      int height, int dpi, bool& isOfd);

// Both of the above, saying in `report` (when given) why there is no bitmap.
// A raster picture of more than kMaxSealImagePixels pixels is refused by
// each form.
VARNEL_EXPORT CCA_Dib* ParseSealImage(unsigned char* data, unsigned int length, int width,
                                      int height, int dpi, bool& isOfd, SealImageReport* report);
VARNEL_EXPORT CCA_Dib* ParseSealImage(const COFD_MultiMedia* media, int renderMode,
                                      CRF_OESPlugin* plugin, void* pluginData, int width,
                                      int height, int dpi, bool& isOfd, SealImageReport* report);

// The finished seal picture: decoded at 300 dpi, crossed out, recoloured
// (colorMode 1 grey, 2 black, other values keep the colours) and blurred as
// `param.imageParam` asks, with the stamp text of `param.textParam` drawn over
// it. A null imageParam applies no effect; a null textParam draws no text and
// returns the picture. Null without a device creator (the data is then not
// read), for undecodable data, when the creator yields no device, or when the
// stamp text cannot be drawn (its font cannot be loaded).
VARNEL_EXPORT CCA_Dib* RenderSealImageWithStamp(unsigned char* data, unsigned int length,
                                                const RenderSealParam& param);

// Draws stamp text on the caller's device (layout 1 or 2 round, else
// straight). False when the font cannot be loaded or the device is null.
// Nothing that is not a finite number ever reaches the device: round text
// whose offset exceeds half the device size, or whose ellipse has a semi-axis
// of zero, draws nothing (still true); a glyph whose placement is not finite
// is skipped; a straight line at a non-finite angle is not drawn.
VARNEL_EXPORT bool AddStampOnDevice(ICA_Device* device, const RenderSealParam::TextParam& param);

// Appends the laid-out stamp text of a seal annotation (page millimetres) to
// `objects`: one object for a straight line, one per unit for round text
// (any non-zero layout). False, nothing appended, for a null seal, a font
// size of 0, empty text, a boundary of zero width or height, a font that
// cannot be loaded, no platform context, or round text whose ellipse has a
// semi-axis of zero (its positions would not be numbers). Straight text with
// a verticalAlign other than 0, 1, 2 gets no vertical extent (top, bottom and
// every y stay 0).
VARNEL_EXPORT bool GetSealImageTextRect(COFD_AnnotationSeal* seal,
                                        const RenderSealParam::TextParam& param,
                                        std::vector<TextObject>& objects);

// Digest of the data through the seal plug-in (stepwise in 16384-byte chunks
// where it supports that, else in one go), appended to `digest`. 0 on
// success, else the plug-in's status; -1, with no plug-in call, for a null
// plug-in or method, or null data with a non-zero length.
VARNEL_EXPORT int CalcDigest(unsigned char* data, unsigned int length, const char* digestMethod,
                             CRF_OESPlugin* plugin, void* pluginData, CCA_BinaryBuf& digest);

}  // namespace varnel

#endif  // VARNEL_VARNEL_H_
