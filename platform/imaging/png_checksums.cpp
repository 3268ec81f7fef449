/*
 * Wraps libdeflate for running CRC-32 and Adler-32 sums, and zlib for joining two Adler-32 values,
 * which libdeflate has no call for.
 */
#include "png_checksums.h"

#include <libdeflate.h>
#include <zlib.h>

namespace png_checksums {

uint32_t Crc32(uint32_t crc, const void* data, std::size_t size) {
  return libdeflate_crc32(crc, data, size);
}

uint32_t Adler32(uint32_t adler, const void* data, std::size_t size) {
  return libdeflate_adler32(adler, data, size);
}

uint32_t CombineAdler32(uint32_t first, uint32_t second, std::size_t secondSize) {
  return uint32_t(adler32_combine(first, second, z_off_t(secondSize)));
}

}  // namespace png_checksums
