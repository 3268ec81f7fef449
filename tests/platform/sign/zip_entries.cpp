#include "zip_entries.h"

#include <zip.h>
#include <zlib.h>

#include <cstdint>

namespace {

void Put16(std::vector<unsigned char>& out, unsigned v) {
  out.push_back(v & 0xFF);
  out.push_back((v >> 8) & 0xFF);
}

void Put32(std::vector<unsigned char>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

}  // namespace

bool ReadZipEntries(const std::vector<unsigned char>& bytes, ZipEntries& entries) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
  zip_error_fini(&error);
  if (!archive) {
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
  zip_discard(archive);
  return ok;
}

std::vector<unsigned char> WriteStoredZip(const ZipEntries& entries) {
  std::vector<unsigned char> out, central;
  for (const auto& entry : entries) {
    const std::string& name = entry.first;
    const std::vector<unsigned char>& data = entry.second;
    const std::uint32_t crc = crc32(0, data.data(), static_cast<uInt>(data.size()));
    const std::uint32_t offset = static_cast<std::uint32_t>(out.size());
    Put32(out, 0x04034B50);
    for (unsigned v : {20u, 0u, 0u, 0u, 0u}) Put16(out, v);
    Put32(out, crc);
    Put32(out, static_cast<std::uint32_t>(data.size()));
    Put32(out, static_cast<std::uint32_t>(data.size()));
    Put16(out, static_cast<unsigned>(name.size()));
    Put16(out, 0);
    out.insert(out.end(), name.begin(), name.end());
    out.insert(out.end(), data.begin(), data.end());
    Put32(central, 0x02014B50);
    for (unsigned v : {20u, 20u, 0u, 0u, 0u, 0u}) Put16(central, v);
    Put32(central, crc);
    Put32(central, static_cast<std::uint32_t>(data.size()));
    Put32(central, static_cast<std::uint32_t>(data.size()));
    Put16(central, static_cast<unsigned>(name.size()));
    for (unsigned v : {0u, 0u, 0u, 0u}) Put16(central, v);
    Put32(central, 0);
    Put32(central, offset);
    central.insert(central.end(), name.begin(), name.end());
  }
  const std::uint32_t start = static_cast<std::uint32_t>(out.size());
  out.insert(out.end(), central.begin(), central.end());
  Put32(out, 0x06054B50);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, static_cast<unsigned>(entries.size()));
  Put16(out, static_cast<unsigned>(entries.size()));
  Put32(out, static_cast<std::uint32_t>(central.size()));
  Put32(out, start);
  Put16(out, 0);
  return out;
}
