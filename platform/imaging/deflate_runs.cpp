/*
 * Turns bytes into raw deflate data, seeking only repeats of the preceding byte and leaving the
 * rest as literals. Compress gathers the symbols and frequencies of one block at a time;
 * WriteBlock then builds the Huffman codes, works out the size of a dynamic block in bits and
 * writes either that or stored pieces. Output passes through one BitWriter per call, so a block
 * may start in the middle of a byte. BitWriter checks no bounds: the output buffer has to hold
 * CompressBound(size) bytes.
 */
#include "deflate_runs.h"

#include <algorithm>
#include <cstring>

namespace deflate_runs {

namespace {

constexpr int kLiteralLengthSymbols = 286;
constexpr int kDistanceSymbols = 30;
constexpr int kCodeLengthSymbols = 19;
constexpr int kEndOfBlock = 256;
constexpr int kMaxCodeBits = 15;
constexpr int kMaxCodeLengthBits = 7;
constexpr std::size_t kMinRun = 3;
constexpr std::size_t kMaxRun = 258;
// As many symbols as zlib's default gathers before it ends a block: the
// codes follow the content that closely.
constexpr std::size_t kBlockSymbols = 16384;
constexpr std::size_t kMaxStored = 65535;

struct LengthCode {
  uint16_t symbol = 0;
  uint8_t extraBits = 0;
  uint16_t extra = 0;
};

struct LengthCodes {
  LengthCode of[kMaxRun + 1];
};

// Tabulates symbol and extra bits for each run length at compile time, so the encoder only indexes
// by length. Symbol 265 has base 11 and one extra bit, so a run of 12 becomes 265 with extra 1.
// Entries below 3 stay zero and are not looked up.
constexpr LengthCodes MakeLengthCodes() {
  constexpr int base[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                            31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
  constexpr int extra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                             2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
  LengthCodes codes{};
  // In order, so that 258 ends as symbol 285 and not as 284 with all extra
  // bits set, which decoders refuse.
  for (int code = 0; code < 29; ++code) {
    for (int value = 0; value < (1 << extra[code]); ++value) {
      const int length = base[code] + value;
      if (length > int(kMaxRun)) break;
      codes.of[length].symbol = uint16_t(257 + code);
      codes.of[length].extraBits = uint8_t(extra[code]);
      codes.of[length].extra = uint16_t(value);
    }
  }
  return codes;
}

constexpr LengthCodes kLengthCodes = MakeLengthCodes();

// The order in which a dynamic block lists the code length code's lengths.
constexpr uint8_t kCodeLengthOrder[kCodeLengthSymbols] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                          11, 4,  12, 3, 13, 2, 14, 1, 15};

class BitWriter {
 public:
  explicit BitWriter(unsigned char* out) : start_(out), out_(out) {}

  // `bits` < 2^count, count <= 32.
  void Put(uint32_t bits, int count) {
    // Fewer than 32 bits wait between calls, so adding up to 32 stays within the 64-bit buffer.
    // The first bit put ends up lowest, as deflate packs its bits.
    pending_ |= uint64_t(bits) << count_;
    count_ += count;
    if (count_ >= 32) {
      for (int i = 0; i < 4; ++i) out_[i] = static_cast<unsigned char>(pending_ >> (8 * i));
      out_ += 4;
      pending_ >>= 32;
      count_ -= 32;
    }
  }

  void AlignToByte() {
    while (count_ > 0) {
      *out_++ = static_cast<unsigned char>(pending_);
      pending_ >>= 8;
      count_ -= 8;
    }
    pending_ = 0;
    count_ = 0;
  }

  // After AlignToByte only.
  void PutBytes(const unsigned char* data, std::size_t size) {
    // Goes around the bit buffer, so bits still pending would land after these bytes and break the
    // order.
    std::memcpy(out_, data, size);
    out_ += size;
  }

  std::size_t Written() const { return std::size_t(out_ - start_); }

 private:
  unsigned char* start_;
  unsigned char* out_;
  uint64_t pending_ = 0;
  int count_ = 0;
};

// Huffman code lengths of at most `maxBits` for `count` frequencies. At
// least two symbols get a code, so that every code is complete (inflaters
// refuse incomplete code length codes).
void BuildLengths(const uint32_t* frequencies, int count, int maxBits, uint8_t* lengths) {
  // A copy, because the weights are changed below while WriteBlock still needs the true counts to
  // work out the block's size.
  uint32_t weights[kLiteralLengthSymbols];
  std::copy(frequencies, frequencies + count, weights);
  int used = int(std::count_if(weights, weights + count, [](uint32_t w) { return w != 0; }));
  // Unused symbols from the lowest index up fill the gap. For distances this gives codes 0 and 1
  // one bit each, with or without runs in the block.
  for (int i = 0; used < 2 && i < count; ++i) {
    if (weights[i] == 0) {
      weights[i] = 1;
      ++used;
    }
  }
  int symbols[kLiteralLengthSymbols];
  // Nodes: the leaves by rising weight, then the inner nodes as made.
  uint64_t nodeWeight[2 * kLiteralLengthSymbols];
  int parent[2 * kLiteralLengthSymbols];
  int depth[2 * kLiteralLengthSymbols];
  for (;;) {
    int leaves = 0;
    for (int i = 0; i < count; ++i) {
      if (weights[i]) symbols[leaves++] = i;
    }
    std::sort(symbols, symbols + leaves, [&](int a, int b) {
      return weights[a] != weights[b] ? weights[a] < weights[b] : a < b;
    });
    for (int i = 0; i < leaves; ++i) nodeWeight[i] = weights[symbols[i]];
    // Two queues: leaves from `leaf`, inner nodes from `inner`, both rising.
    int leaf = 0;
    int inner = leaves;
    int made = leaves;
    auto takeSmallest = [&]() {
      // A leaf wins a tie against an inner node, which keeps the tree shallow. Weights 1, 1, 2, 4
      // merge into 2, 4 and 8 and give depths 3, 3, 2 and 1.
      if (leaf < leaves && (inner >= made || nodeWeight[leaf] <= nodeWeight[inner])) return leaf++;
      return inner++;
    };
    while (made < 2 * leaves - 1) {
      const int first = takeSmallest();
      const int second = takeSmallest();
      nodeWeight[made] = nodeWeight[first] + nodeWeight[second];
      parent[first] = parent[second] = made;
      ++made;
    }
    const int root = made - 1;
    depth[root] = 0;
    int deepest = 0;
    // A parent is made after its children and has a higher number, so walking down from the root
    // finds the parent's depth already set.
    for (int node = root - 1; node >= 0; --node) {
      depth[node] = depth[parent[node]] + 1;
      deepest = std::max(deepest, depth[node]);
    }
    if (deepest <= maxBits) {
      std::fill(lengths, lengths + count, uint8_t(0));
      for (int i = 0; i < leaves; ++i) lengths[symbols[i]] = uint8_t(depth[i]);
      return;
    }
    // Flatter weights give a shallower tree; all equal give log2 of the count.
    for (int i = 0; i < count; ++i) {
      // Rounding up keeps a used symbol at 1 or more, so it never loses its code. At the latest
      // the loop ends with all weights 1, where 286 symbols need 9 bits and 19 need 5, within both
      // limits.
      if (weights[i]) weights[i] = (weights[i] + 1) / 2;
    }
  }
}

// Canonical codes, bit-reversed for writing least significant bit first.
void BuildCodes(const uint8_t* lengths, int count, uint16_t* codes) {
  int perLength[kMaxCodeBits + 1] = {};
  for (int i = 0; i < count; ++i) ++perLength[lengths[i]];
  // Unused symbols must not count, or the first code of each length would shift.
  perLength[0] = 0;
  int next[kMaxCodeBits + 2] = {};
  // Lengths 1, 2, 3, 3 give first codes 0, 2 and 6, hence 0, 10, 110 and 111 in binary; reversed,
  // they are stored as 0, 1, 3 and 7.
  for (int bits = 1, code = 0; bits <= kMaxCodeBits; ++bits) {
    code = (code + perLength[bits - 1]) << 1;
    next[bits] = code;
  }
  for (int i = 0; i < count; ++i) {
    const int bits = lengths[i];
    if (!bits) continue;
    int code = next[bits]++;
    int reversed = 0;
    for (int b = 0; b < bits; ++b, code >>= 1) reversed = (reversed << 1) | (code & 1);
    codes[i] = uint16_t(reversed);
  }
}

// The code lengths of both codes as code length symbols: 0-15 as such, 16
// repeats the previous 3-6 times, 17 and 18 give 3-10 and 11-138 zeros.
struct LengthRuns {
  uint8_t symbol[kLiteralLengthSymbols + kDistanceSymbols];
  uint8_t extra[kLiteralLengthSymbols + kDistanceSymbols];
  int count = 0;
  uint32_t frequencies[kCodeLengthSymbols] = {};

  void Add(int code, int extraValue) {
    symbol[count] = uint8_t(code);
    extra[count] = uint8_t(extraValue);
    ++count;
    ++frequencies[code];
  }
};

// Cuts the lengths into runs of equal values. 140 zeros become symbol 18 with extra 127 for 138 of
// them, then two plain zeros. Nine 8s become one 8, symbol 16 with extra 3 for six more, then two
// plain 8s. A nonzero run starts with a plain length because 16 repeats what came before it.
void RunLengths(const uint8_t* lengths, int count, LengthRuns& runs) {
  for (int i = 0; i < count;) {
    const uint8_t length = lengths[i];
    int same = 1;
    while (i + same < count && lengths[i + same] == length) ++same;
    i += same;
    if (length == 0) {
      while (same >= 11) {
        const int take = std::min(same, 138);
        runs.Add(18, take - 11);
        same -= take;
      }
      if (same >= 3) {
        runs.Add(17, same - 3);
        same = 0;
      }
    } else {
      runs.Add(length, 0);
      --same;
      while (same >= 3) {
        const int take = std::min(same, 6);
        runs.Add(16, take - 3);
        same -= take;
      }
    }
    for (; same > 0; --same) runs.Add(length, 0);
  }
}

constexpr int kExtraBitsOfCodeLengthSymbol[kCodeLengthSymbols] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                                  0, 0, 0, 0, 0, 0, 2, 3, 7};

// How long the repeat of the byte before at `data` is, at most `limit`.
std::size_t RunLength(const unsigned char* data, unsigned char previous, std::size_t limit) {
  std::size_t length = 0;
#if defined(__GNUC__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  // The byte is copied into all eight places, so XOR leaves zero wherever the data repeats it. The
  // lowest set bit marks the first mismatch in little-endian order: bytes 0, 0, 5 after a 0 give
  // bit 16, so 16 / 8 = 2 repeats.
  const uint64_t pattern = uint64_t(previous) * 0x0101010101010101ull;
  for (; length + 8 <= limit; length += 8) {
    uint64_t word;
    std::memcpy(&word, data + length, 8);
    if (const uint64_t differs = word ^ pattern) {
      return length + std::size_t(__builtin_ctzll(differs) / 8);
    }
  }
#endif
  while (length < limit && data[length] == previous) ++length;
  return length;
}

struct Block {
  const uint16_t* symbols;
  std::size_t symbolCount;
  const unsigned char* raw;  // the bytes the symbols stand for
  std::size_t rawSize;
  uint32_t literalFrequencies[kLiteralLengthSymbols];
  uint32_t runs;
  uint64_t runExtraBits;
};

void WriteStored(const Block& block, bool last, BitWriter& bits) {
  std::size_t done = 0;
  // Runs at least once, so an empty block still gets its header.
  do {
    const std::size_t size = std::min(block.rawSize - done, kMaxStored);
    const bool lastPiece = done + size == block.rawSize;
    bits.Put(last && lastPiece ? 1 : 0, 1);
    bits.Put(0, 2);
    bits.AlignToByte();
    const unsigned char header[4] = {uint8_t(size), uint8_t(size >> 8), uint8_t(~size),
                                     uint8_t(~size >> 8)};
    bits.PutBytes(header, 4);
    bits.PutBytes(block.raw + done, size);
    done += size;
  } while (done < block.rawSize);
}

// Stored blocks, counted high: each piece's header as if it filled a byte.
uint64_t StoredBits(std::size_t rawSize) {
  const uint64_t pieces = std::max<uint64_t>(1, (rawSize + kMaxStored - 1) / kMaxStored);
  return pieces * (3 + 7 + 32) + uint64_t(rawSize) * 8;
}

void WriteBlock(Block& block, bool last, BitWriter& bits) {
  // Compress leaves the end symbol uncounted. Counting it here also keeps the literal count at 257
  // or more, which the 5-bit field below relies on, as it holds the count less 257.
  block.literalFrequencies[kEndOfBlock] = 1;
  uint8_t literalLengths[kLiteralLengthSymbols];
  BuildLengths(block.literalFrequencies, kLiteralLengthSymbols, kMaxCodeBits, literalLengths);
  uint32_t distanceFrequencies[kDistanceSymbols] = {block.runs};
  uint8_t distanceLengths[kDistanceSymbols];
  BuildLengths(distanceFrequencies, kDistanceSymbols, kMaxCodeBits, distanceLengths);

  int literalCount = kLiteralLengthSymbols;
  while (literalLengths[literalCount - 1] == 0) --literalCount;
  int distanceCount = kDistanceSymbols;
  while (distanceLengths[distanceCount - 1] == 0) --distanceCount;
  uint8_t allLengths[kLiteralLengthSymbols + kDistanceSymbols];
  std::copy(literalLengths, literalLengths + literalCount, allLengths);
  // Both lists form one sequence, so a repeat may cross from the literal lengths into the distance
  // lengths, as deflate allows.
  std::copy(distanceLengths, distanceLengths + distanceCount, allLengths + literalCount);
  LengthRuns runs;
  RunLengths(allLengths, literalCount + distanceCount, runs);
  uint8_t codeLengthLengths[kCodeLengthSymbols];
  BuildLengths(runs.frequencies, kCodeLengthSymbols, kMaxCodeLengthBits, codeLengthLengths);
  int codeLengthCount = kCodeLengthSymbols;
  while (codeLengthCount > 4 && codeLengthLengths[kCodeLengthOrder[codeLengthCount - 1]] == 0) {
    --codeLengthCount;
  }

  // The exact cost in bits: block header, code length table, the lengths with their extra bits,
  // then the data. Symbols given a code only to make up two have frequency 0 here and add nothing.
  uint64_t dynamicBits = 3 + 5 + 5 + 4 + 3 * uint64_t(codeLengthCount);
  for (int i = 0; i < kCodeLengthSymbols; ++i) {
    dynamicBits += uint64_t(runs.frequencies[i]) *
                   (codeLengthLengths[i] + kExtraBitsOfCodeLengthSymbol[i]);
  }
  for (int i = 0; i < kLiteralLengthSymbols; ++i) {
    dynamicBits += uint64_t(block.literalFrequencies[i]) * literalLengths[i];
  }
  dynamicBits += block.runExtraBits + uint64_t(block.runs) * distanceLengths[0];
  // Empty input shows the choice: 92 bits as a dynamic block against 42 as a stored one, so it
  // goes out stored.
  if (StoredBits(block.rawSize) < dynamicBits) {
    WriteStored(block, last, bits);
    return;
  }

  bits.Put(last ? 1 : 0, 1);
  bits.Put(2, 2);
  bits.Put(uint32_t(literalCount - 257), 5);
  bits.Put(uint32_t(distanceCount - 1), 5);
  bits.Put(uint32_t(codeLengthCount - 4), 4);
  for (int i = 0; i < codeLengthCount; ++i) bits.Put(codeLengthLengths[kCodeLengthOrder[i]], 3);
  uint16_t codeLengthCodes[kCodeLengthSymbols] = {};
  BuildCodes(codeLengthLengths, kCodeLengthSymbols, codeLengthCodes);
  for (int i = 0; i < runs.count; ++i) {
    const int symbol = runs.symbol[i];
    bits.Put(codeLengthCodes[symbol], codeLengthLengths[symbol]);
    if (kExtraBitsOfCodeLengthSymbol[symbol]) {
      bits.Put(runs.extra[i], kExtraBitsOfCodeLengthSymbol[symbol]);
    }
  }

  uint16_t literalCodes[kLiteralLengthSymbols] = {};
  BuildCodes(literalLengths, kLiteralLengthSymbols, literalCodes);
  uint16_t distanceCodes[kDistanceSymbols] = {};
  BuildCodes(distanceLengths, kDistanceSymbols, distanceCodes);
  // A repeat goes out as one write: its length code, the length's extra
  // bits and distance 1, whose code is one bit (there are two distance
  // codes), at most 21 bits.
  uint32_t runBits[kMaxRun + 1];
  uint8_t runBitCount[kMaxRun + 1];
  for (std::size_t length = kMinRun; length <= kMaxRun; ++length) {
    const LengthCode& code = kLengthCodes.of[length];
    const int codeBits = literalLengths[code.symbol];
    // Deflate order from the low bit up: length code, extra bits, distance code. A length absent
    // from the block may have no code; its entry is then not used.
    runBits[length] = literalCodes[code.symbol] | uint32_t(code.extra) << codeBits |
                      uint32_t(distanceCodes[0]) << (codeBits + code.extraBits);
    runBitCount[length] = uint8_t(codeBits + code.extraBits + distanceLengths[0]);
  }
  for (std::size_t i = 0; i < block.symbolCount; ++i) {
    const unsigned symbol = block.symbols[i];
    if (symbol < 256) {
      bits.Put(literalCodes[symbol], literalLengths[symbol]);
    } else {
      // Undoes the packing done in Compress: 256 stands for a run of 3 and 511 for a run of 258.
      const std::size_t length = symbol - 256 + kMinRun;
      bits.Put(runBits[length], runBitCount[length]);
    }
  }
  bits.Put(literalCodes[kEndOfBlock], literalLengths[kEndOfBlock]);
}

}  // namespace

// Enough because a block never costs more than its stored estimate. A block that fills the symbol
// buffer stands for at least 16384 bytes, which add 16 here, while a stored piece adds under 6.
// The 64 covers the last block and the closing empty one.
std::size_t CompressBound(std::size_t size) { return size + size / 1024 + 64; }

Compressor::Compressor() : symbols_(kBlockSymbols) {}

// The symbol buffer is reused by each call, so one Compressor serves one call at a time.
std::size_t Compressor::Compress(const unsigned char* data, std::size_t size, bool final,
                                 unsigned char* out) {
  BitWriter bits(out);
  std::size_t at = 0;
  do {
    Block block;
    std::memset(block.literalFrequencies, 0, sizeof block.literalFrequencies);
    block.symbols = symbols_.data();
    block.raw = data + at;
    block.runs = 0;
    block.runExtraBits = 0;
    uint16_t* symbols = symbols_.data();
    std::size_t count = 0;
    while (at < size && count < kBlockSymbols) {
      // The first byte of the input is always a literal. Later blocks may repeat the last byte of
      // the block before, since deflate's window spans blocks.
      if (at > 0 && data[at] == data[at - 1]) {
        const std::size_t run = RunLength(data + at, data[at - 1], std::min(kMaxRun, size - at));
        if (run >= kMinRun) {
          const LengthCode& code = kLengthCodes.of[run];
          symbols[count++] = uint16_t(256 + run - kMinRun);
          ++block.literalFrequencies[code.symbol];
          ++block.runs;
          block.runExtraBits += code.extraBits;
          at += run;
          continue;
        }
      }
      symbols[count++] = data[at];
      ++block.literalFrequencies[data[at]];
      ++at;
    }
    block.symbolCount = count;
    block.rawSize = std::size_t(data + at - block.raw);
    // The position also equals the size when the data ends just as the symbol buffer fills, so no
    // extra empty block is needed to carry the flag.
    WriteBlock(block, final && at == size, bits);
  } while (at < size);
  if (!final) {
    bits.Put(0, 3);
  }
  bits.AlignToByte();
  if (!final) {
    const unsigned char emptyStored[4] = {0, 0, 0xFF, 0xFF};
    bits.PutBytes(emptyStored, 4);
  }
  return bits.Written();
}

}  // namespace deflate_runs
