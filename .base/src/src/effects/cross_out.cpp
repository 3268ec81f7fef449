/*
 * Draws a red cross straight into the bitmap's buffer. CrossOut passes both diagonals to
 * DrawThickLine, which walks each one in whole-pixel steps and clips every brush pixel separately,
 * so ends may lie outside the picture.
 */
#include "effects/cross_out.h"

#include <cstdint>
#include <cstring>

#include "platform/cca_dib.h"

namespace varnel {

namespace {

// 0xFFFF0000 as stored little-endian.
constexpr unsigned char kBrush[4] = {0x00, 0x00, 0xFF, 0xFF};

int64_t Abs(int64_t v) { return v < 0 ? -v : v; }

}  // namespace

void CrossOut(CCA_Dib* bitmap) {
  if (!bitmap || bitmap->GetBPP() < 24) return;
  const int width = bitmap->GetWidth();
  const int height = bitmap->GetHeight();
  DrawThickLine(bitmap, 0, 0, width, height);
  // Starts one column past the right edge; the brush's left column still paints the last one.
  DrawThickLine(bitmap, width, 0, 0, height);
}

void DrawThickLine(CCA_Dib* bitmap, int x0, int y0, int x1, int y1) {
  if (!bitmap || !bitmap->GetBuffer()) return;
  const int bytes = bitmap->GetBPP() / 8;
  if (bytes < 1 || bytes > 4) return;
  const unsigned char* brush = kBrush + (4 - bytes);
  const int64_t width = bitmap->GetWidth();
  const int64_t height = bitmap->GetHeight();
  const int64_t pitch = bitmap->GetPitch();
  unsigned char* pixels = bitmap->GetBuffer();

  // 64 bits: the differences and 2 * err of far-apart ends overflow an int.
  int64_t x = x0;
  int64_t y = y0;
  const int64_t dx = Abs(int64_t(x1) - x0);
  const int64_t sx = x0 < x1 ? 1 : -1;
  const int64_t dy = -Abs(int64_t(y1) - y0);
  const int64_t sy = y0 < y1 ? 1 : -1;
  int64_t err = dx + dy;
  while (x != x1 || y != y1) {
    for (int64_t c = x - 1; c <= x + 1; ++c) {
      for (int64_t r = y - 1; r <= y + 1; ++r) {
        if (r < 0 || r >= height || c < 0 || c >= width) continue;
        std::memcpy(pixels + r * pitch + c * bytes, brush, bytes);
      }
    }
    // Taken once, before either update, so both tests see the same error and one step can move
    // diagonally. From (0, 0) to (4, 2) the centres are (0, 0), (1, 0), (2, 1) and (3, 1).
    const int64_t e2 = 2 * err;
    if (e2 > dy) {
      err += dy;
      x += sx;
    }
    if (e2 < dx) {
      err += dx;
      y += sy;
    }
  }
}

}  // namespace varnel
