#ifndef VARNEL_TESTS_PLATFORM_OFDPACKAGE_SEAL_PICTURE_H_
#define VARNEL_TESTS_PLATFORM_OFDPACKAGE_SEAL_PICTURE_H_

#include <cstddef>
#include <vector>

namespace ofdtest {

enum class PictureKind { kNone, kRaster, kOfd };

struct SealPicture {
  PictureKind kind = PictureKind::kNone;
  const unsigned char* data = nullptr;
  std::size_t size = 0;
};

// The picture inside seal data (a seal file or a SignedValue): the first
// OCTET STRING whose content starts with a PNG, GIF, JPEG or ZIP signature.
// Bytes that are themselves a picture or a package are returned whole.
SealPicture FindSealPicture(const std::vector<unsigned char>& der);

}  // namespace ofdtest

#endif  // VARNEL_TESTS_PLATFORM_OFDPACKAGE_SEAL_PICTURE_H_
