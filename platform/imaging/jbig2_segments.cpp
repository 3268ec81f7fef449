/*
 * Walks the segments of a JBIG2 stream without decoding them and refuses one whose stated sizes
 * would make decoding too costly. Jbig2WithinLimits reads the file header unless the stream is
 * embedded, then ReadHeader takes segment headers one by one from a shared Reader.
 * SegmentWithinLimits looks at each segment through a second Reader bounded to that segment's
 * data. Bytes that run out count as within limits, while an oversized field or an impossible
 * header ends the walk with false.
 */
#include "jbig2_segments.h"

#include <cstdint>
#include <vector>

#include "image_decoders.h"

namespace image_decoders {
namespace {

// Counts that no real page comes near: a page of text has thousands of
// symbols and instances, a halftone a few hundred patterns.
constexpr uint64_t kMaxSymbols = 1 << 16;
constexpr uint64_t kMaxInstances = 1 << 20;
constexpr uint64_t kMaxPatterns = 1 << 16;

constexpr uint32_t kUnknownLength = 0xFFFFFFFFu;

// Big-endian cursor over borrowed bytes. The reads and Skip check nothing themselves, so Has must
// come first; that keeps at_ no greater than size_, and the subtraction in Has cannot wrap.
class Reader {
 public:
  Reader(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}
  bool Has(std::size_t n) const { return n <= size_ - at_; }
  std::size_t at() const { return at_; }
  void Skip(std::size_t n) { at_ += n; }
  uint32_t U8() { return data_[at_++]; }
  uint32_t U16() {
    uint32_t v = uint32_t(data_[at_]) << 8 | data_[at_ + 1];
    at_ += 2;
    return v;
  }
  uint32_t U32() {
    uint32_t v = uint32_t(data_[at_]) << 24 | uint32_t(data_[at_ + 1]) << 16 |
                 uint32_t(data_[at_ + 2]) << 8 | data_[at_ + 3];
    at_ += 4;
    return v;
  }

 private:
  const unsigned char* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

struct Header {
  uint32_t type = 0;
  uint32_t length = 0;
};

enum class Parsed { kOk, kEnd, kBad };

// kEnd means the bytes ran out, which the caller accepts; kBad refuses the stream. After kOk the
// cursor stands just past the header.
Parsed ReadHeader(Reader& in, Header* header) {
  if (!in.Has(6)) return Parsed::kEnd;
  const uint32_t number = in.U32();
  const uint32_t flags = in.U8();
  header->type = flags & 0x3F;
  uint32_t referred = in.U8();
  uint64_t count = referred >> 5;
  if (count == 7) {
    // Long form: the count in 29 bits, then one retention bit per segment
    // and one for this one.
    if (!in.Has(3)) return Parsed::kEnd;
    count = (uint64_t(referred & 0x1F) << 24) | (uint64_t(in.U8()) << 16) | in.U16();
    // Rounds count + 1 bits up to whole bytes: a count of 7 gives 15 / 8 = 1 byte, a count of 8
    // gives 2.
    const uint64_t retention = (count + 8) / 8;
    if (!in.Has(std::size_t(retention))) return Parsed::kEnd;
    in.Skip(std::size_t(retention));
  } else if (count > 4) {
    return Parsed::kBad;
  }
  // Referred segments have lower numbers than this one, so its own number sets their width. Number
  // 300 with three references and flag 0x40 clear leaves 3 * 2 + 1 + 4 = 11 bytes to read.
  const uint64_t each = number <= 256 ? 1 : number <= 65536 ? 2 : 4;
  const uint64_t page = (flags & 0x40) ? 4 : 1;
  // Makes sure the 64-bit sum fits size_t before the casts below narrow it.
  if (count > (uint64_t(SIZE_MAX) - page - 4) / each) return Parsed::kBad;
  if (!in.Has(std::size_t(count * each + page + 4))) return Parsed::kEnd;
  in.Skip(std::size_t(count * each + page));
  header->length = in.U32();
  return Parsed::kOk;
}

bool RegionFits(uint32_t width, uint32_t height) { return FitsLimits(width, height); }

// The fields that size the work of one segment, from its data.
bool SegmentWithinLimits(uint32_t type, Reader data) {
  // The Reader is a copy, so skipping here does not move the caller's cursor.
  switch (type) {
    case 48: {  // page information; an unknown height grows by stripes
      if (!data.Has(8)) return true;
      const uint32_t width = data.U32();
      const uint32_t height = data.U32();
      // The width is tested alone because a page of unknown height has no area to measure. A zero
      // side is passed on as 1, leaving the other side to decide.
      return width <= uint32_t(CA_DIB_MAX_SIDE) &&
             (height == 0xFFFFFFFFu || RegionFits(width == 0 ? 1 : width, height == 0 ? 1 : height));
    }
    case 0: {  // symbol dictionary
      if (!data.Has(2)) return true;
      const uint32_t flags = data.U16();
      const bool huffman = flags & 1;
      const bool refine = flags & 2;
      // The counts sit behind optional template pixels. Flags 0x0002 (arithmetic, template 0,
      // refinement) put 8 + 4 = 12 bytes before them; flags 0x0001 (Huffman) put none.
      const uint32_t atBytes = huffman ? 0 : (((flags >> 10) & 3) == 0 ? 8 : 2);
      const uint32_t refineBytes = refine && !((flags >> 12) & 1) ? 4 : 0;
      if (!data.Has(atBytes + refineBytes + 8)) return true;
      data.Skip(atBytes + refineBytes);
      const uint32_t exported = data.U32();
      const uint32_t added = data.U32();
      return exported <= kMaxSymbols && added <= kMaxSymbols;
    }
    case 4: case 6: case 7: {  // text regions
      if (!data.Has(17)) return true;
      const uint32_t width = data.U32();
      const uint32_t height = data.U32();
      if (!RegionFits(width ? width : 1, height ? height : 1)) return false;
      // Passes over the region's position and combination flags, 4 + 4 + 1 bytes, which do not
      // affect its size.
      data.Skip(9);
      if (!data.Has(2)) return true;
      const uint32_t flags = data.U16();
      // Flags 0x0003 give 2 + 4 = 6 bytes to skip; 0x8003 gives 2, as bit 15 selects the
      // refinement template without these pixels.
      const uint32_t skip = ((flags & 1) ? 2 : 0) + ((flags & 2) && !(flags & 0x8000) ? 4 : 0);
      if (!data.Has(skip + 4)) return true;
      data.Skip(skip);
      return data.U32() <= kMaxInstances;
    }
    case 16: {  // pattern dictionary
      if (!data.Has(7)) return true;
      data.Skip(3);
      // The field holds the largest pattern index, so the count is one more. Widening first keeps
      // 0xFFFFFFFF + 1 from wrapping to 0 and passing.
      return uint64_t(data.U32()) + 1 <= kMaxPatterns;
    }
    case 20: case 22: case 23: {  // halftone regions: the region, then the grid
      if (!data.Has(17)) return true;
      const uint32_t width = data.U32();
      const uint32_t height = data.U32();
      if (!RegionFits(width ? width : 1, height ? height : 1)) return false;
      data.Skip(9);
      if (!data.Has(9)) return true;
      data.Skip(1);
      const uint32_t gridWidth = data.U32();
      const uint32_t gridHeight = data.U32();
      // The grid has its own size fields, so a small region can still ask for a huge number of
      // cells.
      return RegionFits(gridWidth ? gridWidth : 1, gridHeight ? gridHeight : 1);
    }
    case 36: case 38: case 39: case 40: case 42: case 43: {  // generic and refinement
      if (!data.Has(8)) return true;
      const uint32_t width = data.U32();
      const uint32_t height = data.U32();
      // A generic region of unknown height states it as 0xFFFFFFFF.
      return RegionFits(width ? width : 1, height == 0xFFFFFFFFu || !height ? 1 : height);
    }
    default:
      return true;
  }
}

}  // namespace

bool Jbig2WithinLimits(const unsigned char* data, std::size_t size, bool embedded) {
  Reader in(data, size);
  bool sequential = true;
  if (!embedded) {
    if (!in.Has(9)) return true;
    in.Skip(8);
    // Bit 0 set means each segment's data follow its header; bit 1 clear means a four-byte page
    // count comes next.
    const uint32_t flags = in.U8();
    sequential = flags & 1;
    if (!(flags & 2)) {
      if (!in.Has(4)) return true;
      in.Skip(4);
    }
  }
  // Random access: every header first, the data after them in order.
  std::vector<Header> headers;
  for (;;) {
    Header header;
    const Parsed parsed = ReadHeader(in, &header);
    if (parsed == Parsed::kBad) return false;
    if (parsed == Parsed::kEnd) break;
    if (sequential) {
      if (header.length == kUnknownLength) {
        // Without a length the next header cannot be found, so this segment gets all remaining
        // bytes and decides the result.
        return SegmentWithinLimits(header.type, Reader(data + in.at(), size - in.at()));
      }
      // A segment cut short still has its leading fields tested before the loop stops.
      const std::size_t length = in.Has(header.length) ? header.length : size - in.at();
      if (!SegmentWithinLimits(header.type, Reader(data + in.at(), length))) return false;
      if (!in.Has(header.length)) break;
      in.Skip(header.length);
    } else {
      headers.push_back(header);
      if (header.type == 51) break;  // end of file: the data follow
    }
  }
  // The cursor now stands at the first segment's data, and only the stated lengths lead from one
  // segment to the next.
  for (const Header& header : headers) {
    if (header.length == kUnknownLength) break;
    const std::size_t length = in.Has(header.length) ? header.length : size - in.at();
    if (!SegmentWithinLimits(header.type, Reader(data + in.at(), length))) return false;
    if (!in.Has(header.length)) break;
    in.Skip(header.length);
  }
  return true;
}

}  // namespace image_decoders
