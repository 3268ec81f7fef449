/*
 * Checks a ZIP directory held in memory against limits, then inflates single entries on request.
 * Open gathers everything in locals and stores it only after the last check, so a refused package
 * leaves the object as it was. names_, indices_ and sizes_ run in parallel, and Read takes a
 * position in them.
 */
#include "ofd/ofd_ziparchive.h"

bool OFD_ZipArchive::Open(const unsigned char* data, std::size_t size, const Limits& limits) {
  if (!data || size == 0) return false;
  zip_error_t error;
  zip_error_init(&error);
  // The 0 tells libzip not to free the buffer, which stays the caller's.
  OFD_ZipSourcePtr source(zip_source_buffer_create(data, size, 0, &error));
  if (!source) {
    zip_error_fini(&error);
    return false;
  }
  OFD_ZipPtr zip(zip_open_from_source(source.get(), ZIP_RDONLY, &error));
  zip_error_fini(&error);
  if (!zip) return false;
  // Released only after a successful open; on failure the source still belongs to this pointer,
  // which frees it.
  source.release();  // the archive owns it now

  zip_int64_t count = zip_get_num_entries(zip.get(), 0);
  if (count < 0 || count > limits.maxEntries) return false;
  std::vector<std::string> names;
  std::vector<zip_uint64_t> indices;
  std::vector<zip_uint64_t> sizes;
  long long total = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(zip.get(), zip_uint64_t(i), 0, &stat) != 0) return false;
    // libzip marks in `valid` which fields it filled in, so the name and size may not be read
    // without these bits.
    if (!(stat.valid & ZIP_STAT_NAME) || !(stat.valid & ZIP_STAT_SIZE)) return false;
    std::string name(stat.name);
    // Skipping folders makes positions differ from ZIP indices: for "a/" and "a/x", names_[0] is
    // "a/x" and indices_[0] is 1.
    if (name.empty() || name.back() == '/') continue;
    if (stat.size > zip_uint64_t(limits.maxEntryBytes)) return false;
    total += static_cast<long long>(stat.size);
    if (total > limits.maxTotalBytes) return false;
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

bool OFD_ZipArchive::Read(std::size_t index, std::vector<unsigned char>& out) const {
  if (!zip_ || index >= names_.size()) return false;
  OFD_ZipFilePtr file(zip_fopen_index(zip_.get(), indices_[index], 0));
  if (!file) return false;
  // The declared size is only a claim: the inflated bytes are counted as they
  // come, and one byte past the claim is enough to refuse the entry.
  const zip_uint64_t declared = sizes_[index];
  std::vector<unsigned char> bytes;
  bytes.reserve(static_cast<std::size_t>(declared));
  unsigned char chunk[65536];
  for (;;) {
    zip_int64_t got = zip_fread(file.get(), chunk, sizeof chunk);
    if (got < 0) return false;
    if (got == 0) break;
    // Tested before the chunk is appended, so the buffer never grows past the declared size.
    if (bytes.size() + zip_uint64_t(got) > declared ||
        bytes.size() + zip_uint64_t(got) > zip_uint64_t(limits_.maxEntryBytes)) {
      return false;
    }
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  // An entry that ends short of its declared size is refused as well.
  if (bytes.size() != declared) return false;
  out.swap(bytes);
  return true;
}
