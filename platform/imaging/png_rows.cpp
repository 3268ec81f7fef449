#include "png_rows.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace png_rows {

namespace {

constexpr unsigned char kPaethFilter = 4;

unsigned char Paeth(int a, int b, int c) {
  const int pa = std::abs(b - c);
  const int pb = std::abs(a - c);
  const int pc = std::abs(a + b - 2 * c);
  if (pa <= pb && pa <= pc) return static_cast<unsigned char>(a);
  return static_cast<unsigned char>(pb <= pc ? b : c);
}

// Filters `count` bytes of `pixelBytes`-byte pixels from `from` on; the
// bytes before `from` in both rows exist (from >= pixelBytes).
void PaethScalar(const unsigned char* row, const unsigned char* above, std::size_t from,
                 std::size_t count, std::size_t pixelBytes, unsigned char* out) {
  for (std::size_t i = from; i < count; ++i) {
    out[i] = static_cast<unsigned char>(
        row[i] - Paeth(row[i - pixelBytes], above[i], above[i - pixelBytes]));
  }
}

#if defined(__SSE2__)
__m128i Abs16(__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v)); }

// The predictor of eight samples held as 16-bit lanes.
__m128i Predict8(__m128i a, __m128i b, __m128i c) {
  const __m128i bc = _mm_sub_epi16(b, c);
  const __m128i ac = _mm_sub_epi16(a, c);
  const __m128i pa = Abs16(bc);
  const __m128i pb = Abs16(ac);
  const __m128i pc = Abs16(_mm_add_epi16(bc, ac));
  const __m128i notA = _mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc));
  const __m128i takeC = _mm_cmpgt_epi16(pb, pc);
  const __m128i bOrC = _mm_or_si128(_mm_and_si128(takeC, c), _mm_andnot_si128(takeC, b));
  return _mm_or_si128(_mm_and_si128(notA, bOrC), _mm_andnot_si128(notA, a));
}

// Sixteen bytes at a time; returns where the scalar tail starts.
std::size_t PaethSse2(const unsigned char* row, const unsigned char* above, std::size_t from,
                      std::size_t count, std::size_t pixelBytes, unsigned char* out) {
  const __m128i zero = _mm_setzero_si128();
  std::size_t i = from;
  for (; i + 16 <= count; i += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i - pixelBytes));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(above + i));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(above + i - pixelBytes));
    const __m128i low = Predict8(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero),
                                 _mm_unpacklo_epi8(c, zero));
    const __m128i high = Predict8(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero),
                                  _mm_unpackhi_epi8(c, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                     _mm_sub_epi8(x, _mm_packus_epi16(low, high)));
  }
  return i;
}
#endif

// Paeth over whole rows of `count` bytes; without a row above, every
// prediction is the byte to the left (b = c = 0).
void PaethRow(const unsigned char* row, const unsigned char* above, std::size_t count,
              std::size_t pixelBytes, unsigned char* out) {
  const std::size_t first = count < pixelBytes ? count : pixelBytes;
  if (!above) {
    std::memcpy(out, row, first);
    for (std::size_t i = first; i < count; ++i) {
      out[i] = static_cast<unsigned char>(row[i] - row[i - pixelBytes]);
    }
    return;
  }
  // The first pixel has no left neighbour: a = c = 0 predicts b.
  for (std::size_t i = 0; i < first; ++i) out[i] = static_cast<unsigned char>(row[i] - above[i]);
  std::size_t from = first;
#if defined(__SSE2__)
  from = PaethSse2(row, above, from, count, pixelBytes, out);
#endif
  PaethScalar(row, above, from, count, pixelBytes, out);
}

// B, G, R, A to R, G, B (three of every four bytes) or R, G, B, A.
// The pixel words below are read as they lie in memory.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "B, G, R, A bytes read as one word");

uint32_t SwapRedBlue(uint32_t pixel) {
  return (pixel & 0xFF00FF00u) | ((pixel >> 16) & 0xFFu) | ((pixel & 0xFFu) << 16);
}

// Each pixel but the last is stored as four bytes, the fourth overwritten
// by the next pixel.
void PackRgb(const unsigned char* bgra, int width, unsigned char* out) {
  const std::size_t last = std::size_t(width) - 1;
  for (std::size_t x = 0; x < last; ++x) {
    uint32_t pixel;
    std::memcpy(&pixel, bgra + x * 4, 4);
    pixel = SwapRedBlue(pixel);
    std::memcpy(out + x * 3, &pixel, 4);
  }
  out[last * 3] = bgra[last * 4 + 2];
  out[last * 3 + 1] = bgra[last * 4 + 1];
  out[last * 3 + 2] = bgra[last * 4];
}

void PackRgba(const unsigned char* bgra, int width, unsigned char* out) {
  for (int x = 0; x < width; ++x) {
    uint32_t pixel;
    std::memcpy(&pixel, bgra + std::size_t(x) * 4, 4);
    pixel = SwapRedBlue(pixel);
    std::memcpy(out + std::size_t(x) * 4, &pixel, 4);
  }
}

}  // namespace

std::size_t RowBytes(Layout layout, int width) {
  const std::size_t pixels = std::size_t(width);
  switch (layout) {
    case Layout::kIndexed: return 1 + pixels;
    case Layout::kRgb: return 1 + pixels * 3;
    case Layout::kRgba: return 1 + pixels * 4;
  }
  return 0;
}

void WritePaethRow(Layout layout, const unsigned char* row, const unsigned char* above, int width,
                   unsigned char* scratch, unsigned char* out) {
  out[0] = kPaethFilter;
  if (layout == Layout::kIndexed) {
    PaethRow(row, above, std::size_t(width), 1, out + 1);
    return;
  }
  // The predictor works on each channel alone, so the bytes are filtered as
  // they lie and reordered afterwards.
  PaethRow(row, above, std::size_t(width) * 4, 4, scratch);
  if (layout == Layout::kRgb) {
    PackRgb(scratch, width, out + 1);
  } else {
    PackRgba(scratch, width, out + 1);
  }
}

}  // namespace png_rows
