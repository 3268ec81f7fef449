/*
 * Swaps a seal structure for the picture inside it, in place, and lets other bytes through
 * untouched.
 */
#include "seal_structure.h"

#include "platform/crf_referenceoesplugin.h"
#include "ses/ses_model.h"

namespace cli {

bool TakeSealPicture(const std::string& path, std::vector<unsigned char>& data,
                     std::string& error) {
  ses::SesObject object = ses::ParseSesObject(ses::Bytes{data.data(), data.size()});
  // Not a seal structure: success, with data unchanged.
  if (object.kind == ses::SesKind::kUnknown) return true;
  if (object.kind == ses::SesKind::kPkcs7) {
    error = path + " is a PKCS#7 signature: it holds no seal picture";
    return false;
  }
  // The plug-in is asked as a page render asks it: signed value first.
  CRF_ReferenceOESPlugin plugin;
  // One copy serves as both arguments below, as signed value and as seal.
  std::string bytes(data.begin(), data.end());
  std::string picture, type;
  int widthMm = 0, heightMm = 0;
  if (plugin.GetPictureFromBoth(bytes, bytes, picture, type, widthMm, heightMm) != CRF_OES_OK) {
    error = "the seal picture in " + path + " is of no known kind (its label says \"" +
            object.AnySeal()->picture.type + "\")";
    return false;
  }
  // Reached only on success, so a failure leaves data intact. object was parsed over this buffer
  // and is not used afterwards.
  data.assign(picture.begin(), picture.end());
  return true;
}

}  // namespace cli
