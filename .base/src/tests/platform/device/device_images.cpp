/*
 * Builds devices, bitmaps and paths for the drawing tests and judges the results pixel by pixel.
 * ImagesMatch makes one pass that gathers the largest channel difference, the sum and a difference
 * image, and only on a pixel mismatch writes PNGs and puts their paths in the message. FindInk
 * instead reports the bounds of what was drawn, for cases where exact pixels are not fixed.
 * Bitmaps and devices are handed out as owning pointers, which are null when creation failed.
 */
#include "device_images.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/cca_binarybuf.h"

namespace devicetest {

namespace {

int Channel(uint32_t argb, int shift) { return int((argb >> shift) & 0xFF); }

// Puts the suite and test name into the file name, so images of different tests do not overwrite
// one another. Two failures within one test use the same names, and the later images remain.
std::string OutputPath(const std::string& stem) {
  const char* folder = std::getenv("VARNEL_TEST_OUTPUT");
  std::string base = folder && *folder ? std::string(folder) + "/" : testing::TempDir();
  const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "image";
  for (char& c : name) {
    // Parameterised tests have '/' in their names, which would be read as a folder.
    if (c == '/') c = '_';
  }
  return base + name + "." + stem + ".png";
}

// Returns text in either case, so a failed write shows up in the message without hiding the
// mismatch itself.
std::string WritePng(const CCA_Dib& dib, const std::string& stem) {
  CCA_BinaryBuf png;
  if (!CA_EncodePng(&dib, png)) return "(not encoded)";
  const std::string path = OutputPath(stem);
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return "(not written)";
  const bool written = std::fwrite(png.GetBuffer(), 1, png.GetSize(), file) == png.GetSize();
  std::fclose(file);
  return written ? path : "(not written)";
}

}  // namespace

DevicePtr NewDevice(int width, int height, uint32_t background) {
  DevicePtr device(CA_CreateRasterDevice(width, height, CA_DIB_ARGB32, background, nullptr));
  // Only records the failure and still returns null, so callers assert on the pointer before using
  // it.
  EXPECT_TRUE(device) << width << "x" << height;
  return device;
}

DibPtr Take(ICA_Device& device) { return DibPtr(device.TakeBitmap()); }

DibPtr Filled(int width, int height, uint32_t argb) {
  DibPtr dib(CCA_Dib::Create(width, height, CA_DIB_ARGB32));
  if (dib) FillRect(*dib, CCA_Rect(0, 0, width, height), argb);
  return dib;
}

void FillRect(CCA_Dib& dib, const CCA_Rect& rect, uint32_t argb) {
  for (int y = rect.top; y < rect.bottom; ++y) {
    for (int x = rect.left; x < rect.right; ++x) dib.SetPixel(CCA_Point(x, y), argb);
  }
}

CCA_Path RectPath(float x, float y, float w, float h) {
  CCA_Path path;
  path.AppendRect(x, y, w, h);
  return path;
}

int ChannelDiff(uint32_t a, uint32_t b) {
  int most = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    most = std::max(most, std::abs(Channel(a, shift) - Channel(b, shift)));
  }
  return most;
}

testing::AssertionResult ImagesMatch(const CCA_Dib& actual, const CCA_Dib& expected, int maxDiff,
                                     int64_t sumDiff) {
  if (actual.GetWidth() != expected.GetWidth() || actual.GetHeight() != expected.GetHeight()) {
    return testing::AssertionFailure()
           << "size " << actual.GetWidth() << "x" << actual.GetHeight() << ", expected "
           << expected.GetWidth() << "x" << expected.GetHeight();
  }
  const int width = actual.GetWidth();
  const int height = actual.GetHeight();
  // Serves the report only; the comparison goes on without it if it cannot be created.
  DibPtr diff(CCA_Dib::Create(width, height, CA_DIB_ARGB32));
  int most = 0;
  int64_t sum = 0;
  int worstX = 0;
  int worstY = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t a = At(actual, x, y);
      const uint32_t e = At(expected, x, y);
      int pixel = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        const int d = std::abs(Channel(a, shift) - Channel(e, shift));
        sum += d;
        pixel = std::max(pixel, d);
      }
      if (pixel > most) {
        most = pixel;
        worstX = x;
        worstY = y;
      }
      // Black where equal, brighter red the larger the difference.
      const uint32_t shade = pixel ? uint32_t(std::min(255, 64 + pixel)) : 0;
      // The offset of 64 makes a difference of 1 visible as 65; from 191 on the shade stays at
      // 255.
      if (diff) diff->SetPixel(CCA_Point(x, y), 0xFF000000u | (shade << 16));
    }
  }
  if (most <= maxDiff && sum <= sumDiff) return testing::AssertionSuccess();
  char worst[64];
  std::snprintf(worst, sizeof worst, "%08X vs %08X", At(actual, worstX, worstY),
                At(expected, worstX, worstY));
  testing::AssertionResult failure = testing::AssertionFailure();
  failure << "max difference " << most << " (allowed " << maxDiff << ") at (" << worstX << ", "
          << worstY << "): " << worst << "; sum " << sum << " (allowed " << sumDiff << ")"
          << "\n  actual:   " << WritePng(actual, "actual")
          << "\n  expected: " << WritePng(expected, "expected");
  if (diff) failure << "\n  diff:     " << WritePng(*diff, "diff");
  return failure;
}

InkBox FindInk(const CCA_Dib& dib, uint32_t background, int tolerance) {
  // Starts inside out so that the first ink pixel sets the four edges: (3, 5) gives left 3, top 5,
  // right 4, bottom 6.
  InkBox box{dib.GetWidth(), dib.GetHeight(), 0, 0};
  for (int y = 0; y < dib.GetHeight(); ++y) {
    for (int x = 0; x < dib.GetWidth(); ++x) {
      if (ChannelDiff(At(dib, x, y), background) <= tolerance) continue;
      box.left = std::min(box.left, x);
      box.top = std::min(box.top, y);
      box.right = std::max(box.right, x + 1);
      box.bottom = std::max(box.bottom, y + 1);
    }
  }
  // An ink pixel makes right at least 1, so 0 means none was found, and the inverted start values
  // must not be returned.
  if (box.right == 0) return InkBox{};
  return box;
}

}  // namespace devicetest
