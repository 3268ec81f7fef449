/*
 * Reduces seal data to the bytes to draw: data that parses as no seal structure goes back
 * unchanged, PKCS#7 is refused, and other structures are asked for their picture through the one
 * shared plug-in.
 */
#include "plugin.h"

#include "errors.h"
#include "platform/crf_referenceoesplugin.h"
#include "ses/ses_model.h"

namespace vpy {

CRF_OESPlugin* SealPlugin() {
  static CRF_ReferenceOESPlugin plugin;
  return &plugin;
}

std::vector<unsigned char> SealPictureBytes(const std::vector<unsigned char>& data,
                                            const std::string& name) {
  ses::SesObject object = ses::ParseSesObject(ses::Bytes{data.data(), data.size()});
  if (object.kind == ses::SesKind::kUnknown) return data;
  if (object.kind == ses::SesKind::kPkcs7) {
    throw Error(ErrorKind::kUnknownSealData,
                name + " is a PKCS#7 signature: it holds no seal picture");
  }
  std::string bytes(data.begin(), data.end());
  std::string picture, type;
  int widthMm = 0, heightMm = 0;
  // The same bytes serve as both inputs, so the caller need not know whether it holds a seal or a
  // signed value. The type and size are dropped.
  if (SealPlugin()->GetPictureFromBoth(bytes, bytes, picture, type, widthMm, heightMm) !=
      CRF_OES_OK) {
    throw Error(ErrorKind::kUnknownSealData,
                "the seal picture in " + name + " is of no known kind (its label says \"" +
                    object.AnySeal()->picture.type + "\")");
  }
  return std::vector<unsigned char>(picture.begin(), picture.end());
}

}  // namespace vpy
