/*
 * Takes the picture out of seal data without verifying anything. The three picture getters choose
 * an input and hand it to Extract, which returns a whole image or ZIP package unchanged and
 * otherwise walks the DER until FindPicture meets a picture record. The walk works with offsets
 * into the input and copies bytes only once the record is found. Status 0 means success; on
 * failure the picture and type strings are left alone.
 */
#include "seal_data_plugin.h"

#include <cstddef>

namespace cli {

namespace {

constexpr int kFailed = 1;
constexpr int kMaxDepth = 32;

// Holds offsets into the DER string, not a copy, so it has meaning only together with that string.
struct Tlv {
  unsigned char tag = 0;
  std::size_t start = 0;  // of the contents
  std::size_t length = 0;
};

// One DER element at `at` within [at, end); false when it does not fit.
bool ReadTlv(const std::string& der, std::size_t at, std::size_t end, Tlv& tlv, std::size_t& next) {
  if (at + 2 > end) return false;
  tlv.tag = static_cast<unsigned char>(der[at]);
  // High tag numbers do not occur in seal structures.
  if ((tlv.tag & 0x1F) == 0x1F) return false;
  unsigned char first = static_cast<unsigned char>(der[at + 1]);
  std::size_t pos = at + 2;
  std::size_t length = first;
  if (first & 0x80) {
    int bytes = first & 0x7F;
    // A count of 0 marks an indefinite length, which DER forbids. At most four length bytes are
    // read, and they must lie before the end.
    if (bytes == 0 || bytes > 4 || pos + bytes > end) return false;
    length = 0;
    // For 30 82 01 34 the length goes from 0 to 1 to 0x134, which is 308; the contents start 4
    // bytes after the tag's position.
    for (int i = 0; i < bytes; ++i) length = length << 8 | static_cast<unsigned char>(der[pos++]);
  }
  // Compared by subtraction, as pos never exceeds end here, while pos + length could wrap where
  // size_t has 32 bits.
  if (length > end - pos) return false;
  tlv.start = pos;
  tlv.length = length;
  next = pos + length;
  return true;
}

bool Children(const std::string& der, const Tlv& parent, Tlv* out, int wanted, int& count) {
  count = 0;
  std::size_t at = parent.start;
  std::size_t end = parent.start + parent.length;
  while (at < end) {
    Tlv child;
    std::size_t next = 0;
    if (!ReadTlv(der, at, end, child, next)) return false;
    // Stores no more than the wanted children but counts them all, so the caller can tell exactly
    // four fields from five.
    if (count < wanted) out[count] = child;
    ++count;
    at = next;
  }
  return true;
}

// Depth first through constructed elements, and into OCTET STRINGs that hold
// DER themselves (signed blocks wrap the seal that way).
bool FindPicture(const std::string& der, std::size_t at, std::size_t end, int depth, Tlv& type,
                 Tlv& data) {
  // Bounds the recursion on hostile or odd nesting: a record under 32 wrappers is still found, one
  // under 33 is not.
  if (depth > kMaxDepth) return false;
  while (at < end) {
    Tlv element;
    std::size_t next = 0;
    // A malformed element ends the scan of this level only; the calling level goes on with its
    // next element.
    if (!ReadTlv(der, at, end, element, next)) return false;
    if (element.tag == 0x30) {
      Tlv parts[4];
      int count = 0;
      if (Children(der, element, parts, 4, count) && count == 4 && parts[0].tag == 0x16 &&
          parts[1].tag == 0x04 && parts[2].tag == 0x02 && parts[3].tag == 0x02) {
        type = parts[0];
        data = parts[1];
        return true;
      }
    }
    // Bit 0x20 marks an element made of others, such as 0x30 or the context tag 0xA0.
    bool constructed = (element.tag & 0x20) != 0;
    // The length test comes before the byte is read. A first byte of 0x30 is only a hint: if the
    // contents do not parse, the scan moves on.
    bool wrapped = element.tag == 0x04 && element.length > 0 &&
                   static_cast<unsigned char>(der[element.start]) == 0x30;
    if ((constructed || wrapped) &&
        FindPicture(der, element.start, element.start + element.length, depth + 1, type, data)) {
      return true;
    }
    at = next;
  }
  return false;
}

bool LooksLikeZip(const std::string& data) { return data.compare(0, 4, "PK\x03\x04") == 0; }

}  // namespace

int SealDataPlugin::Extract(const std::string& data, std::string& picture, std::string& type) {
  if (data.empty()) return kFailed;
  unsigned char* bytes = reinterpret_cast<unsigned char*>(const_cast<char*>(data.data()));
  // The image check takes an int length, so larger data skips it.
  bool raster = imageCheck && data.size() <= 0x7FFFFFFF &&
                imageCheck(bytes, static_cast<int>(data.size()));
  if (raster || LooksLikeZip(data)) {
    picture = data;
    type = raster ? "image" : "ofd";
    return 0;
  }
  Tlv typeTlv, dataTlv;
  if (!FindPicture(data, 0, data.size(), 0, typeTlv, dataTlv)) return kFailed;
  // The bytes are returned as the record holds them, with the type text it names, and are not
  // decoded here.
  picture = data.substr(dataTlv.start, dataTlv.length);
  type = data.substr(typeTlv.start, typeTlv.length);
  return 0;
}

int SealDataPlugin::IsSupported(int) { return 0; }

int SealDataPlugin::GetPictureFromBoth(const std::string& second, const std::string& first,
                                       std::string& picture, std::string& type, int&, int&) {
  // The second input is used only when the first is empty, not when the first holds no picture.
  return Extract(first.empty() ? second : first, picture, type);
}

int SealDataPlugin::GetPictureFromFirst(void*, const std::string& first, int,
                                        std::string& picture, std::string& type, int&, int&) {
  return Extract(first, picture, type);
}

int SealDataPlugin::GetPictureFromSecond(void*, const std::string& second, int,
                                         std::string& picture, std::string& type, int&, int&) {
  return Extract(second, picture, type);
}

int SealDataPlugin::DigestOnce(void*, const std::string&, const char*, std::string&) {
  return kFailed;
}
int SealDataPlugin::DigestBegin(void*, int&, const char*) { return kFailed; }
int SealDataPlugin::DigestUpdate(void*, int, const std::string&) { return kFailed; }
int SealDataPlugin::DigestEnd(void*, int, std::string&) { return kFailed; }

}  // namespace cli
