#ifndef VARNEL_PLATFORM_IMAGING_DEFLATE_RUNS_H_
#define VARNEL_PLATFORM_IMAGING_DEFLATE_RUNS_H_

#include <cstddef>
#include <cstdint>
#include <vector>

// Raw deflate (RFC 1951) for filtered PNG rows: repeats of the byte before
// (distance 1, as zlib's run-length strategy) and literals, in blocks of
// dynamic Huffman codes, stored when that is smaller. Filtered page rows are
// mostly long runs of zero, which this finds a word at a time.
namespace deflate_runs {

// Most bytes Compress writes for `size` bytes.
std::size_t CompressBound(std::size_t size);

class Compressor {
 public:
  // Throws std::bad_alloc when memory is exhausted.
  Compressor();

  // Writes the blocks of `data` to `out` (CompressBound(size) bytes) and
  // returns their length. `final` marks the stream's last piece; any other
  // ends on a byte boundary (an empty stored block), so that pieces
  // compressed apart concatenate into one stream. No repeat reaches back
  // before `data`.
  std::size_t Compress(const unsigned char* data, std::size_t size, bool final,
                       unsigned char* out);

 private:
  // A block's symbols: a literal byte (< 256) or 256 + a repeat length - 3.
  std::vector<uint16_t> symbols_;
};

}  // namespace deflate_runs

#endif  // VARNEL_PLATFORM_IMAGING_DEFLATE_RUNS_H_
