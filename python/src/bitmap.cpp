/*
 * Hands finished bitmaps to Python, either as an array that takes over the pixels or as PNG bytes.
 * The pixel work runs without the interpreter lock; Python objects are made with it held.
 */
#include "bitmap.h"

#include <utility>

#include "errors.h"
#include "platform/cca_binarybuf.h"

namespace py = pybind11;

namespace vpy {

DibPtr ToArgb32(DibPtr bitmap) {
  // Null passes through, so the caller has one test for both a null bitmap and a failed
  // conversion.
  if (!bitmap || bitmap->GetFormat() == CA_DIB_ARGB32) return bitmap;
  return DibPtr(bitmap->CloneConvert(CA_DIB_ARGB32));
}

py::array ToRgbaArray(DibPtr bitmap) {
  bitmap = ToArgb32(std::move(bitmap));
  if (!bitmap) throw std::bad_alloc();
  const py::ssize_t width = bitmap->GetWidth();
  const py::ssize_t height = bitmap->GetHeight();
  const py::ssize_t pitch = bitmap->GetPitch();
  {
    py::gil_scoped_release unlocked;
    // Bytes B, G, R, A become R, G, B, A.
    for (py::ssize_t y = 0; y < height; ++y) {
      unsigned char* pixel = bitmap->GetScanline(static_cast<int>(y));
      for (py::ssize_t x = 0; x < width; ++x, pixel += 4) std::swap(pixel[0], pixel[2]);
    }
  }
  unsigned char* pixels = bitmap->GetBuffer();
  // The capsule is made before release(), so the bitmap is still freed if making it throws. From
  // here the capsule deletes it, once the array is gone.
  py::capsule owner(bitmap.get(), [](void* raw) { delete static_cast<CCA_Dib*>(raw); });
  bitmap.release();
  // Rows are `pitch` bytes apart, which may be more than width * 4.
  return py::array_t<std::uint8_t>({height, width, py::ssize_t(4)}, {pitch, py::ssize_t(4), py::ssize_t(1)},
                                   pixels, owner);
}

py::bytes ToPng(const CCA_Dib& bitmap) {
  CCA_BinaryBuf png;
  bool encoded;
  {
    py::gil_scoped_release unlocked;
    encoded = CA_EncodePng(&bitmap, png);
  }
  if (!encoded) throw Error(ErrorKind::kGeneral, "cannot encode the picture as PNG");
  return py::bytes(reinterpret_cast<const char*>(png.GetBuffer()), png.GetSize());
}

}  // namespace vpy
