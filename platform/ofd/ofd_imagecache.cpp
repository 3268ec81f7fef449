/*
 * Answers a request for a resource's picture from the map, or reads, decodes and converts the part
 * on a miss. Requests without a resource or a part are turned away before the lock is taken. The
 * outcome is stored either way, so a part that failed is not read again on the next request.
 */
#include "ofd/ofd_imagecache.h"

#include <string>
#include <vector>

#include "ofd/ofd_resources.h"
#include "platform/ica_streamreader.h"

namespace {

bool IsJbig2Name(const std::string& format) {
  std::string upper;
  for (char c : format) upper += (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
  return upper == "JBIG2" || upper == "GBIG2";
}

// JBIG2 embedded streams have no signature to sniff: only the declared
// format tells them apart. A recognised signature wins over the declaration.
int FormatOf(ICA_StreamReader* reader, const OFD_MediaRes& media) {
  if (IsJbig2Name(media.format) && CA_GetImageFormat(reader) == CA_IMAGE_UNKNOWN) {
    return CA_IMAGE_JBIG2;
  }
  return CA_IMAGE_UNKNOWN;
}

}  // namespace

const CCA_Dib* OFD_ImageCache::Get(const COFD_Package::Impl& package, const OFD_MediaRes* media,
                                   std::string* why) {
  if (!media) {
    if (why) *why = "it names no image resource";
    return nullptr;
  }
  if (media->part.empty()) {
    if (why) *why = "its file " + media->writtenFile + " is not in the package";
    return nullptr;
  }
  // Held through reading and decoding too, so two threads asking for one part cannot both decode
  // it.
  std::lock_guard<std::mutex> lock(mutex_);
  auto hit = images_.find(media->part);
  if (hit != images_.end()) return hit->second.get();
  std::unique_ptr<CCA_Dib> picture;
  std::vector<unsigned char> bytes;
  std::string error;
  if (!package.ReadPart(media->part, bytes, &error)) {
    if (why) *why = error;
  } else if (bytes.empty()) {
    if (why) *why = media->part + " is empty";
  } else {
    ICA_StreamReader* reader =
        ICA_StreamReader::CreateMemoryStreamReader(bytes.data(), bytes.size(), 0);
    if (reader) {
      picture.reset(CA_LoadBitmapFromStream(reader, FormatOf(reader, *media),
                                            nullptr, nullptr, nullptr));
      reader->Release();
      // The device draws ARGB32 best; converting once here spares every draw.
      if (picture && picture->GetFormat() != CA_DIB_ARGB32) {
        picture.reset(picture->CloneConvert(CA_DIB_ARGB32, nullptr));
      }
    }
  }
  // A reason set by an earlier step is kept; this one covers a failed decode or conversion.
  if (!picture && why && why->empty()) *why = media->part + " is no picture that can be decoded";
  const CCA_Dib* raw = picture.get();
  // Moving the unique_ptr leaves the picture where it is, so raw stays valid as long as the map
  // entry does.
  images_[media->part] = std::move(picture);
  return raw;
}
