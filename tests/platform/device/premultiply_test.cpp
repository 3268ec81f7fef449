#include "device/premultiply.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// The conversions written from their definitions, pixel by pixel.
uint32_t RulePremultiply(uint32_t argb) {
  const uint32_t a = argb >> 24;
  uint32_t out = a << 24;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t c = (argb >> shift) & 0xFF;
    out |= ((2 * c * a + 255) / 510) << shift;  // c * a / 255, halves up
  }
  return out;
}

uint32_t RuleUnpremultiply(uint32_t p, uint32_t clearRgb) {
  const uint32_t a = p >> 24;
  if (a == 0) return clearRgb & 0x00FFFFFF;
  uint32_t out = a << 24;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t c = (((p >> shift) & 0xFF) * 255 + a / 2) / a;
    out |= (c > 255 ? 255 : c) << shift;
  }
  return out;
}

// Every alpha with every channel value, laid out in rows whose opaque runs
// start and end at every offset of the four-pixel steps.
std::vector<uint32_t> AllPixels() {
  std::vector<uint32_t> pixels;
  for (uint32_t a = 0; a < 256; ++a) {
    for (uint32_t c = 0; c < 256; ++c) {
      pixels.push_back((a << 24) | (c << 16) | ((255 - c) << 8) | ((c * 7) & 0xFF));
      // Opaque runs of 0 .. 6 pixels between them.
      for (uint32_t k = 0; k < (c % 7); ++k) pixels.push_back(0xFF000000u | (c << 8) | k);
    }
  }
  return pixels;
}

TEST(PremultiplyTest, RowsMatchThePixelRuleEverywhere) {
  const std::vector<uint32_t> pixels = AllPixels();
  for (int length : {1, 3, 4, 5, 255, 1024, int(pixels.size())}) {
    SCOPED_TRACE(length);
    for (size_t start = 0; start + length <= pixels.size(); start += size_t(length) * 37 + 1) {
      std::vector<uint32_t> out(size_t(length), 0xDEADBEEFu);
      CA_PremultiplyRow(pixels.data() + start, out.data(), length);
      std::vector<uint32_t> inPlace(pixels.begin() + long(start),
                                    pixels.begin() + long(start) + length);
      CA_PremultiplyRow(inPlace.data(), inPlace.data(), length);
      for (int i = 0; i < length; ++i) {
        const uint32_t want = RulePremultiply(pixels[start + i]);
        ASSERT_EQ(out[i], want) << std::hex << pixels[start + i];
        ASSERT_EQ(inPlace[i], want);
        ASSERT_EQ(CA_Premultiply(pixels[start + i]), want);
      }
    }
  }
}

// Every premultiplied value (channels up to alpha, and past it, which
// cairo never makes but a caller's bitmap may hold) and both clear colours.
TEST(PremultiplyTest, UnpremultiplyMatchesThePixelRuleEverywhere) {
  for (uint32_t clear : {0x000000u, 0xFFFFFFu}) {
    std::vector<uint32_t> row;
    for (uint32_t a = 0; a < 256; ++a) {
      for (uint32_t c = 0; c < 256; ++c) {
        row.push_back((a << 24) | (c << 16) | ((c * 3 & 0xFF) << 8) | (a - (a ? c % a : 0)));
        if (c % 5 == 0) row.insert(row.end(), 4 + c % 3, 0xFF102030u);
      }
    }
    std::vector<uint32_t> got = row;
    CA_UnpremultiplyRow(got.data(), int(got.size()), clear);
    for (size_t i = 0; i < row.size(); ++i) {
      ASSERT_EQ(got[i], RuleUnpremultiply(row[i], clear)) << std::hex << row[i];
    }
    // Kept pixels: `before` premultiplies to the canvas pixel.
    std::vector<uint32_t> before(row.size());
    for (size_t i = 0; i < row.size(); ++i) before[i] = row[i] ^ (i % 3 ? 0 : 0x00010000u);
    std::vector<uint32_t> canvas(row.size());
    for (size_t i = 0; i < row.size(); ++i) {
      canvas[i] = i % 2 ? RulePremultiply(before[i]) : RulePremultiply(row[i]);
    }
    std::vector<uint32_t> kept = canvas;
    CA_UnpremultiplyRowKeeping(kept.data(), int(kept.size()), clear, before.data());
    for (size_t i = 0; i < row.size(); ++i) {
      const uint32_t want = RulePremultiply(before[i]) == canvas[i]
                                ? before[i]
                                : RuleUnpremultiply(canvas[i], clear);
      ASSERT_EQ(kept[i], want) << i;
    }
  }
}

}  // namespace
