#ifndef VARNEL_PLATFORM_CRF_REFERENCEOESPLUGIN_H_
#define VARNEL_PLATFORM_CRF_REFERENCEOESPLUGIN_H_

#include <memory>
#include <string>

#include "ca_export.h"
#include "crf_oesplugin.h"

// Its statuses (CRF_OESStatus) and capability numbers are those of
// crf_oesplugin.h.

// The reference OES seal plug-in, usable by a host as it is and the model
// for wrapping a vendor's. It verifies nothing: pictures come out of seal
// structures as stored, and signature checks are verification's business.
//
// Pictures. Each request parses seal data with the SES model (both layouts)
// and hands back the seal picture's bytes as stored; `type` receives the
// kind told from those bytes (CA_PictureKindName: "PNG", "GIF", "BMP",
// "JPEG", "TIFF", "JBIG2" or "OFD"), never the stored label, and the two out integers the picture's
// width and height in millimetres as the seal states them. A picture of no known kind fails with
// CRF_OES_NO_PICTURE. Bytes that are no seal structure but a picture themselves (a raster picture
// or an OFD package) are handed back as they are, with both sizes 0. `pluginData` and `renderMode`
// are not used, nor the image-check hook that the library lends: the kind is told here.
//   GetPictureFromSecond: `sealFile` is a seal file (Seal.esl).
//   GetPictureFromFirst:  `signedValue` is a signed value (SignedValue.dat);
//                         its seal's picture.
//   GetPictureFromBoth:   the signed value's picture, else the seal file's.
// On failure the out arguments are left as they were.
//
// Digests, through OpenSSL's EVP by name or OID: SM3 ("SM3", "sm3",
// "1.2.156.10197.1.401"), SHA-256 ("SHA-256", "SHA256",
// "2.16.840.1.101.3.4.2.1"), SHA-1 ("SHA-1", "SHA1", "1.3.14.3.2.26") and
// MD5 ("MD5", "1.2.840.113549.2.5"); names are matched without regard to
// case. IsSupported(17) is true: DigestBegin opens a handle (never 0),
// DigestUpdate feeds it and DigestEnd returns the digest and closes it,
// also on failure. Handles may be used from several threads; one handle's
// chunks are taken in the order the calls arrive. DigestOnce digests all
// data at once. Digest bytes are raw (not encoded).
class CA_EXPORT CRF_ReferenceOESPlugin : public CRF_OESPlugin {
 public:
  CRF_ReferenceOESPlugin();
  ~CRF_ReferenceOESPlugin() override;
  CRF_ReferenceOESPlugin(const CRF_ReferenceOESPlugin&) = delete;
  CRF_ReferenceOESPlugin& operator=(const CRF_ReferenceOESPlugin&) = delete;

  int IsSupported(int capability) override;
  int GetPictureFromBoth(const std::string& sealFile, const std::string& signedValue,
                         std::string& picture, std::string& type, int& widthMm,
                         int& heightMm) override;
  int GetPictureFromFirst(void* pluginData, const std::string& signedValue, int renderMode,
                          std::string& picture, std::string& type, int& widthMm,
                          int& heightMm) override;
  int GetPictureFromSecond(void* pluginData, const std::string& sealFile, int renderMode,
                           std::string& picture, std::string& type, int& widthMm,
                           int& heightMm) override;
  int DigestOnce(void* pluginData, const std::string& data, const char* method,
                 std::string& digest) override;
  int DigestBegin(void* pluginData, int& handle, const char* method) override;
  int DigestUpdate(void* pluginData, int handle, const std::string& chunk) override;
  int DigestEnd(void* pluginData, int handle, std::string& digest) override;

  // Digest handles still open (begun and not ended).
  int OpenDigestCount() const;

 private:
  class Sessions;
  std::unique_ptr<Sessions> sessions_;
};

#endif  // VARNEL_PLATFORM_CRF_REFERENCEOESPLUGIN_H_
