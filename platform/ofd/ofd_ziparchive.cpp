#include "ofd/ofd_ziparchive.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "ofd/ofd_sizes.h"

namespace {

// libzip reports a failed allocation like any other error; it must not pass
// for a damaged archive.
void ThrowIfOutOfMemory(int zipError) {
  if (zipError == ZIP_ER_MEMORY) throw std::bad_alloc();
}

std::string Quoted(const std::string& name) {
  std::string shown = name.size() > 200 ? name.substr(0, 200) + "..." : name;
  return "\"" + shown + "\"";
}

std::uint32_t Le16(const unsigned char* at) { return std::uint32_t(at[0]) | (std::uint32_t(at[1]) << 8); }
std::uint32_t Le32(const unsigned char* at) { return Le16(at) | (Le16(at + 2) << 16); }
std::uint64_t Le64(const unsigned char* at) { return Le32(at) | (std::uint64_t(Le32(at + 4)) << 32); }

}  // namespace

// libzip hands names out as C strings, so such a name would pass for its
// prefix. The directory is found as libzip finds it; where it cannot be,
// libzip refuses the archive anyway, and nothing is said.
bool OFD_ZipArchive::NameHoldsNul(const unsigned char* data, std::size_t size) {
  const std::size_t kEnd = 22;
  if (size < kEnd) return false;
  std::size_t end = size - kEnd;
  for (std::size_t back = 0;; ++back) {
    if (Le32(data + end) == 0x06054B50 && Le16(data + end + 20) == back) break;
    if (end == 0 || back == 0xFFFF) return false;
    --end;
  }
  std::uint64_t count = Le16(data + end + 10);
  std::uint64_t start = Le32(data + end + 16);
  if ((count == 0xFFFF || start == 0xFFFFFFFFu) && end >= 20 &&
      Le32(data + end - 20) == 0x07064B50) {
    std::uint64_t end64 = Le64(data + end - 20 + 8);
    if (end64 > size || size - end64 < 56 || Le32(data + end64) != 0x06064B50) return false;
    count = Le64(data + end64 + 32);
    start = Le64(data + end64 + 48);
  }
  std::uint64_t at = start;
  for (std::uint64_t i = 0; i < count; ++i) {
    if (at > size || size - at < 46 || Le32(data + at) != 0x02014B50) return false;
    const std::size_t nameLength = Le16(data + at + 28);
    const std::uint64_t next = at + 46 + nameLength + Le16(data + at + 30) + Le16(data + at + 32);
    if (next > size) return false;
    if (std::memchr(data + at + 46, 0, nameLength)) return true;
    at = next;
  }
  return false;
}

namespace {

std::string EntryReadError(const std::string& name, int zipError) {
  switch (zipError) {
    case ZIP_ER_CRC:
      return "entry " + Quoted(name) + " fails its checksum";
    case ZIP_ER_COMPNOTSUPP:
      return "entry " + Quoted(name) + " uses a compression method that is not supported";
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
      return "entry " + Quoted(name) + " is encrypted";
    default:
      return "entry " + Quoted(name) + " is damaged";
  }
}

}  // namespace

// Idle archives over the same bytes, as many as reads have ever overlapped.
struct OFD_ZipArchive::Readers {
  std::mutex mutex;
  std::vector<OFD_ZipPtr> idle;
};

OFD_ZipArchive::OFD_ZipArchive() : readers_(new Readers) {}
OFD_ZipArchive::~OFD_ZipArchive() = default;

OFD_ZipArchive::OFD_ZipArchive(OFD_ZipArchive&& other) noexcept
    : readers_(new (std::nothrow) Readers) {
  *this = std::move(other);
}

// What is moved from is left closed, as a new archive.
OFD_ZipArchive& OFD_ZipArchive::operator=(OFD_ZipArchive&& other) noexcept {
  if (this == &other) return *this;
  std::swap(readers_, other.readers_);
  open_ = other.open_;
  data_ = other.data_;
  size_ = other.size_;
  names_ = std::move(other.names_);
  indices_ = std::move(other.indices_);
  sizes_ = std::move(other.sizes_);
  limits_ = other.limits_;
  other.open_ = false;
  other.names_.clear();
  other.indices_.clear();
  other.sizes_.clear();
  if (other.readers_) other.readers_->idle.clear();
  return *this;
}

OFD_ZipPtr OFD_ZipArchive::Borrow() const {
  {
    std::lock_guard<std::mutex> lock(readers_->mutex);
    if (!readers_->idle.empty()) {
      OFD_ZipPtr zip = std::move(readers_->idle.back());
      readers_->idle.pop_back();
      return zip;
    }
  }
  // The directory was checked when the archive opened; the same bytes give
  // the same entries at the same indices.
  zip_error_t zipError;
  zip_error_init(&zipError);
  OFD_ZipSourcePtr source(zip_source_buffer_create(data_, size_, 0, &zipError));
  OFD_ZipPtr zip(source ? zip_open_from_source(source.get(), ZIP_RDONLY, &zipError) : nullptr);
  int code = zip_error_code_zip(&zipError);
  zip_error_fini(&zipError);
  if (zip) source.release();  // the archive owns it now
  if (!zip) ThrowIfOutOfMemory(code);
  return zip;
}

void OFD_ZipArchive::GiveBack(OFD_ZipPtr zip) const {
  std::lock_guard<std::mutex> lock(readers_->mutex);
  try {
    readers_->idle.push_back(std::move(zip));
  } catch (const std::bad_alloc&) {
    // One archive fewer to reuse; `zip` is released.
  }
}

bool OFD_ZipArchive::Open(const unsigned char* data, std::size_t size, const Limits& limits,
                          std::string& error) {
  if (!data || size == 0) {
    error = "empty file";
    return false;
  }
  // Bytes before the archive would make one file two things at once (a
  // picture to one reader, a package to another): a package starts with its
  // first entry, or with its end record when it has none.
  if (size < 4 || (std::memcmp(data, "PK\3\4", 4) != 0 && std::memcmp(data, "PK\5\6", 4) != 0)) {
    error = "not a ZIP archive";
    return false;
  }
  zip_error_t zipError;
  zip_error_init(&zipError);
  OFD_ZipSourcePtr source(zip_source_buffer_create(data, size, 0, &zipError));
  if (!source) {
    int code = zip_error_code_zip(&zipError);
    zip_error_fini(&zipError);
    ThrowIfOutOfMemory(code);
    error = "not a ZIP archive";
    return false;
  }
  OFD_ZipPtr zip(zip_open_from_source(source.get(), ZIP_RDONLY, &zipError));
  int code = zip_error_code_zip(&zipError);
  zip_error_fini(&zipError);
  if (!zip) {
    ThrowIfOutOfMemory(code);
    error = code == ZIP_ER_NOZIP ? "not a ZIP archive" : "a damaged ZIP archive";
    return false;
  }
  source.release();  // the archive owns it now

  zip_int64_t count = zip_get_num_entries(zip.get(), 0);
  if (count < 0) {
    error = "a damaged ZIP archive";
    return false;
  }
  if (count > limits.maxEntries) {
    error = "too many entries (" + std::to_string(count) + " > " +
            std::to_string(limits.maxEntries) + ")";
    return false;
  }
  std::vector<std::string> names;
  std::vector<zip_uint64_t> indices;
  std::vector<zip_uint64_t> sizes;
  long long total = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(zip.get(), zip_uint64_t(i), 0, &stat) != 0 ||
        !(stat.valid & ZIP_STAT_NAME) || !(stat.valid & ZIP_STAT_SIZE)) {
      ThrowIfOutOfMemory(zip_error_code_zip(zip_get_error(zip.get())));
      error = "a damaged ZIP directory (entry " + std::to_string(i) + ")";
      return false;
    }
    std::string name(stat.name);
    if (name.empty() || name.back() == '/') continue;
    if (stat.size > zip_uint64_t(limits.maxEntryBytes)) {
      error = "entry " + Quoted(name) + " declares " +
              OFD_FormatBytes(static_cast<long long>(stat.size)) + ", more than the " +
              OFD_FormatBytes(limits.maxEntryBytes) + " limit";
      return false;
    }
    total += static_cast<long long>(stat.size);
    if (total > limits.maxTotalBytes) {
      error = "the entries declare more than " + OFD_FormatBytes(limits.maxTotalBytes) +
              " together, the limit of a package";
      return false;
    }
    names.push_back(name);
    indices.push_back(zip_uint64_t(i));
    sizes.push_back(stat.size);
  }
  // The archive that read the directory serves the first reader too.
  if (!readers_) readers_.reset(new Readers);
  readers_->idle.clear();
  readers_->idle.push_back(std::move(zip));
  open_ = true;
  data_ = data;
  size_ = size;
  names_ = std::move(names);
  indices_ = std::move(indices);
  sizes_ = std::move(sizes);
  limits_ = limits;
  return true;
}

bool OFD_ZipArchive::Read(std::size_t index, std::vector<unsigned char>& out, std::string& error,
                          const ChunkCheck& check) const {
  if (!open_ || index >= names_.size()) {
    error = "no such entry";
    return false;
  }
  OFD_ZipPtr zip = Borrow();
  if (!zip) {
    error = "a damaged ZIP archive";
    return false;
  }
  // Given back on every path, an exception too; libzip's state of a failed
  // read is cleared by the next zip_fopen_index.
  struct Return {
    const OFD_ZipArchive* archive;
    OFD_ZipPtr& zip;
    ~Return() { archive->GiveBack(std::move(zip)); }
  } giveBack{this, zip};
  return ReadWith(zip.get(), index, out, error, check);
}

bool OFD_ZipArchive::ReadWith(zip_t* zip, std::size_t index, std::vector<unsigned char>& out,
                              std::string& error, const ChunkCheck& check) const {
  const std::string& name = names_[index];
  OFD_ZipFilePtr file(zip_fopen_index(zip, indices_[index], 0));
  if (!file) {
    int code = zip_error_code_zip(zip_get_error(zip));
    ThrowIfOutOfMemory(code);
    error = EntryReadError(name, code);
    return false;
  }
  // The declared size is only a claim: the inflated bytes are counted as they
  // come, and one byte past the claim is enough to refuse the entry. They
  // are inflated straight into the result, a piece at a time, so that a
  // false claim costs no more memory than the bytes that really come.
  const zip_uint64_t declared = sizes_[index];
  const std::size_t kPiece = 1 << 20;
  std::vector<unsigned char> bytes;
  bytes.reserve(static_cast<std::size_t>(declared));
  for (;;) {
    std::size_t have = bytes.size();
    // Past the claim one byte is asked for, into a byte of its own (growing
    // the result would move it): any byte there refuses the entry.
    unsigned char past = 0;
    std::size_t want = have < declared ? std::min<zip_uint64_t>(kPiece, declared - have) : 1;
    if (have < declared) bytes.resize(have + want);
    zip_int64_t got = zip_fread(file.get(), have < declared ? bytes.data() + have : &past, want);
    if (have >= declared && got > 0) {
      error = "entry " + Quoted(name) + " inflates past the " +
              OFD_FormatBytes(static_cast<long long>(declared)) + " it declares";
      return false;
    }
    if (got < 0) {
      int code = zip_error_code_zip(zip_file_get_error(file.get()));
      ThrowIfOutOfMemory(code);
      error = EntryReadError(name, code);
      return false;
    }
    bytes.resize(have + static_cast<std::size_t>(got));
    if (got == 0) break;
    if (bytes.size() > declared) {
      error = "entry " + Quoted(name) + " inflates past the " +
              OFD_FormatBytes(static_cast<long long>(declared)) + " it declares";
      return false;
    }
    if (bytes.size() > zip_uint64_t(limits_.maxEntryBytes)) {
      error = "entry " + Quoted(name) + " inflates past the " +
              OFD_FormatBytes(limits_.maxEntryBytes) + " limit";
      return false;
    }
    if (check && !check(bytes.data() + have, static_cast<std::size_t>(got), error)) return false;
  }
  if (bytes.size() != declared) {
    error = "entry " + Quoted(name) + " is shorter than it declares";
    return false;
  }
  out.swap(bytes);
  return true;
}
