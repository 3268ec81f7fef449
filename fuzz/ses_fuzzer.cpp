// Seal structures through the DER reader, the SES model and the reference
// plug-in, which asks the picture sniffers about whatever picture it finds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/crf_referenceoesplugin.h"
#include "ses/ses_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ses::DerError error;
  ses::DerCheckTree(ses::Bytes{data, size}, error);
  ses::SesObject object = ses::ParseSesObject(ses::Bytes{data, size});
  if (const ses::SesSeal* seal = object.AnySeal()) ses::MakerSignedBytes(*seal);
  for (const ses::Pkcs7SignerInfo& signer : object.pkcs7.signers) {
    ses::Pkcs7SignedBytes(object.pkcs7, signer);
  }
  static CRF_ReferenceOESPlugin plugin;
  std::string bytes(reinterpret_cast<const char*>(data), size), picture, type;
  int width = 0, height = 0;
  plugin.GetPictureFromBoth(bytes, bytes, picture, type, width, height);
  return 0;
}
