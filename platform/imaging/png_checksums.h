#ifndef VARNEL_PLATFORM_IMAGING_PNG_CHECKSUMS_H_
#define VARNEL_PLATFORM_IMAGING_PNG_CHECKSUMS_H_

#include <cstddef>
#include <cstdint>

// The PNG writer's checksums, from libdeflate's vectorised code (zlib's
// Adler-32 is an order of magnitude slower on a page's rows).
namespace png_checksums {

// Continues `crc` (0 to start) over the bytes.
uint32_t Crc32(uint32_t crc, const void* data, std::size_t size);
// Continues `adler` (1 to start) over the bytes.
uint32_t Adler32(uint32_t adler, const void* data, std::size_t size);
// The Adler-32 of two pieces from theirs; `secondSize` is the second's length.
uint32_t CombineAdler32(uint32_t first, uint32_t second, std::size_t secondSize);

}  // namespace png_checksums

#endif  // VARNEL_PLATFORM_IMAGING_PNG_CHECKSUMS_H_
