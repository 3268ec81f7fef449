/*
 * Builds a ZIP archive in memory: Add only collects copies of names and contents, and Finish
 * replays them in order into a fresh libzip archive on each call. Finish leaves the entries in
 * place, so more can be added and the archive built again. A libzip failure on the way gives an
 * empty vector.
 */
#include "support/zip_writer.h"

#include <zip.h>

namespace testsupport {

void ZipWriter::Add(const std::string& name, const std::string& data, Method method) {
  entries_.push_back({name, data, method});
}

void ZipWriter::Add(const std::string& name, const std::vector<unsigned char>& data,
                    Method method) {
  entries_.push_back({name, std::string(data.begin(), data.end()), method});
}

std::vector<unsigned char> ZipWriter::Finish() const {
  std::vector<unsigned char> bytes;
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_t* archive = buffer ? zip_open_from_source(buffer, ZIP_TRUNCATE, &error) : nullptr;
  if (!archive) {
    if (buffer) zip_source_free(buffer);
    zip_error_fini(&error);
    return bytes;
  }
  // Closing or discarding the archive drops its reference to the buffer; this extra one keeps the
  // written bytes readable until the zip_source_free at the end.
  zip_source_keep(buffer);
  bool ok = true;
  for (const Entry& entry : entries_) {
    // The source borrows entry.data without copying; libzip reads it in zip_close, while entries_
    // still holds it.
    zip_source_t* data =
        zip_source_buffer_create(entry.data.data(), entry.data.size(), 0, &error);
    zip_int64_t index = data ? zip_file_add(archive, entry.name.c_str(), data, ZIP_FL_ENC_UTF_8)
                             : -1;
    if (index < 0) {
      // zip_file_add takes over the source only when it succeeds.
      if (data) zip_source_free(data);
      ok = false;
      break;
    }
    zip_int32_t method = entry.method == Method::kStore ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
    if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), method, 0) != 0) {
      ok = false;
      break;
    }
  }
  if (!ok) {
    zip_discard(archive);
  } else if (zip_close(archive) != 0) {
    zip_discard(archive);
    ok = false;
  }
  zip_stat_t stat;
  if (ok && zip_source_stat(buffer, &stat) == 0 && zip_source_open(buffer) == 0) {
    bytes.resize(stat.size);
    if (zip_source_read(buffer, bytes.data(), stat.size) != static_cast<zip_int64_t>(stat.size)) {
      bytes.clear();
    }
    zip_source_close(buffer);
  }
  zip_source_free(buffer);
  zip_error_fini(&error);
  return bytes;
}

}  // namespace testsupport
