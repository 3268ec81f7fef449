/*
 * Checks the compressor against zlib from two sides: what it writes must inflate to the input, and
 * its size must stay near a computed bound. CompressPieces feeds a list of inputs through one
 * Compressor and joins the outputs into a single raw deflate stream, which Inflate hands to zlib
 * as a whole. Random inputs come from fixed seeds, so a failing case fails the same way on the
 * next run.
 */
#include "imaging/deflate_runs.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// zlib's raw inflate of the whole stream; empty on any error.
Bytes Inflate(const Bytes& stream, std::size_t expectedSize, std::string& error) {
  // The spare byte lets a stream that is one byte too long come back longer than expected.
  Bytes out(expectedSize + 1);
  z_stream z{};
  // Negative window bits select raw deflate: no header and no checksum, so only the test's byte
  // comparison reveals wrong content.
  if (inflateInit2(&z, -15) != Z_OK) return {};
  z.next_in = const_cast<unsigned char*>(stream.data());
  z.avail_in = uInt(stream.size());
  z.next_out = out.data();
  z.avail_out = uInt(out.size());
  const int status = inflate(&z, Z_FINISH);
  if (status != Z_STREAM_END) error = z.msg ? z.msg : "status " + std::to_string(status);
  // A piece wrongly marked final ends the stream early and leaves the later pieces unread.
  if (z.avail_in != 0) error += " (bytes left after the end)";
  out.resize(z.total_out);
  inflateEnd(&z);
  return out;
}

// Compresses each piece apart, the last as final, and joins them.
Bytes CompressPieces(const std::vector<Bytes>& pieces) {
  deflate_runs::Compressor compressor;
  Bytes stream;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    Bytes out(deflate_runs::CompressBound(pieces[i].size()));
    // Only the last piece gets the final flag. The outputs are joined byte by byte, so every
    // earlier piece has to end on a byte boundary.
    const std::size_t size =
        compressor.Compress(pieces[i].data(), pieces[i].size(), i + 1 == pieces.size(), out.data());
    EXPECT_LE(size, out.size());
    stream.insert(stream.end(), out.begin(), out.begin() + std::ptrdiff_t(size));
  }
  return stream;
}

Bytes Repeated(unsigned char value, std::size_t count) { return Bytes(count, value); }

Bytes Noise(std::size_t count, unsigned seed) {
  std::mt19937 random(seed);
  Bytes bytes(count);
  for (unsigned char& b : bytes) b = static_cast<unsigned char>(random());
  return bytes;
}

// Runs of every length around the codes' edges and the 258 limit, between
// literals, with noise between them.
Bytes RunsOfEveryLength() {
  Bytes bytes;
  std::mt19937 random(7);
  for (std::size_t length = 1; length <= 600; ++length) {
    // The value wraps at 256, so the run of 256 holds zeros. Neighbouring runs differ in value;
    // after a length divisible by 4 no noise follows and they touch directly.
    bytes.insert(bytes.end(), length, static_cast<unsigned char>(length));
    for (int i = 0; i < int(length % 4); ++i) bytes.push_back(static_cast<unsigned char>(random()));
  }
  return bytes;
}

Bytes Concatenated(const std::vector<Bytes>& pieces) {
  Bytes all;
  for (const Bytes& piece : pieces) all.insert(all.end(), piece.begin(), piece.end());
  return all;
}

TEST(DeflateRunsTest, ZlibInflatesEveryStreamToItsBytes) {
  struct Case {
    const char* name;
    std::vector<Bytes> pieces;
  };
  const Case cases[] = {
      {"one byte", {{42}}},
      {"three equal bytes", {Repeated(9, 3)}},
      {"a repeat of exactly 258", {Bytes{1}, Repeated(0, 258)}},
      {"zeros past many blocks", {Repeated(0, 5u << 20)}},
      {"every byte value", {[] {
         Bytes b;
         for (int i = 0; i < 256; ++i) b.push_back(static_cast<unsigned char>(i));
         return b;
       }()}},
      {"runs of every length", {RunsOfEveryLength()}},
      {"noise, stored", {Noise(300000, 1)}},
      {"noise between long runs", {Noise(70000, 2), Repeated(0, 100000), Noise(5, 3), Repeated(255, 2)}},
      {"pieces of one byte", {{1}, {1}, {1}, {2}}},
      {"a run across pieces", {Repeated(0, 1000), Repeated(0, 1000)}},
      {"many pieces", {RunsOfEveryLength(), Noise(1000, 4), RunsOfEveryLength(), Repeated(3, 9)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes expected = Concatenated(c.pieces);
    const Bytes stream = CompressPieces(c.pieces);
    std::string error;
    const Bytes back = Inflate(stream, expected.size(), error);
    EXPECT_EQ(error, "");
    EXPECT_TRUE(back == expected) << back.size() << " bytes back of " << expected.size();
  }
}

// Noise costs no more than storing it; runs cost next to nothing.
TEST(DeflateRunsTest, SizesStayNearTheirBounds) {
  const Bytes noise = Noise(1 << 20, 5);
  // Five bytes of stored block header for every block of 16384 symbols.
  EXPECT_LE(CompressPieces({noise}).size(), noise.size() + noise.size() / 16384 * 5 + 16);
  // A repeat of 258 and its distance are two bits.
  EXPECT_LT(CompressPieces({Repeated(0, 8u << 20)}).size(), 9000u);
}

}  // namespace
