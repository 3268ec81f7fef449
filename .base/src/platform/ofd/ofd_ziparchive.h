#ifndef VARNEL_PLATFORM_OFD_OFD_ZIPARCHIVE_H_
#define VARNEL_PLATFORM_OFD_OFD_ZIPARCHIVE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ofd/ofd_zip.h"

// A ZIP container read in place from memory, with the limits that keep a
// hostile package from exhausting memory.
class OFD_ZipArchive {
 public:
  struct Limits {
    long long maxEntries;
    long long maxEntryBytes;
    long long maxTotalBytes;
  };

  // The bytes must outlive the archive. False for data that is no ZIP, or
  // whose directory is past the limits (entry count, declared sizes).
  bool Open(const unsigned char* data, std::size_t size, const Limits& limits);
  bool IsOpen() const { return static_cast<bool>(zip_); }

  // File entries (folders left out), in directory order.
  const std::vector<std::string>& names() const { return names_; }
  // Inflates entry `index` of names(). False for an entry that is corrupt,
  // fails its checksum, or inflates past its declared size or the per-entry
  // limit; `out` is then unchanged.
  bool Read(std::size_t index, std::vector<unsigned char>& out) const;

 private:
  OFD_ZipPtr zip_;
  std::vector<std::string> names_;
  std::vector<zip_uint64_t> indices_;
  std::vector<zip_uint64_t> sizes_;
  Limits limits_{0, 0, 0};
};

#endif  // VARNEL_PLATFORM_OFD_OFD_ZIPARCHIVE_H_
