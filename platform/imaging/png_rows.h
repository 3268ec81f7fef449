#ifndef VARNEL_PLATFORM_IMAGING_PNG_ROWS_H_
#define VARNEL_PLATFORM_IMAGING_PNG_ROWS_H_

#include <cstddef>

// PNG rows as the encoder writes them: each filtered with the Paeth
// predictor, from the bitmap's own bytes (B, G, R, A or palette indices).
namespace png_rows {

enum class Layout {
  kIndexed,  // one index a pixel, as it lies
  kRgb,      // from B, G, R, A: R, G, B
  kRgba,     // from B, G, R, A: R, G, B, A
};

// Bytes of one written row, its filter byte included.
std::size_t RowBytes(Layout layout, int width);

// Writes the row `row` (`width` pixels) as RowBytes bytes at `out`; `above`
// is the row before it in the bitmap, null for the first. `scratch` holds
// width * 4 + 16 bytes.
void WritePaethRow(Layout layout, const unsigned char* row, const unsigned char* above, int width,
                   unsigned char* scratch, unsigned char* out);

}  // namespace png_rows

#endif  // VARNEL_PLATFORM_IMAGING_PNG_ROWS_H_
