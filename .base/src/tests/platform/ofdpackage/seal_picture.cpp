/*
 * Finds a picture inside DER data by scanning for file signatures instead of parsing the
 * structure. A match counts only if the bytes just before it form an OCTET STRING header whose
 * length fits in the remaining data. The result points into the caller's vector and is valid only
 * as long as that is.
 */
#include "seal_picture.h"

#include <cstring>

namespace ofdtest {

namespace {

PictureKind Sniff(const unsigned char* p, std::size_t left) {
  static const unsigned char kPng[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (left >= 8 && std::memcmp(p, kPng, 8) == 0) return PictureKind::kRaster;
  if (left >= 6 && (std::memcmp(p, "GIF87a", 6) == 0 || std::memcmp(p, "GIF89a", 6) == 0)) {
    return PictureKind::kRaster;
  }
  if (left >= 3 && p[0] == 0xFF && p[1] == 0xD8 && p[2] == 0xFF) return PictureKind::kRaster;
  if (left >= 4 && std::memcmp(p, "PK\x03\x04", 4) == 0) return PictureKind::kOfd;
  return PictureKind::kNone;
}

// Length of the OCTET STRING whose content starts at `start`, or 0 when no
// header ending there says so.
std::size_t OctetStringLength(const std::vector<unsigned char>& der, std::size_t start) {
  if (start >= 2 && der[start - 2] == 0x04 && der[start - 1] < 0x80) return der[start - 1];
  for (std::size_t n = 1; n <= 4; ++n) {
    if (start < n + 2) break;
    std::size_t tag = start - n - 2;
    // Long form: for 04 82 01 2C before the content, n is 2 and the length is 0x012C = 300.
    if (der[tag] != 0x04 || der[tag + 1] != (0x80 | n)) continue;
    std::size_t length = 0;
    for (std::size_t i = 0; i < n; ++i) length = (length << 8) | der[tag + 2 + i];
    return length;
  }
  return 0;
}

}  // namespace

SealPicture FindSealPicture(const std::vector<unsigned char>& der) {
  SealPicture picture;
  if (der.empty()) return picture;
  PictureKind whole = Sniff(der.data(), der.size());
  if (whole != PictureKind::kNone) return {whole, der.data(), der.size()};
  // Starts at 2 because the shortest header, tag and length, takes two bytes.
  for (std::size_t i = 2; i < der.size(); ++i) {
    PictureKind kind = Sniff(der.data() + i, der.size() - i);
    if (kind == PictureKind::kNone) continue;
    std::size_t length = OctetStringLength(der, i);
    // A signature that turns up by chance is passed over and the scan goes on.
    if (length == 0 || length > der.size() - i) continue;
    return {kind, der.data() + i, length};
  }
  return picture;
}

}  // namespace ofdtest
