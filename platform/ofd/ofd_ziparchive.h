#ifndef VARNEL_PLATFORM_OFD_OFD_ZIPARCHIVE_H_
#define VARNEL_PLATFORM_OFD_OFD_ZIPARCHIVE_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ofd/ofd_zip.h"

// A ZIP container read in place from memory, with the limits that keep a
// hostile package from exhausting memory. Failures come with one line that
// names the cause ("too many entries (100000 > 20000)"); running out of
// memory throws std::bad_alloc instead, as it is no fault of the data.
// Entries may be read from any number of threads at once: a libzip archive
// reads one entry at a time, so each concurrent reader borrows its own
// archive over the same bytes.
class OFD_ZipArchive {
 public:
  OFD_ZipArchive();
  ~OFD_ZipArchive();
  OFD_ZipArchive(OFD_ZipArchive&& other) noexcept;
  OFD_ZipArchive& operator=(OFD_ZipArchive&& other) noexcept;

  struct Limits {
    long long maxEntries;
    long long maxEntryBytes;
    long long maxTotalBytes;
  };
  // Sees the inflated bytes as they come; false (with `error` set) stops
  // the read, which then fails with that error.
  using ChunkCheck =
      std::function<bool(const unsigned char* data, std::size_t size, std::string& error)>;

  // The bytes must outlive the archive. False for data that is no ZIP, or
  // whose directory is past the limits (entry count, declared sizes).
  bool Open(const unsigned char* data, std::size_t size, const Limits& limits,
            std::string& error);
  bool IsOpen() const { return open_; }
  // Whether a name in the directory of the ZIP data holds a NUL byte.
  static bool NameHoldsNul(const unsigned char* data, std::size_t size);

  // File entries (folders left out), in directory order.
  const std::vector<std::string>& names() const { return names_; }
  // The size entry `index` of names() declares for its inflated bytes; a
  // read finds out whether it holds.
  unsigned long long DeclaredSize(std::size_t index) const { return sizes_[index]; }
  // Inflates entry `index` of names(). False for an entry that is corrupt,
  // fails its checksum, inflates past its declared size or the per-entry
  // limit, or is stopped by `check`; `out` is then unchanged.
  bool Read(std::size_t index, std::vector<unsigned char>& out, std::string& error,
            const ChunkCheck& check = ChunkCheck()) const;

 private:
  struct Readers;
  // An archive for one read: an idle one, or a new one over the bytes.
  OFD_ZipPtr Borrow() const;
  void GiveBack(OFD_ZipPtr zip) const;
  bool ReadWith(zip_t* zip, std::size_t index, std::vector<unsigned char>& out,
                std::string& error, const ChunkCheck& check) const;

  bool open_ = false;
  const unsigned char* data_ = nullptr;
  std::size_t size_ = 0;
  std::unique_ptr<Readers> readers_;
  std::vector<std::string> names_;
  std::vector<zip_uint64_t> indices_;
  std::vector<zip_uint64_t> sizes_;
  Limits limits_{0, 0, 0};
};

#endif  // VARNEL_PLATFORM_OFD_OFD_ZIPARCHIVE_H_
