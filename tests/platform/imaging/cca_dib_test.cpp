/*
 * Creates bitmaps in the four formats through CCA_Dib::Create and checks sizes, row layout, pixel
 * and palette access, copying and conversion. Results are compared with literal values, with the
 * raw bytes behind GetBuffer and GetScanline, or with the pixels of the source bitmap, read
 * through GetPixel. Bitmaps that Create, Clone and CloneConvert return belong to the caller, so
 * the tests put them straight into a DibPtr. The allocation failure counter is shared state: a
 * test that arms it has to set it back to -1 before going on.
 */
#include "platform/cca_dib.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "image_fixtures.h"

namespace {

using imagetest::Argb;
using imagetest::DibPtr;

// The side limit is inclusive: CA_DIB_MAX_SIDE itself is accepted, one more is refused, on either
// axis. The area has a limit of its own, so 8193 x 8193, or 67,125,249 pixels, fails. INT_MAX on
// both sides must be refused as well, although the product of the two does not fit an int.
TEST(CcaDibTest, CreateLimits) {
  struct Case {
    int width, height, format;
    bool ok;
  } cases[] = {
      {1, 1, CA_DIB_ARGB32, true},
      {CA_DIB_MAX_SIDE, 1, CA_DIB_INDEXED8, true},
      {0, 5, CA_DIB_ARGB32, false},
      {5, 0, CA_DIB_ARGB32, false},
      {-3, 5, CA_DIB_RGB24, false},
      {CA_DIB_MAX_SIDE + 1, 1, CA_DIB_INDEXED8, false},
      {1, CA_DIB_MAX_SIDE + 1, CA_DIB_INDEXED8, false},
      {8193, 8193, CA_DIB_INDEXED8, false},  // more pixels than the limit
      {INT_MAX, INT_MAX, CA_DIB_ARGB32, false},
      {4, 4, CA_DIB_INVALID, false},
      {4, 4, 3, false},
      {4, 4, 8, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " format " << c.format);
    // The format is kept as an int in the table and cast here, so that values outside the
    // supported formats reach Create too.
    DibPtr dib(CCA_Dib::Create(c.width, c.height, CA_DibFormat(c.format)));
    EXPECT_EQ(dib != nullptr, c.ok);
  }
}

// Rows are padded to a multiple of four bytes. Three pixels take 3 bytes indexed, 6 in RGB565, 9
// in RGB24 and 12 in ARGB32, which gives pitches of 4, 8, 12 and 12. A new indexed bitmap starts
// with a full palette of 256 entries, the direct formats with none.
TEST(CcaDibTest, LayoutPerFormat) {
  struct Case {
    CA_DibFormat format;
    int bpp, pitch, palette;
  } cases[] = {
      {CA_DIB_INDEXED8, 8, 4, 256},
      {CA_DIB_RGB565, 16, 8, 0},
      {CA_DIB_RGB24, 24, 12, 0},
      {CA_DIB_ARGB32, 32, 12, 0},  // packed rows
  };
  for (const Case& c : cases) {
    DibPtr dib(CCA_Dib::Create(3, 2, c.format));
    ASSERT_TRUE(dib);
    EXPECT_EQ(dib->GetFormat(), c.format);
    EXPECT_EQ(dib->GetWidth(), 3);
    EXPECT_EQ(dib->GetHeight(), 2);
    EXPECT_EQ(dib->GetBPP(), c.bpp);
    EXPECT_EQ(dib->GetPitch(), c.pitch);
    EXPECT_EQ(dib->GetPaletteSize(), c.palette);
    // Row 0 comes first in memory and row 1 follows one pitch later, so code may step through the
    // rows by adding the pitch.
    EXPECT_EQ(dib->GetScanline(1), dib->GetBuffer() + c.pitch);
    // Two rows of one pitch each are the whole buffer, padding included; all of it starts cleared.
    for (int i = 0; i < c.pitch * 2; ++i) ASSERT_EQ(dib->GetBuffer()[i], 0);
    for (int i = 0; i < c.palette; ++i) ASSERT_EQ(dib->GetPaletteEntry(i), 0u);
  }
}

// With 0, 1 and 2 allocations allowed, the failure hits the first, second and third allocation of
// Create in turn. The assertion sees the null result; a block left behind shows up in a run with a
// leak checker.
TEST(CcaDibTest, OutOfMemoryGivesNullWithoutLeaks) {
  for (long allowed = 0; allowed < 3; ++allowed) {
    CA_SetAllocationFailAfter(allowed);
    DibPtr dib(CCA_Dib::Create(4, 4, CA_DIB_INDEXED8));  // object, pixels, palette
    // Lifted before anything else runs, as the setting outlasts the call to Create.
    CA_SetAllocationFailAfter(-1);
    EXPECT_EQ(dib, nullptr) << allowed;
  }
}

// In RGB565, 0x80 becomes 16 of 31 in red and blue and 32 of 63 in green. Reading back repeats the
// top bits below: 16 << 3 | 16 >> 2 is 0x84, 32 << 2 | 32 >> 4 is 0x82, hence 0xFF848284. Formats
// without alpha read back as opaque.
TEST(CcaDibTest, PixelsRoundTripPerFormat) {
  struct Case {
    CA_DibFormat format;
    uint32_t set, get;
  } cases[] = {
      {CA_DIB_ARGB32, 0x80123456, 0x80123456},  // straight alpha kept as is
      {CA_DIB_ARGB32, 0x00FFFFFF, 0x00FFFFFF},
      {CA_DIB_RGB24, 0x80123456, 0xFF123456},   // alpha dropped
      {CA_DIB_RGB565, 0xFFFFFFFF, 0xFFFFFFFF},
      {CA_DIB_RGB565, 0xFF000000, 0xFF000000},
      {CA_DIB_RGB565, 0xFF808080, 0xFF848284},  // 5-6-5 steps
      {CA_DIB_RGB565, 0x00FF0000, 0xFFFF0000},
  };
  for (const Case& c : cases) {
    DibPtr dib(CCA_Dib::Create(5, 3, c.format));
    ASSERT_TRUE(dib);
    // The last pixel of the last row, where a wrong offset would leave the row or the buffer.
    dib->SetPixel(CCA_Point(4, 2), c.set);
    EXPECT_EQ(dib->GetPixel(CCA_Point(4, 2)), c.get) << c.format;
    // The left neighbour must stay untouched. Its cleared bytes read as 0 in ARGB32 and as opaque
    // black in the formats without alpha.
    EXPECT_EQ(dib->GetPixel(CCA_Point(3, 2)), c.format == CA_DIB_ARGB32 ? 0u : 0xFF000000u);
  }
}

// The INT_MIN, INT_MAX point needs the bounds check to come before any offset is computed, since
// that product would overflow.
TEST(CcaDibTest, OutsidePixelsAreZeroAndIgnored) {
  DibPtr dib(CCA_Dib::Create(2, 2, CA_DIB_ARGB32));
  ASSERT_TRUE(dib);
  const CCA_Point outside[] = {{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {INT_MIN, INT_MAX}};
  for (const CCA_Point& p : outside) {
    dib->SetPixel(p, 0xFFFFFFFF);
    EXPECT_EQ(dib->GetPixel(p), 0u);
  }
  // 2 x 2 pixels of 4 bytes: the whole buffer is still clear, so no write landed on another pixel.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(dib->GetBuffer()[i], 0);
}

TEST(CcaDibTest, PaletteAccess) {
  DibPtr dib(CCA_Dib::Create(2, 2, CA_DIB_INDEXED8));
  ASSERT_TRUE(dib);
  dib->SetPaletteEntry(0, 0xFF112233);
  dib->SetPaletteEntry(1, 0x80445566);
  // Sizes from 1 to 256 are the valid range; both neighbours of it are refused.
  EXPECT_FALSE(dib->SetPaletteSize(0));
  EXPECT_FALSE(dib->SetPaletteSize(257));
  EXPECT_TRUE(dib->SetPaletteSize(2));
  EXPECT_EQ(dib->GetPaletteSize(), 2);
  dib->SetPaletteEntry(2, 0xFFFFFFFF);  // outside: ignored
  EXPECT_EQ(dib->GetPaletteEntry(2), 0u);
  EXPECT_EQ(dib->GetPaletteEntry(-1), 0u);
  // Growing from 2 to 3 makes entry 2 readable, which also shows that the earlier write to it left
  // nothing behind.
  EXPECT_TRUE(dib->SetPaletteSize(3));
  EXPECT_EQ(dib->GetPaletteEntry(1), 0x80445566u);  // kept
  EXPECT_EQ(dib->GetPaletteEntry(2), 0u);           // new entries are 0

  // Indices past the palette read as transparent black.
  dib->GetBuffer()[0] = 200;
  EXPECT_EQ(dib->GetPixel(CCA_Point(0, 0)), 0u);

  DibPtr direct(CCA_Dib::Create(2, 2, CA_DIB_ARGB32));
  // Direct formats have no palette: resizing fails, and entry writes are dropped without an error.
  EXPECT_FALSE(direct->SetPaletteSize(4));
  EXPECT_EQ(direct->GetPaletteSize(), 0);
  direct->SetPaletteEntry(0, 1);
  EXPECT_EQ(direct->GetPaletteEntry(0), 0u);
}

// The stored byte is the index of the closest palette colour. 0xFFF00505 is off from entry 0 by
// 15, 5 and 5 in red, green and blue and far from the others, so it becomes 0. The palette is cut
// to three entries first, so that just the colours set here compete.
TEST(CcaDibTest, IndexedSetPixelTakesTheNearestEntry) {
  DibPtr dib(CCA_Dib::Create(4, 1, CA_DIB_INDEXED8));
  ASSERT_TRUE(dib);
  dib->SetPaletteSize(3);
  dib->SetPaletteEntry(0, 0xFFFF0000);
  dib->SetPaletteEntry(1, 0xFF00FF00);
  dib->SetPaletteEntry(2, 0x000000FF);
  struct Case {
    uint32_t argb;
    int index;
  } cases[] = {{0xFFF00505, 0}, {0xFF00FF00, 1}, {0x100000F0, 2}, {0xFF20E020, 1}};
  for (const Case& c : cases) {
    dib->SetPixel(CCA_Point(1, 0), c.argb);
    EXPECT_EQ(dib->GetBuffer()[1], c.index) << std::hex << c.argb;
  }
}

// Puts the pattern's alpha in the top byte over its colour. The result of Create is used
// unchecked, so callers must pass sizes that it accepts.
DibPtr PatternArgb(int w, int h) {
  DibPtr dib(CCA_Dib::Create(w, h, CA_DIB_ARGB32));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      dib->SetPixel(CCA_Point(x, y), (imagetest::PatternColour(x, y) & 0xFFFFFF) |
                                         (uint32_t(imagetest::PatternAlpha(x, y)) << 24));
    }
  }
  return dib;
}

TEST(CcaDibTest, CloneWholeAndArea) {
  DibPtr src = PatternArgb(7, 5);
  DibPtr whole(src->Clone());
  ASSERT_TRUE(whole);
  EXPECT_NE(whole->GetBuffer(), src->GetBuffer());
  imagetest::ExpectPixels(*whole, [&](int x, int y) { return src->GetPixel(CCA_Point(x, y)); });

  CCA_Rect area(5, -2, 10, 3);  // clipped to (5, 0, 7, 3)
  DibPtr part(src->Clone(&area));
  ASSERT_TRUE(part);
  EXPECT_EQ(part->GetWidth(), 2);
  EXPECT_EQ(part->GetHeight(), 3);
  imagetest::ExpectPixels(*part,
                          [&](int x, int y) { return src->GetPixel(CCA_Point(x + 5, y)); });

  // No width, wholly to the right of the 7 pixel wide source, and right and bottom before left and
  // top: an area with no pixels gives null, not an empty bitmap.
  const CCA_Rect empty[] = {{3, 3, 3, 4}, {8, 0, 9, 1}, {4, 4, 2, 2}};
  for (const CCA_Rect& r : empty) EXPECT_EQ(DibPtr(src->Clone(&r)), nullptr);
}

// Whole pictures take the one-block copy, areas the row by row one: every
// format (padded rows included, whose padding starts cleared) and areas that
// cut off the top, the bottom, the left or the right.
TEST(CcaDibTest, CloneOfEveryFormatAndArea) {
  struct Area {
    const char* name;
    bool whole;
    CCA_Rect rect;
  };
  // "all rows" covers the same 7 x 5 pixels as "whole" but passes a rectangle, so both ways of
  // copying meet the same picture.
  const Area areas[] = {{"whole", true, {}},
                        {"all rows", false, {0, 0, 7, 5}},
                        {"lower rows", false, {0, 2, 7, 5}},
                        {"one row", false, {0, 4, 7, 5}},
                        {"right part", false, {3, 0, 7, 5}},
                        {"left part", false, {0, 1, 4, 4}}};
  for (CA_DibFormat format : {CA_DIB_ARGB32, CA_DIB_RGB24, CA_DIB_RGB565, CA_DIB_INDEXED8}) {
    DibPtr src(CCA_Dib::Create(7, 5, format));
    ASSERT_TRUE(src);
    if (format == CA_DIB_INDEXED8) {
      // The unsigned product wraps at entry 255 alone, and all 256 entries still differ, so a
      // wrong index shows as a wrong colour.
      for (int i = 0; i < 256; ++i) src->SetPaletteEntry(i, 0x01020304u * uint32_t(i));
      for (int y = 0; y < 5; ++y) {
        // Indices are written directly, since SetPixel would search the palette. The largest is 6
        // * 31 + 4 * 7 = 214, and the 35 values are all different.
        for (int x = 0; x < 7; ++x) src->GetScanline(y)[x] = uint8_t(x * 31 + y * 7);
      }
    } else {
      for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
          src->SetPixel(CCA_Point(x, y), (imagetest::PatternColour(x, y) & 0xFFFFFF) |
                                             (uint32_t(imagetest::PatternAlpha(x, y)) << 24));
        }
      }
    }
    for (const Area& area : areas) {
      SCOPED_TRACE(testing::Message() << "format " << format << " " << area.name);
      DibPtr copy(area.whole ? src->Clone() : src->Clone(&area.rect));
      ASSERT_TRUE(copy);
      const CCA_Rect box = area.whole ? CCA_Rect(0, 0, 7, 5) : area.rect;
      ASSERT_EQ(copy->GetWidth(), box.Width());
      ASSERT_EQ(copy->GetHeight(), box.Height());
      // A copy gets the pitch of its own width, not the source's: 4 pixels of RGB24 take 12 bytes
      // where the 7 pixel source uses 24.
      EXPECT_EQ(copy->GetPitch(), DibPtr(CCA_Dib::Create(box.Width(), 1, format))->GetPitch());
      imagetest::ExpectPixels(
          *copy, [&](int x, int y) { return src->GetPixel(CCA_Point(x + box.left, y + box.top)); });
      const int rowBytes = box.Width() * (format == CA_DIB_ARGB32   ? 4
                                          : format == CA_DIB_RGB24  ? 3
                                          : format == CA_DIB_RGB565 ? 2
                                                                    : 1);
      // Checks the bytes behind the pixels. Width 7 leaves 1 such byte indexed, 2 in RGB565 and 3
      // in RGB24; width 4 leaves none in any format, so there the inner loop does not run.
      for (int y = 0; y < copy->GetHeight(); ++y) {
        for (int i = rowBytes; i < copy->GetPitch(); ++i) {
          ASSERT_EQ(copy->GetScanline(y)[i], area.whole ? src->GetScanline(y)[i] : 0) << y;
        }
      }
    }
  }
}

TEST(CcaDibTest, CloneKeepsThePalette) {
  DibPtr src(CCA_Dib::Create(3, 3, CA_DIB_INDEXED8));
  src->SetPaletteSize(5);
  // The entries differ in alpha alone, from 0x00010203 to 0x44010203, so a copy that lost the
  // alpha would fail.
  for (int i = 0; i < 5; ++i) src->SetPaletteEntry(i, 0x11000000u * i + 0x10203u);
  src->GetScanline(2)[1] = 4;
  DibPtr copy(src->Clone());
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->GetPaletteSize(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(copy->GetPaletteEntry(i), src->GetPaletteEntry(i));
  EXPECT_EQ(copy->GetScanline(2)[1], 4);
}

TEST(CcaDibTest, CloneConvertTable) {
  DibPtr indexed(CCA_Dib::Create(3, 2, CA_DIB_INDEXED8));
  indexed->SetPaletteSize(2);
  indexed->SetPaletteEntry(0, 0x40FF8000);
  indexed->SetPaletteEntry(1, 0xFF0000FF);
  // The last pixel uses entry 1; the others keep index 0 from the cleared buffer.
  indexed->GetScanline(1)[2] = 1;
  DibPtr argb = PatternArgb(3, 2);
  DibPtr rgb(argb->CloneConvert(CA_DIB_RGB24));
  DibPtr r565(argb->CloneConvert(CA_DIB_RGB565));
  ASSERT_TRUE(rgb);
  ASSERT_TRUE(r565);

  // The sources are borrowed and the functions capture by reference, so the bitmaps above must
  // outlive the table.
  struct Case {
    const CCA_Dib* source;
    CA_DibFormat target;
    std::function<uint32_t(int, int)> expected;
  } cases[] = {
      {indexed.get(), CA_DIB_ARGB32,
       [&](int x, int y) { return indexed->GetPaletteEntry(indexed->GetScanline(y)[x]); }},
      {indexed.get(), CA_DIB_RGB24,
       [&](int x, int y) {
         return indexed->GetPaletteEntry(indexed->GetScanline(y)[x]) | 0xFF000000u;
       }},
      {argb.get(), CA_DIB_RGB24,
       [&](int x, int y) { return argb->GetPixel(CCA_Point(x, y)) | 0xFF000000u; }},
      {rgb.get(), CA_DIB_ARGB32, [&](int x, int y) { return rgb->GetPixel(CCA_Point(x, y)); }},
      {r565.get(), CA_DIB_ARGB32,
       [&](int x, int y) { return r565->GetPixel(CCA_Point(x, y)); }},
      {r565.get(), CA_DIB_RGB24, [&](int x, int y) { return r565->GetPixel(CCA_Point(x, y)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.source->GetFormat() << " -> " << c.target);
    DibPtr out(c.source->CloneConvert(c.target));
    ASSERT_TRUE(out);
    EXPECT_EQ(out->GetFormat(), c.target);
    imagetest::ExpectPixels(*out, c.expected);
  }
  // Ties the RGB24 source back to the ARGB original, as the rows that start from it compare it
  // with itself.
  EXPECT_EQ(rgb->GetPixel(CCA_Point(2, 1)), argb->GetPixel(CCA_Point(2, 1)) | 0xFF000000u);

  // No colour reduction: only indexed bitmaps convert to indexed.
  EXPECT_EQ(DibPtr(argb->CloneConvert(CA_DIB_INDEXED8)), nullptr);
  EXPECT_EQ(DibPtr(rgb->CloneConvert(CA_DIB_INDEXED8)), nullptr);
  EXPECT_EQ(DibPtr(argb->CloneConvert(CA_DIB_INVALID)), nullptr);
  // Converting to the format it already has acts as a copy and keeps the palette with its alpha.
  DibPtr same(indexed->CloneConvert(CA_DIB_INDEXED8));
  ASSERT_TRUE(same);
  EXPECT_EQ(same->GetPaletteEntry(0), 0x40FF8000u);

  // Two pixels wide and one high: pixel (1, 0) of the result is (2, 1) of the source, the one with
  // entry 1.
  CCA_Rect area(1, 1, 3, 2);
  DibPtr part(indexed->CloneConvert(CA_DIB_ARGB32, &area));
  ASSERT_TRUE(part);
  EXPECT_EQ(part->GetWidth(), 2);
  EXPECT_EQ(part->GetPixel(CCA_Point(1, 0)), 0xFF0000FFu);
}

}  // namespace
