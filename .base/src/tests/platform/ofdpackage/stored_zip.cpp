/*
 * Builds a ZIP archive in memory without compressing anything. Add only queues entries; Finish
 * writes each local header and its data while collecting the matching directory records, then
 * appends the directory and the end record.
 */
#include "stored_zip.h"

#include <cstdint>

namespace ofdtest {

namespace {

uint32_t Crc32(const std::string& data) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : data) {
    crc ^= byte;
    // 0u - 1 wraps to all ones, so the polynomial is applied only when the bit shifted out is 1.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Low byte first, as ZIP requires: 0x04034B50 comes out as 50 4B 03 04, "PK" and two more bytes.
void Put16(std::vector<unsigned char>& out, uint32_t v) {
  out.push_back(v & 0xFF);
  out.push_back((v >> 8) & 0xFF);
}

void Put32(std::vector<unsigned char>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

}  // namespace

void StoredZip::Add(const std::string& name, const std::string& data) {
  entries_.push_back({name, data});
}

std::vector<unsigned char> StoredZip::Finish() const {
  std::vector<unsigned char> out;
  std::vector<unsigned char> central;
  for (const Entry& e : entries_) {
    // Taken before the header is written, since the directory must point at its first byte.
    uint32_t offset = static_cast<uint32_t>(out.size());
    uint32_t crc = Crc32(e.data);
    uint32_t size = static_cast<uint32_t>(e.data.size());
    Put32(out, 0x04034B50);
    for (uint32_t v : {20u, 0u, 0u, 0u, 0u}) Put16(out, v);
    Put32(out, crc);
    // Compressed and uncompressed size, equal for stored data.
    Put32(out, size);
    Put32(out, size);
    Put16(out, static_cast<uint32_t>(e.name.size()));
    Put16(out, 0);
    out.insert(out.end(), e.name.begin(), e.name.end());
    out.insert(out.end(), e.data.begin(), e.data.end());

    Put32(central, 0x02014B50);
    for (uint32_t v : {20u, 20u, 0u, 0u, 0u, 0u}) Put16(central, v);
    Put32(central, crc);
    Put32(central, size);
    Put32(central, size);
    Put16(central, static_cast<uint32_t>(e.name.size()));
    for (uint32_t v : {0u, 0u, 0u, 0u}) Put16(central, v);
    Put32(central, 0);
    Put32(central, offset);
    central.insert(central.end(), e.name.begin(), e.name.end());
  }
  uint32_t start = static_cast<uint32_t>(out.size());
  out.insert(out.end(), central.begin(), central.end());
  Put32(out, 0x06054B50);
  Put16(out, 0);
  Put16(out, 0);
  // More than 65535 entries would need ZIP64; the tests stay below.
  Put16(out, static_cast<uint32_t>(entries_.size()));
  // Entries on this disk, then in total.
  Put16(out, static_cast<uint32_t>(entries_.size()));
  Put32(out, static_cast<uint32_t>(central.size()));
  Put32(out, start);
  Put16(out, 0);
  return out;
}

}  // namespace ofdtest
