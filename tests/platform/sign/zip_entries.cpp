/*
 * Turns a package in memory into a list of named byte blocks and back, keeping the entries' order.
 * Reading appends to the caller's list, which may hold some entries even when it fails.
 */
#include "zip_entries.h"

#include <zip.h>

#include "support/zip_writer.h"

bool ReadZipEntries(const std::vector<unsigned char>& bytes, ZipEntries& entries) {
  zip_error_t error;
  zip_error_init(&error);
  // The 0 leaves the buffer with the caller, so it must outlive the archive.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
  zip_error_fini(&error);
  if (!archive) {
    // Opening takes over the source only when it succeeds.
    if (source) zip_source_free(source);
    return false;
  }
  bool ok = true;
  for (zip_int64_t i = 0; ok && i < zip_get_num_entries(archive, 0); ++i) {
    zip_stat_t stat;
    zip_file_t* file = nullptr;
    ok = zip_stat_index(archive, i, 0, &stat) == 0 && (file = zip_fopen_index(archive, i, 0));
    if (!ok) break;
    std::vector<unsigned char> data(stat.size);
    ok = zip_fread(file, data.data(), data.size()) == static_cast<zip_int64_t>(data.size());
    zip_fclose(file);
    entries.emplace_back(stat.name, std::move(data));
  }
  // Closes without writing anything back.
  zip_discard(archive);
  return ok;
}

std::vector<unsigned char> WriteStoredZip(const ZipEntries& entries) {
  testsupport::ZipWriter zip;
  for (const auto& entry : entries) {
    zip.Add(entry.first, entry.second, testsupport::ZipWriter::Method::kStore);
  }
  return zip.Finish();
}
