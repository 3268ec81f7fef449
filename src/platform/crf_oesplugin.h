#ifndef VARNEL_PLATFORM_CRF_OESPLUGIN_H_
#define VARNEL_PLATFORM_CRF_OESPLUGIN_H_

/// \file
/// The seal plug-in a host hands to the library: how seal pictures and
/// digests are asked for, what every parameter carries and which statuses
/// and capability numbers the library knows.

#include <string>

/// Statuses of the plug-in's operations. The library tells only 0 from the
/// rest; a plug-in of its own may return any other non-zero value for a
/// failure, these are the reference plug-in's (crf_referenceoesplugin.h).
enum CRF_OESStatus : int {
  CRF_OES_OK = 0,              ///< success
  CRF_OES_NOT_SEAL_DATA = 1,   ///< neither a seal file nor a signed value (of that request)
  CRF_OES_NO_PICTURE = 2,      ///< the seal's picture is empty or of no known kind
  CRF_OES_UNKNOWN_METHOD = 3,  ///< a digest method the plug-in does not know
  CRF_OES_UNKNOWN_HANDLE = 4,  ///< a digest handle that is not open
  CRF_OES_DIGEST_FAILED = 5,   ///< the digest itself failed
};

/// Capability number of the stepwise digest (DigestBegin, DigestUpdate,
/// DigestEnd): when IsSupported(CRF_OES_STEPWISE_DIGEST) is non-zero, CalcDigest
/// feeds the data in chunks of at most 16 KiB; otherwise it calls DigestOnce.
/// The library asks for no other capability.
constexpr int CRF_OES_STEPWISE_DIGEST = 17;

/// The host's wrapper of an OES seal plug-in. The library only calls these
/// operations and writes the image-check hook. Every operation but
/// IsSupported returns 0 (CRF_OES_OK) on success and leaves its out
/// parameters as they were on failure.
///
/// Seal pictures. For a seal annotation the library reads the seal's two
/// stored streams, the seal file (`sealFile`, Seal.esl, also called the
/// second stream) and the signed value (`signedValue`, SignedValue.dat, the
/// first), either of which may be empty, and asks in this order until one
/// call succeeds: GetPictureFromSecond, GetPictureFromFirst,
/// GetPictureFromBoth. A success gives the picture's bytes (a raster picture
/// or an OFD seal package), its kind and the seal's size in millimetres as
/// the seal states it (0 when unknown); the library tells the kind from the
/// bytes again itself.
///
/// Render mode. `renderMode` is the host's RenderSealParam::ImageParam::
/// renderMode, handed through as it is: 0 is display, whose decoded raster
/// pictures the library caches per medium; any other value bypasses that
/// cache, and 1 also draws the seal's appearance for print (the render
/// context's print flag: annotations marked Print rather than those not
/// marked NoView). What else a mode means is the plug-in's business.
///
/// `pluginData` is the host's datum, handed through from the call that
/// asked (RenderSignature, ParseSealImage, CalcDigest) and never read.
///
/// Threads: the library calls a plug-in from whichever threads render with
/// it; a plug-in shared by renders on several threads must take such calls
/// at once (or each thread gets its own). The hook is written only while it
/// does not yet hold the library's check, with an atomic exchange, so after
/// the first render the library only reads it.
class CRF_OESPlugin {
 public:
  /// Lent by the library before its first request: tells whether `length`
  /// bytes at `data` are a raster picture the platform decodes. A plug-in
  /// may use it to tell pictures from other payloads; it owns nothing.
  bool (*imageCheck)(unsigned char* data, int length) = nullptr;

  /// Non-zero when the plug-in has `capability` (CRF_OES_STEPWISE_DIGEST).
  virtual int IsSupported(int capability) = 0;

  /// The picture from both streams at once: the last of the three requests.
  /// \param sealFile    the seal file's bytes ("" when the seal has none)
  /// \param signedValue the signed value's bytes ("" when none)
  /// \param picture     receives the picture's bytes
  /// \param type        receives its kind ("PNG", "OFD", ...)
  /// \param widthMm     receives the seal's width in millimetres, 0 when unknown
  /// \param heightMm    receives its height in millimetres, 0 when unknown
  virtual int GetPictureFromBoth(const std::string& sealFile, const std::string& signedValue,
                                 std::string& picture, std::string& type, int& widthMm,
                                 int& heightMm) = 0;
  /// The picture of the signed value's seal: the second request.
  /// \param pluginData  the host's datum
  /// \param signedValue the signed value's bytes ("" when none)
  /// \param renderMode  the host's render mode (see the class)
  /// \param picture, type, widthMm, heightMm as for GetPictureFromBoth
  virtual int GetPictureFromFirst(void* pluginData, const std::string& signedValue,
                                  int renderMode, std::string& picture, std::string& type,
                                  int& widthMm, int& heightMm) = 0;
  /// The picture of the seal file: the first request.
  /// \param pluginData the host's datum
  /// \param sealFile   the seal file's bytes ("" when none)
  /// \param renderMode the host's render mode (see the class)
  /// \param picture, type, widthMm, heightMm as for GetPictureFromBoth
  virtual int GetPictureFromSecond(void* pluginData, const std::string& sealFile, int renderMode,
                                   std::string& picture, std::string& type, int& widthMm,
                                   int& heightMm) = 0;

  /// The digest of `data` at once.
  /// \param pluginData the host's datum
  /// \param data       the bytes to digest
  /// \param method     the digest's name or OID as the caller gave it ("SM3",
  ///                   "1.2.156.10197.1.401")
  /// \param digest     receives the raw digest bytes
  virtual int DigestOnce(void* pluginData, const std::string& data, const char* method,
                         std::string& digest) = 0;
  /// Opens a stepwise digest of `method`; `handle` receives its number.
  virtual int DigestBegin(void* pluginData, int& handle, const char* method) = 0;
  /// Feeds the next `chunk` of the data to the digest `handle`.
  virtual int DigestUpdate(void* pluginData, int handle, const std::string& chunk) = 0;
  /// Closes the digest `handle` (also after a failed update) and gives its
  /// raw bytes in `digest`.
  virtual int DigestEnd(void* pluginData, int handle, std::string& digest) = 0;

 protected:
  virtual ~CRF_OESPlugin() = default;
};

#endif  // VARNEL_PLATFORM_CRF_OESPLUGIN_H_
