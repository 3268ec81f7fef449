/*
 * Decodes a picture part of a package into an ARGB32 bitmap on first request and hands out the
 * stored bitmap afterwards. One mutex covers lookup, decoding and insertion, so two threads asking
 * for the same part decode it once. The cache keeps ownership, and callers only borrow the
 * pointer.
 */
#include "ofd/ofd_imagecache.h"

#include <vector>

#include "ofd/ofd_resources.h"
#include "platform/ica_streamreader.h"

const CCA_Dib* OFD_ImageCache::Get(const COFD_Package::Impl& package, const OFD_MediaRes* media) {
  if (!media || media->part.empty()) return nullptr;
  std::lock_guard<std::mutex> lock(mutex_);
  auto hit = images_.find(media->part);
  if (hit != images_.end()) return hit->second.get();
  std::unique_ptr<CCA_Dib> picture;
  std::vector<unsigned char> bytes;
  if (package.ReadPart(media->part, bytes) && !bytes.empty()) {
    ICA_StreamReader* reader =
        ICA_StreamReader::CreateMemoryStreamReader(bytes.data(), bytes.size(), 0);
    if (reader) {
      picture.reset(CA_LoadBitmapFromStream(reader, 0, nullptr, nullptr, nullptr));
      reader->Release();
      // The device draws ARGB32 best; converting once here spares every draw.
      if (picture && picture->GetFormat() != CA_DIB_ARGB32) {
        picture.reset(picture->CloneConvert(CA_DIB_ARGB32, nullptr));
      }
    }
  }
  const CCA_Dib* raw = picture.get();
  // A failed read or decode is stored as null too, so a broken part is not tried again.
  images_[media->part] = std::move(picture);
  return raw;
}
