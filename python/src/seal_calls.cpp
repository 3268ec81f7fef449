// Module functions over seal data: pictures, decoding, digests, stamp text
// rectangles and font registration.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <climits>
#include <memory>
#include <optional>

#include "bitmap.h"
#include "document.h"
#include "errors.h"
#include "plugin.h"
#include "platform/cca_binarybuf.h"
#include "platform/cca_font.h"
#include "platform/cofd_annotationseal.h"
#include "platform/cofd_page.h"
#include "stamp.h"
#include "varnel/host.h"

namespace py = pybind11;

namespace vpy {

namespace {

// Seal data from bytes or a path, as the host layer checks it.
std::vector<unsigned char> SealData(const py::object& source, std::string& name) {
  // BytesOf sets `name` to the path or "<bytes>", so the check's message can say which input it
  // refused.
  std::vector<unsigned char> bytes = BytesOf(source, name);
  varnel::host::Error error;
  if (!varnel::host::CheckSealData(bytes, name, error)) throw Error(error);
  return bytes;
}

// The options are checked before the data is read, so a wrong combination raises ValueError
// without touching the file.
py::array SealPicture(const py::object& source, bool gray, bool black, bool crossOut, int blur,
                      const Stamp* stamp) {
  if (gray && black) throw py::value_error("gray and black exclude each other");
  if (blur < 0 || blur > 100000) throw py::value_error("blur must be a radius from 0 to 100000");
  std::string name;
  std::vector<unsigned char> data = SealData(source, name);
  varnel::RenderSealParam::ImageParam image = {};
  image.crossOut = crossOut ? 1 : 0;
  image.colorMode = gray ? 1 : black ? 2 : 0;
  // The switch follows the radius: blur 0 gives 0 and 0, blur 5 gives 1 and 5.
  image.blur = blur > 0 ? 1 : 0;
  image.blurRadius = blur;
  varnel::RenderSealParam::TextParam text;
  if (stamp) text = stamp->ToTextParam();
  // `param` only points at `image` and `text`, so both must live until the picture is finished;
  // without a stamp the text pointer is null.
  varnel::RenderSealParam param{&image, stamp ? &text : nullptr};
  DibPtr picture;
  varnel::host::Error error;
  {
    py::gil_scoped_release unlocked;
    picture = varnel::host::FinishedSealPicture(std::move(data), name, param, SealPlugin(), error);
  }
  if (!picture) throw Error(error);
  return ToRgbaArray(std::move(picture));
}

// Either a resolution or a pixel size reaches the decoder, and the other is passed as 0: no
// options give 0, 0, 300, and size (200, 100) gives 200, 100, 0.
py::array Decode(const py::object& source, std::optional<int> dpi,
                 std::optional<std::pair<int, int>> size) {
  // Tested as optionals, so an explicit dpi=300 together with a size is refused too, though 300 is
  // the default.
  if (dpi && size) throw py::value_error("dpi and size exclude each other");
  int resolution = dpi.value_or(300);
  if (!size && (resolution < 1 || resolution > 10000)) {
    throw py::value_error("dpi must be a whole number from 1 to 10000");
  }
  int width = 0;
  int height = 0;
  if (size) {
    width = size->first;
    height = size->second;
    if (width < 1 || width > 65536 || height < 1 || height > 65536) {
      throw py::value_error("size must be (width, height), each from 1 to 65536");
    }
    resolution = 0;
  }
  std::string name;
  std::vector<unsigned char> data = SealData(source, name);
  DibPtr picture;
  varnel::host::Error error;
  {
    py::gil_scoped_release unlocked;
    picture = varnel::host::DecodedSealPicture(std::move(data), name, width, height, resolution,
                                               SealPlugin(), error);
  }
  if (!picture) throw Error(error);
  return ToRgbaArray(std::move(picture));
}

// Digests any bytes, so the input comes from BytesOf and not from SealData, which throws when its
// seal check fails.
py::bytes Digest(const py::object& source, const std::string& method) {
  std::string name;
  std::vector<unsigned char> data = BytesOf(source, name);
  // CalcDigest takes the length as unsigned int; without this test 4294967297 bytes would be cast
  // to 1 and the digest would cover a single byte.
  if (data.size() > UINT_MAX) throw Error(ErrorKind::kUnreadableInput, name + " is too large");
  CCA_BinaryBuf digest;
  int status;
  {
    py::gil_scoped_release unlocked;
    status = varnel::CalcDigest(data.data(), static_cast<unsigned int>(data.size()),
                                method.c_str(), SealPlugin(), nullptr, digest);
  }
  if (status != 0) {
    throw Error(ErrorKind::kGeneral, "the seal plug-in cannot compute the digest '" + method +
                                         "' (status " + std::to_string(status) + ")");
  }
  return py::bytes(reinterpret_cast<const char*>(digest.GetBuffer()), digest.GetSize());
}

py::tuple Rect(const CCA_GRect& rect) {
  return py::make_tuple(rect.left, rect.top, rect.right, rect.bottom);
}

// Works in two passes: the first lays out the text under the page lock without the GIL and keeps
// copies, the second turns those copies into dicts with the GIL held.
py::list TextRects(Document& document, int pageIndex, const Stamp& stamp) {
  // A bad index raises IndexError here, before any layout, and the shared pointer keeps the page
  // alive during the work below.
  std::shared_ptr<Page> page = document.page(pageIndex);
  varnel::RenderSealParam::TextParam text = stamp.ToTextParam();
  struct Laid {
    CCA_GRect boundary;
    bool laidOut;
    std::vector<varnel::TextObject> objects;
  };
  std::vector<Laid> seals;
  {
    py::gil_scoped_release unlocked;
    // Held for the whole loop, since the seal pointers come from the loaded page. Loading is
    // enough here, so this does not parse the contents.
    Page::Use header(*page, false);
    const COFD_Page& loaded = header->platform();
    for (int i = 0; i < loaded.GetSealAnnotationCount(); ++i) {
      COFD_AnnotationSeal* seal = loaded.GetSealAnnotation(i);
      // A null entry is left out, so a place in the result can differ from the annotation's index.
      if (!seal) continue;
      Laid laid{seal->GetBoundary(), false, {}};
      // A seal whose text is not laid out still gets its dict, with 'laid_out' False, and so keeps
      // its boundary in the result.
      laid.laidOut = varnel::GetSealImageTextRect(seal, text, laid.objects);
      seals.push_back(std::move(laid));
    }
  }
  py::list result;
  for (const Laid& laid : seals) {
    py::list objects;
    for (const varnel::TextObject& object : laid.objects) {
      py::list chars;
      for (const varnel::TextChar& unit : object.chars) {
        py::dict entry;
        entry["code"] = static_cast<int>(unit.code);
        entry["x"] = unit.x;
        entry["y"] = unit.y;
        chars.append(entry);
      }
      const CCA_Matrix& m = object.matrix;
      py::dict entry;
      entry["rect"] = Rect(object.rect);
      entry["matrix"] = py::make_tuple(m.a, m.b, m.c, m.d, m.e, m.f);
      entry["chars"] = chars;
      objects.append(entry);
    }
    py::dict seal;
    seal["boundary"] = Rect(laid.boundary);
    seal["laid_out"] = laid.laidOut;
    seal["objects"] = objects;
    result.append(seal);
  }
  return result;
}

void RegisterFont(const py::object& source, const std::string& family) {
  if (family.empty()) throw py::value_error("the family must not be empty");
  // Null once the module's exit handler has ended the platform, so a call from later exit code
  // raises instead of using a dead context.
  CCA_Context* context = CCA_Context::Get();
  if (!context) throw Error(ErrorKind::kGeneral, "the platform context has ended");
  CCA_WString wide = CCA_WString::FromUTF8(family.c_str(), static_cast<int>(family.size()));
  if (py::isinstance<py::bytes>(source) || py::isinstance<py::bytearray>(source) ||
      py::isinstance<py::memoryview>(source)) {
    // The GIL stays held and the view open during the call, so a bytearray behind `data` cannot be
    // resized while the font is registered.
    py::buffer_info view = py::reinterpret_borrow<py::buffer>(source).request();
    const unsigned char* data = static_cast<const unsigned char*>(view.ptr);
    std::size_t size = static_cast<std::size_t>(view.size * view.itemsize);
    if (!context->RegisterFontMemory(wide, data, size)) {
      throw Error(ErrorKind::kFontNotFound, "cannot load the font data");
    }
    return;
  }
  // Str and path objects end up here; bytes were taken as font data above, so a path cannot be
  // given as bytes.
  std::string path = py::str(py::module_::import("os").attr("fsdecode")(source));
  if (!context->RegisterFontFile(wide, path.c_str())) {
    throw Error(ErrorKind::kFontNotFound, "cannot load the font file " + path);
  }
}

}  // namespace

void BindSealCalls(py::module_& module) {
  // none(true) lets Python pass None for the stamp, which arrives as a null pointer and leaves the
  // text out.
  module.def("_seal_picture", &SealPicture, py::arg("data"), py::arg("gray"), py::arg("black"),
             py::arg("cross_out"), py::arg("blur"), py::arg("stamp").none(true));
  // kw_only makes dpi and size keyword arguments, so decode(data, 300) raises TypeError instead of
  // guessing which one is meant.
  module.def("decode", &Decode, py::arg("data"), py::kw_only(), py::arg("dpi") = py::none(),
             py::arg("size") = py::none(),
             "Decodes seal data alone (a picture at its own size, an OFD seal at `dpi`,\n"
             "default 300, or at `size` = (width, height) pixels; a seal file or signed value\n"
             "gives its picture) as an H x W x 4 uint8 RGBA array.");
  module.def("digest", &Digest, py::arg("data"), py::arg("method"),
             "The digest of bytes (or of a file) through the seal plug-in: 'SM3', 'SHA-256',\n"
             "'SHA-1', 'MD5' or an OID such as '1.2.156.10197.1.401'.");
  module.def("text_rects", &TextRects, py::arg("doc"), py::arg("page"), py::arg("stamp"),
             "The laid-out stamp text over every seal annotation of page `page` (from 0), in\n"
             "page mm: per seal a dict with 'boundary', 'laid_out' and 'objects' (one object\n"
             "for a straight line, one per unit for round text).");
  module.def("register_font", &RegisterFont, py::arg("source"), py::arg("family"),
             "Makes a font file or font bytes loadable under `family` for stamp text and\n"
             "documents, until the interpreter exits.");
}

}  // namespace vpy
