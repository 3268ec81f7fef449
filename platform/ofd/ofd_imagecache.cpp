#include "ofd/ofd_imagecache.h"

#include <memory>
#include <string>
#include <utility>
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

// Whether a PDF or SVG reader draws the JPEG file as our decoder does: one
// or three components (four are often stored inverted, which only a marker
// of their writer tells), Huffman-coded (baseline, extended or progressive).
bool ReadsAlike(const std::vector<unsigned char>& jpeg) {
  if (jpeg.size() < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) return false;
  std::size_t at = 2;
  while (at + 4 <= jpeg.size()) {
    if (jpeg[at] != 0xFF) return false;
    const unsigned marker = jpeg[at + 1];
    if (marker == 0xFF) {
      ++at;
      continue;
    }
    const std::size_t length = (std::size_t(jpeg[at + 2]) << 8) | jpeg[at + 3];
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      if (marker > 0xC2 || at + 9 >= jpeg.size()) return false;
      const unsigned components = jpeg[at + 9];
      return components == 1 || components == 3;
    }
    if (marker == 0xDA || length < 2) return false;
    at += 2 + length;
  }
  return false;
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
      int format = CA_IMAGE_UNKNOWN;
      picture.reset(CA_LoadBitmapFromStream(reader, FormatOf(reader, *media),
                                            nullptr, nullptr, &format));
      reader->Release();
      // The device draws ARGB32 best; converting once here spares every draw.
      if (picture && picture->GetFormat() != CA_DIB_ARGB32) {
        picture.reset(picture->CloneConvert(CA_DIB_ARGB32, nullptr));
      }
      if (picture && format == CA_IMAGE_JPEG && ReadsAlike(bytes)) {
        picture->SetJpegSource(
            std::make_shared<const std::vector<unsigned char>>(std::move(bytes)));
      }
    }
  }
  if (!picture && why && why->empty()) *why = media->part + " is no picture that can be decoded";
  const CCA_Dib* raw = picture.get();
  images_[media->part] = std::move(picture);
  return raw;
}
