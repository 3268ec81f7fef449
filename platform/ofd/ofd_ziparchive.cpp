#include "ofd/ofd_ziparchive.h"

#include <new>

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

bool OFD_ZipArchive::Open(const unsigned char* data, std::size_t size, const Limits& limits,
                          std::string& error) {
  if (!data || size == 0) {
    error = "empty file";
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
  zip_ = std::move(zip);
  names_ = std::move(names);
  indices_ = std::move(indices);
  sizes_ = std::move(sizes);
  limits_ = limits;
  return true;
}

bool OFD_ZipArchive::Read(std::size_t index, std::vector<unsigned char>& out, std::string& error,
                          const ChunkCheck& check) const {
  if (!zip_ || index >= names_.size()) {
    error = "no such entry";
    return false;
  }
  const std::string& name = names_[index];
  OFD_ZipFilePtr file(zip_fopen_index(zip_.get(), indices_[index], 0));
  if (!file) {
    int code = zip_error_code_zip(zip_get_error(zip_.get()));
    ThrowIfOutOfMemory(code);
    error = EntryReadError(name, code);
    return false;
  }
  // The declared size is only a claim: the inflated bytes are counted as they
  // come, and one byte past the claim is enough to refuse the entry.
  const zip_uint64_t declared = sizes_[index];
  std::vector<unsigned char> bytes;
  bytes.reserve(static_cast<std::size_t>(declared));
  unsigned char chunk[65536];
  for (;;) {
    zip_int64_t got = zip_fread(file.get(), chunk, sizeof chunk);
    if (got < 0) {
      int code = zip_error_code_zip(zip_file_get_error(file.get()));
      ThrowIfOutOfMemory(code);
      error = EntryReadError(name, code);
      return false;
    }
    if (got == 0) break;
    if (bytes.size() + zip_uint64_t(got) > declared) {
      error = "entry " + Quoted(name) + " inflates past the " +
              OFD_FormatBytes(static_cast<long long>(declared)) + " it declares";
      return false;
    }
    if (bytes.size() + zip_uint64_t(got) > zip_uint64_t(limits_.maxEntryBytes)) {
      error = "entry " + Quoted(name) + " inflates past the " +
              OFD_FormatBytes(limits_.maxEntryBytes) + " limit";
      return false;
    }
    if (check && !check(chunk, static_cast<std::size_t>(got), error)) return false;
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  if (bytes.size() != declared) {
    error = "entry " + Quoted(name) + " is shorter than it declares";
    return false;
  }
  out.swap(bytes);
  return true;
}
