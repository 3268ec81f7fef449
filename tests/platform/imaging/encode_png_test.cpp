/*
 * Encodes bitmaps to PNG and checks the files by reading them back in two ways. The first tests
 * decode to a bitmap through DecodeBytes and compare pixels; the later ones use libpng directly
 * through ReadBack, without transforms, so the colour type, palette and raw samples can be held
 * against what ExpectedSamples derives from the bitmap. Picture makes the content and EncodeWith
 * sets threads and strip height, with the one-thread file as the reference for the others. Null
 * input, failed allocation and cancellation must leave the output buffer as it was.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "image_fixtures.h"
#include "platform/ca_object.h"
#include "platform/cca_binarybuf.h"
#include "platform/cca_dib.h"

namespace {

using namespace imagetest;

std::vector<unsigned char> Encode(const CCA_Dib& dib) {
  CCA_BinaryBuf out;
  EXPECT_TRUE(CA_EncodePng(&dib, out));
  return std::vector<unsigned char>(out.GetBuffer(), out.GetBuffer() + out.GetSize());
}

// Every pixel gets an alpha, whatever the format can hold. Tests therefore compare with the
// bitmap's own GetPixel and not with the pattern, so that what SetPixel drops does not count as an
// encoding error.
DibPtr Pattern(CA_DibFormat format) {
  DibPtr dib(CCA_Dib::Create(kWidth, kHeight, format));
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      uint32_t argb = (PatternColour(x, y) & 0xFFFFFF) | (uint32_t(PatternAlpha(x, y)) << 24);
      dib->SetPixel(CCA_Point(x, y), argb);
    }
  }
  return dib;
}

TEST(EncodePngTest, DirectFormatsRoundTrip) {
  for (CA_DibFormat format : {CA_DIB_ARGB32, CA_DIB_RGB24, CA_DIB_RGB565}) {
    SCOPED_TRACE(format);
    DibPtr dib = Pattern(format);
    Decoded back = DecodeBytes(Encode(*dib));
    ASSERT_TRUE(back.dib);
    // The decoder gives ARGB32 for each of the three source formats, so this does not tell which
    // format was encoded.
    EXPECT_EQ(back.dib->GetFormat(), CA_DIB_ARGB32);
    ExpectPixels(*back.dib, [&](int x, int y) { return dib->GetPixel(CCA_Point(x, y)); });
  }
}

// Opaque pictures are written as RGB, any other as RGBA; both read back
// pixel for pixel. The one translucent pixel sits where a scan that stops
// early, or looks at the wrong byte, would miss it.
TEST(EncodePngTest, OpaquePicturesAreWrittenAsRgb) {
  struct Case {
    const char* name;
    int width;
    int height;
    int translucentX;  // -1: none
    int translucentY;
    int colorType;  // IHDR's
  };
  const Case cases[] = {
      {"opaque", 37, 5, -1, -1, 2},
      {"one pixel", 1, 1, -1, -1, 2},
      {"last pixel translucent", 37, 5, 36, 4, 6},
      {"first pixel transparent", 3, 2, 0, 0, 6},
      {"middle of a row", 64, 3, 31, 1, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DibPtr dib(CCA_Dib::Create(c.width, c.height, CA_DIB_ARGB32));
    ASSERT_TRUE(dib);
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        // A translucent pixel gets 0xFE, one step below opaque, so only an exact test against 0xFF
        // finds it; in column 0 it gets 0. With translucentX at -1 no pixel matches and the
        // picture is opaque.
        const uint32_t alpha = (x == c.translucentX && y == c.translucentY) ? (x ? 0xFE : 0) : 0xFF;
        dib->SetPixel(CCA_Point(x, y), (alpha << 24) | (uint32_t(x * 7 + y) & 0xFF) << 16 |
                                           (uint32_t(x * 3) << 8 & 0xFF00) | uint32_t(y * 40 & 0xFF));
      }
    }
    const std::vector<unsigned char> png = Encode(*dib);
    ASSERT_GT(png.size(), 26u);
    // The colour type sits at offset 25: 8 bytes of signature, 4 of chunk length, 4 of chunk type,
    // 4 each of width and height, and 1 of bit depth come before it. The size check above keeps
    // the access in range.
    EXPECT_EQ(png[25], c.colorType);
    Decoded back = DecodeBytes(png);
    ASSERT_TRUE(back.dib);
    ExpectPixels(*back.dib, [&](int x, int y) { return dib->GetPixel(CCA_Point(x, y)); });
  }
}

TEST(EncodePngTest, IndexedStaysIndexedWithItsAlpha) {
  DibPtr dib(CCA_Dib::Create(kWidth, kHeight, CA_DIB_INDEXED8));
  dib->SetPaletteSize(16);
  for (int i = 0; i < 16; ++i) {
    // Entry 1 is fully transparent, entry 2 half so and the rest opaque, which covers both
    // extremes and a value between them.
    uint32_t alpha = i == 1 ? 0 : i == 2 ? 0x80 : 0xFF;
    dib->SetPaletteEntry(i, (PatternPalette(i) & 0xFFFFFF) | (alpha << 24));
  }
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) dib->GetScanline(y)[x] = uint8_t(PatternIndex(x, y, 16));
  }
  Decoded back = DecodeBytes(Encode(*dib));
  ASSERT_TRUE(back.dib);
  EXPECT_EQ(back.dib->GetFormat(), CA_DIB_INDEXED8);
  // A palette padded to 256 entries on the way would fail here, even with every pixel right.
  EXPECT_EQ(back.dib->GetPaletteSize(), 16);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(back.dib->GetPaletteEntry(i), dib->GetPaletteEntry(i));
  ExpectPixels(*back.dib, [&](int x, int y) { return dib->GetPixel(CCA_Point(x, y)); });
}

TEST(EncodePngTest, AppendsAndLeavesOutputAloneOnFailure) {
  DibPtr dib = Pattern(CA_DIB_ARGB32);
  CCA_BinaryBuf out;
  // The four bytes already in the buffer show both things at once: a failure must not remove or
  // extend them, and a success must write after them.
  ASSERT_TRUE(out.AppendBuf("head", 4));
  EXPECT_FALSE(CA_EncodePng(nullptr, out));
  EXPECT_EQ(out.GetSize(), 4u);

  // Out of memory while the picture is written.
  CA_SetAllocationFailAfter(0);
  EXPECT_FALSE(CA_EncodePng(dib.get(), out));
  // Ends the simulated shortage. Without this the successful encode below could not allocate
  // either.
  CA_SetAllocationFailAfter(-1);
  EXPECT_EQ(out.GetSize(), 4u);

  ASSERT_TRUE(CA_EncodePng(dib.get(), out));
  EXPECT_EQ(std::memcmp(out.GetBuffer(), "head", 4), 0);
  // The hex escape stops at P, which is not a hex digit, so the literal begins with the four bytes
  // compared.
  EXPECT_EQ(std::memcmp(out.GetBuffer() + 4, "\x89PNG", 4), 0);
}

// The samples libpng reads back, untransformed: R, G, B(, A) or indices.
struct Samples {
  int width = 0;
  int height = 0;
  int colorType = -1;
  std::vector<unsigned char> palette;  // R, G, B per entry
  // May hold fewer entries than the palette; the entries past its end are opaque, as
  // ExpectReadsBack assumes.
  std::vector<unsigned char> alpha;    // tRNS
  // Rows follow each other without padding or filter bytes, as libpng has already undone the
  // filters.
  std::vector<unsigned char> rows;
  std::string error;
};

// A read position in a borrowed vector, which has to outlive the libpng read.
struct ReadSource {
  const std::vector<unsigned char>* bytes;
  std::size_t at;
};

void ReadFromVector(png_structp png, png_bytep data, png_size_t length) {
  auto* source = static_cast<ReadSource*>(png_get_io_ptr(png));
  // png_error does not return: it ends in StoreError, which jumps back to ReadSamples. The copy
  // below is therefore reached only when all the requested bytes exist.
  if (source->at + length > source->bytes->size()) png_error(png, "read past the end");
  std::memcpy(data, source->bytes->data() + source->at, length);
  source->at += length;
}

// libpng's error handler, which must not return to its caller. It saves the message in the string
// given to png_create_read_struct and then jumps to the setjmp in ReadSamples.
void StoreError(png_structp png, png_const_charp message) {
  *static_cast<std::string*>(png_get_error_ptr(png)) = message;
  png_longjmp(png, 1);
}

// Only trivially destructible locals past setjmp.
bool ReadSamples(const std::vector<unsigned char>& png, Samples& out, std::vector<png_bytep>& rows) {
  ReadSource source{&png, 0};
  png_structp read = png_create_read_struct(PNG_LIBPNG_VER_STRING, &out.error, StoreError, nullptr);
  png_infop info = read ? png_create_info_struct(read) : nullptr;
  // Handles both a failed creation and every later libpng error. The short circuit keeps setjmp
  // from running without a read struct. Both pointers are set before setjmp and stay unchanged
  // until the final destroy, so their values still hold after a jump.
  if (!info || setjmp(png_jmpbuf(read))) {
    png_destroy_read_struct(&read, info ? &info : nullptr, nullptr);
    return false;
  }
  png_set_read_fn(read, &source, ReadFromVector);
  png_read_info(read, info);
  out.width = int(png_get_image_width(read, info));
  out.height = int(png_get_image_height(read, info));
  out.colorType = png_get_color_type(read, info);
  png_colorp palette = nullptr;
  int entries = 0;
  // The palette and the tRNS array belong to the info struct, so both are copied out before it is
  // destroyed.
  if (png_get_PLTE(read, info, &palette, &entries)) {
    for (int i = 0; i < entries; ++i) {
      out.palette.insert(out.palette.end(), {palette[i].red, palette[i].green, palette[i].blue});
    }
  }
  png_bytep alpha = nullptr;
  int alphaCount = 0;
  if (png_get_tRNS(read, info, &alpha, &alphaCount, nullptr)) out.alpha.assign(alpha, alpha + alphaCount);
  // No transform is set, so this is the row size of the file's own layout: 3 bytes per pixel for
  // 8-bit RGB, 4 for RGBA, 1 for 8-bit indices.
  const std::size_t rowBytes = png_get_rowbytes(read, info);
  out.rows.resize(rowBytes * std::size_t(out.height));
  rows.resize(std::size_t(out.height));
  // The pointers lead into out.rows, which must not be resized from here on.
  for (int y = 0; y < out.height; ++y) rows[std::size_t(y)] = out.rows.data() + rowBytes * std::size_t(y);
  png_read_image(read, rows.data());
  // Reads on to the end chunk, so damage after the pixel data is an error as well.
  png_read_end(read, nullptr);
  png_destroy_read_struct(&read, &info, nullptr);
  return true;
}

// Owns the strings and vectors that ReadSamples fills. They live in this frame, which the longjmp
// does not leave, so their destructors run normally even after an error.
Samples ReadBack(const std::vector<unsigned char>& png) {
  Samples samples;
  std::vector<png_bytep> rows;
  // Gives a failure without a message a text of its own, so callers need to test only the error
  // string.
  if (!ReadSamples(png, samples, rows) && samples.error.empty()) samples.error = "not read";
  return samples;
}

// What the PNG must hold for `dib`, from its pixels: R, G, B for an opaque
// bitmap, R, G, B, A for any other, indices for an indexed one.
std::vector<unsigned char> ExpectedSamples(const CCA_Dib& dib, bool opaque) {
  std::vector<unsigned char> samples;
  for (int y = 0; y < dib.GetHeight(); ++y) {
    for (int x = 0; x < dib.GetWidth(); ++x) {
      // Indices are taken as stored; the opaque argument has no effect on an indexed bitmap.
      if (dib.GetFormat() == CA_DIB_INDEXED8) {
        samples.push_back(dib.GetScanline(y)[x]);
        continue;
      }
      const uint32_t argb = dib.GetPixel(CCA_Point(x, y));
      // Shifts put the bytes into PNG order: 0xFF102030 becomes 0x10, 0x20, 0x30, followed by 0xFF
      // if alpha is kept.
      samples.insert(samples.end(), {uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb)});
      if (!opaque) samples.push_back(uint8_t(argb >> 24));
    }
  }
  return samples;
}

enum class Content { kNoise, kFlat, kStripes, kRunsAndNoise };

// Pixels that pick the encoder's paths: noise (stored blocks, every
// predictor case), flat (long runs across rows), stripes (runs broken at
// every length), and a mix.
DibPtr Picture(int width, int height, CA_DibFormat format, Content content, bool translucent,
               unsigned seed) {
  DibPtr dib(CCA_Dib::Create(width, height, format));
  if (!dib) return dib;
  std::mt19937 random(seed);
  if (format == CA_DIB_INDEXED8) {
    for (int i = 0; i < 256; ++i) {
      // A grey ramp. In the translucent case every third entry uses its index as alpha: entry 0 is
      // 0x00000000, entry 3 is 0x03030303 and entry 4 stays opaque as 0xFF040404.
      dib->SetPaletteEntry(i, (translucent && i % 3 == 0 ? uint32_t(i) << 24 : 0xFF000000u) |
                                  uint32_t(i) * 0x010101u);
    }
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint32_t value = 0;
      switch (content) {
        case Content::kNoise: value = uint32_t(random()); break;
        case Content::kFlat: value = 0xFFFFFFFFu; break;
        // Stripe width depends on the row and goes from 1 to 7 pixels. In row 2 it is 3: columns 0
        // to 2 are white, 3 to 5 dark, and so on.
        case Content::kStripes: value = ((x / (1 + y % 7)) % 2) ? 0xFF102030u : 0xFFFFFFFFu; break;
        case Content::kRunsAndNoise:
          // Of every 97 neighbouring pixels 60 are white and 37 are noise, and the border moves
          // one column to the left with each row.
          value = (x + y) % 97 < 60 ? 0xFFFFFFFFu : uint32_t(random()) | 0xFF000000u;
          break;
      }
      if (!translucent) {
        value |= 0xFF000000u;
      } else if ((x + 3 * y) % 5 == 0) {
        // Pixel (0, 0) meets the condition and gets alpha 0, so even a 1x1 picture is truly
        // translucent and RGBA can be expected for every size.
        value = (value & 0xFFFFFFu) | uint32_t((x * 37 + y) & 0xFF) << 24;
      }
      if (format == CA_DIB_INDEXED8) {
        // The low byte becomes the index: 0xFF102030 selects entry 48. Alpha set above is lost
        // here, so the translucency of an indexed picture comes from its palette alone.
        dib->GetScanline(y)[x] = uint8_t(value);
      } else if (format == CA_DIB_ARGB32) {
        std::memcpy(dib->GetScanline(y) + x * 4, &value, 4);
      } else {
        dib->SetPixel(CCA_Point(x, y), value);
      }
    }
  }
  return dib;
}

std::vector<unsigned char> EncodeWith(const CCA_Dib& dib, int threads, int stripRows) {
  CA_PngEncodeOptions options;
  options.threads = threads;
  options.stripRows = stripRows;
  CCA_BinaryBuf out;
  EXPECT_TRUE(CA_EncodePngWith(&dib, out, options));
  return std::vector<unsigned char>(out.GetBuffer(), out.GetBuffer() + out.GetSize());
}

void ExpectReadsBack(const CCA_Dib& dib, bool translucent, const std::vector<unsigned char>& png) {
  const Samples back = ReadBack(png);
  ASSERT_EQ(back.error, "");
  EXPECT_EQ(back.width, dib.GetWidth());
  EXPECT_EQ(back.height, dib.GetHeight());
  const bool indexed = dib.GetFormat() == CA_DIB_INDEXED8;
  const bool opaque = !indexed && !translucent;
  EXPECT_EQ(back.colorType, indexed ? PNG_COLOR_TYPE_PALETTE
                                    : opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA);
  EXPECT_TRUE(back.rows == ExpectedSamples(dib, opaque)) << "samples differ";
  if (indexed) {
    // Must stop the check on a mismatch, because the loop reads up to byte 3 * 255 + 2 = 767.
    ASSERT_EQ(back.palette.size(), 3u * 256);
    for (int i = 0; i < 256; ++i) {
      const uint32_t entry = dib.GetPaletteEntry(i);
      const unsigned alpha = std::size_t(i) < back.alpha.size() ? back.alpha[std::size_t(i)] : 255;
      EXPECT_EQ(Argb(alpha, back.palette[3 * i], back.palette[3 * i + 1], back.palette[3 * i + 2]),
                entry);
    }
  }
}

// Every size that ends the vector loop differently, every layout, content
// and strip height, on one and several threads: libpng reads back exactly
// the samples of the bitmap, and the threads never change a byte.
TEST(EncodePngTest, LibpngReadsBackEveryPictureExactly) {
  // 15 widths, 3 heights, 6 layouts and 4 contents make 1080 pictures, each encoded at 4 strip
  // settings and twice per setting.
  const int widths[] = {1, 2, 3, 4, 5, 6, 7, 8, 15, 16, 17, 31, 33, 64, 101};
  const int heights[] = {1, 2, 9};
  struct Layout {
    CA_DibFormat format;
    bool translucent;
  };
  const Layout layouts[] = {{CA_DIB_ARGB32, false},   {CA_DIB_ARGB32, true},
                            {CA_DIB_INDEXED8, false}, {CA_DIB_INDEXED8, true},
                            {CA_DIB_RGB24, false},    {CA_DIB_RGB565, false}};
  const Content contents[] = {Content::kNoise, Content::kFlat, Content::kStripes,
                              Content::kRunsAndNoise};
  unsigned seed = 0;
  for (int width : widths) {
    for (int height : heights) {
      for (const Layout& layout : layouts) {
        for (Content content : contents) {
          DibPtr dib = Picture(width, height, layout.format, content, layout.translucent, ++seed);
          ASSERT_TRUE(dib);
          // Strips of 2 and 4 rows are taller than the pictures of height 1, so a strip cut short
          // by the picture's end is covered too.
          for (int stripRows : {0, 1, 2, 4}) {
            SCOPED_TRACE(::testing::Message()
                         << width << "x" << height << " format " << layout.format
                         << (layout.translucent ? " translucent" : "") << " content "
                         << int(content) << " strips of " << stripRows);
            const std::vector<unsigned char> png = EncodeWith(*dib, 1, stripRows);
            ExpectReadsBack(*dib, layout.translucent, png);
            // Equal bytes make a second read back needless: what holds for the one-thread file
            // holds for this one.
            EXPECT_TRUE(EncodeWith(*dib, 3, stripRows) == png);
          }
        }
      }
    }
  }
}

// A page-sized picture: many strips and blocks, stored and dynamic, each
// strip height on 1 to 8 threads.
TEST(EncodePngTest, LargePicturesReadBackOnAnyThreadCount) {
  for (bool translucent : {false, true}) {
    DibPtr dib = Picture(1240, 700, CA_DIB_ARGB32, Content::kRunsAndNoise, translucent, 99);
    ASSERT_TRUE(dib);
    // Of 700 rows, a height of 1 makes 700 strips, 7 makes 100, and 700 puts the whole picture
    // into one.
    for (int stripRows : {0, 1, 7, 700}) {
      SCOPED_TRACE(::testing::Message() << "strips of " << stripRows
                                        << (translucent ? " translucent" : ""));
      const std::vector<unsigned char> png = EncodeWith(*dib, 1, stripRows);
      ExpectReadsBack(*dib, translucent, png);
      for (int threads : {2, 8}) EXPECT_TRUE(EncodeWith(*dib, threads, stripRows) == png);
    }
  }
}

// pngcheck, which nobody here wrote, finds nothing wrong with any layout.
TEST(EncodePngTest, PngcheckAcceptsWhatWeWrite) {
  // The first call matters only if no shell could be started at all; the exit status of command -v
  // decides whether the tool is there.
  if (std::system("pngcheck -h > /dev/null 2>&1") == -1 ||
      std::system("command -v pngcheck > /dev/null 2>&1") != 0) {
    GTEST_SKIP() << "pngcheck is not installed";
  }
  // A writable array, because mkdtemp replaces the X characters in place. The resulting path has
  // no spaces, so it can go into the shell commands unquoted.
  char folder[] = "/tmp/varnel-pngcheck-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  std::string names;
  int index = 0;
  for (CA_DibFormat format : {CA_DIB_ARGB32, CA_DIB_INDEXED8}) {
    for (bool translucent : {false, true}) {
      for (int stripRows : {0, 1, 3}) {
        DibPtr dib = Picture(333, 50, format, Content::kRunsAndNoise, translucent, 5);
        const std::vector<unsigned char> png = EncodeWith(*dib, 2, stripRows);
        const std::string name = std::string(folder) + "/" + std::to_string(index++) + ".png";
        std::FILE* file = std::fopen(name.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(std::fwrite(png.data(), 1, png.size(), file), png.size());
        // Closing flushes the data, which has to be on disk before the other process reads it.
        std::fclose(file);
        names += " " + name;
      }
    }
  }
  EXPECT_EQ(std::system(("pngcheck -q" + names + " > /dev/null").c_str()), 0)
      << "pngcheck -v" << names;
  std::system(("rm -rf " + std::string(folder)).c_str());
}

// State behind the cancel hook. The counter is atomic because encoder threads may ask at the same
// time.
struct CancelAfter {
  std::atomic<int> asked{0};
  int allowed = 0;
};

bool CancelledAfter(void* context) {
  auto* cancel = static_cast<CancelAfter*>(context);
  // The old count is compared: with 3 allowed, the first three calls go on, the fourth stops, and
  // so does each one after it.
  return cancel->asked++ >= cancel->allowed;
}

// The hook is asked before each strip; once it says stop the call fails and
// leaves the output as it was, on any thread count.
TEST(EncodePngTest, CancellingBetweenStripsFails) {
  DibPtr dib = Picture(64, 40, CA_DIB_ARGB32, Content::kNoise, false, 3);
  for (int threads : {1, 4}) {
    // With 40 strips of one row, 0 refuses the very first strip and 39 only the last, when nearly
    // all the work is done.
    for (int allowed : {0, 3, 39}) {
      SCOPED_TRACE(::testing::Message() << threads << " threads, " << allowed << " strips");
      CancelAfter cancel;
      cancel.allowed = allowed;
      CA_PngEncodeOptions options;
      options.threads = threads;
      options.stripRows = 1;
      options.cancelled = CancelledAfter;
      options.context = &cancel;
      CCA_BinaryBuf out;
      ASSERT_TRUE(out.AppendBuf("head", 4));
      EXPECT_FALSE(CA_EncodePngWith(dib.get(), out, options));
      EXPECT_EQ(out.GetSize(), 4u);
      // Proves that the call failed because the hook refused, not for another reason before it.
      EXPECT_GT(cancel.asked.load(), allowed);
    }
  }
  CancelAfter never;
  never.allowed = 1 << 30;
  CA_PngEncodeOptions options;
  options.stripRows = 1;
  options.cancelled = CancelledAfter;
  options.context = &never;
  CCA_BinaryBuf out;
  EXPECT_TRUE(CA_EncodePngWith(dib.get(), out, options));
  // One question per strip, 40 in all, and none besides.
  EXPECT_EQ(never.asked.load(), 40);
}

}  // namespace
