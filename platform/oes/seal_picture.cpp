/*
 * Extracts the picture from seal data, or accepts the data itself when it is a bare picture. The
 * parsed object must match the requested source; its picture bytes are then sniffed for their
 * kind, and outputs are written only after that succeeds.
 */
#include "seal_picture.h"

#include <climits>

#include "platform/ca_picturekind.h"
#include "platform/crf_referenceoesplugin.h"
#include "ses/ses_model.h"

namespace oes {

namespace {

int ClampToInt(std::int64_t value) {
  // The bounds are compared in 64 bits before narrowing: 3000000000 becomes INT_MAX rather than a
  // wrapped value.
  return value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

}  // namespace

int ExtractSealPicture(const std::string& data, SealSource source, std::string& picture,
                       std::string& type, int& widthMm, int& heightMm) {
  ses::SesObject object = ses::ParseSesObject(
      ses::Bytes{reinterpret_cast<const unsigned char*>(data.data()), data.size()});
  const ses::SesSeal* seal = nullptr;
  if (source == SealSource::kSealFile && object.kind == ses::SesKind::kSeal) seal = &object.seal;
  if (source == SealSource::kSignedValue && object.kind == ses::SesKind::kSignature) {
    seal = &object.signature.seal;
  }
  if (!seal) {
    // Bare pictures stand in for seal data in some hosts' documents: they
    // are their own picture, with no size of their own.
    if (object.kind != ses::SesKind::kUnknown) return CRF_OES_NOT_SEAL_DATA;
    CA_PictureKind kind =
        CA_SniffPictureKind(reinterpret_cast<const unsigned char*>(data.data()), data.size());
    if (kind == CA_PictureKind::kUnknown) return CRF_OES_NOT_SEAL_DATA;
    picture = data;
    type = CA_PictureKindName(kind);
    widthMm = 0;
    heightMm = 0;
    return CRF_OES_OK;
  }
  const ses::Bytes& bytes = seal->picture.data;
  CA_PictureKind kind = CA_SniffPictureKind(bytes.data, bytes.size);
  if (kind == CA_PictureKind::kUnknown) return CRF_OES_NO_PICTURE;
  picture.assign(reinterpret_cast<const char*>(bytes.data), bytes.size);
  type = CA_PictureKindName(kind);
  widthMm = ClampToInt(seal->picture.widthMm);
  heightMm = ClampToInt(seal->picture.heightMm);
  return CRF_OES_OK;
}

}  // namespace oes
