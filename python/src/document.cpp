/*
 * Turns Python calls on documents and pages into host-layer calls, and their results into Python
 * objects. _open loads the first document of a package and wraps it; indexing the wrapper makes
 * Page objects on demand, which load the platform page at first use. Host calls that read, draw or
 * convert run without the GIL, so their results are gathered in C++ values and become Python
 * objects or warnings once the GIL is held again. The loaded page is reached through Page::Use,
 * which holds the page's lock; SVG, PDF and text go by document and index instead.
 */
#include "document.h"

#include <pybind11/stl.h>

#include "bitmap.h"
#include "errors.h"
#include "stamp.h"

namespace py = pybind11;

namespace vpy {

// Python data is copied while the GIL is held, so a bytearray changed later does not alter the
// result. A bytes object is taken as data, never as a path; str and path objects go on to the file
// branch.
std::vector<unsigned char> BytesOf(const py::object& source, std::string& name) {
  if (py::isinstance<py::bytes>(source) || py::isinstance<py::bytearray>(source) ||
      py::isinstance<py::memoryview>(source)) {
    py::buffer_info view = py::reinterpret_borrow<py::buffer>(source).request();
    const unsigned char* data = static_cast<const unsigned char*>(view.ptr);
    name = "<bytes>";
    return std::vector<unsigned char>(data, data + view.size * view.itemsize);
  }
  name = py::str(py::module_::import("os").attr("fsdecode")(source));
  std::vector<unsigned char> bytes;
  varnel::host::Error error;
  bool read;
  {
    py::gil_scoped_release unlocked;
    read = varnel::host::ReadFile(name, bytes, error);
  }
  if (!read) throw Error(error);
  return bytes;
}

// Recurses through arrays and objects, so the caller must hold the GIL for the whole walk. Text
// and member names pass through ValidUtf8 because py::str raises on bytes that are not UTF-8.
py::object ToPython(const varnel::host::Value& value) {
  using Kind = varnel::host::Value::Kind;
  switch (value.kind()) {
    case Kind::kNull: return py::none();
    case Kind::kBool: return py::bool_(value.boolean());
    case Kind::kInteger: return py::int_(value.integer());
    case Kind::kNumber: return py::float_(value.number());
    case Kind::kString: return py::str(varnel::host::ValidUtf8(value.text()));
    case Kind::kArray: {
      py::list list;
      for (const varnel::host::Value& item : value.items()) list.append(ToPython(item));
      return std::move(list);
    }
    case Kind::kObject: {
      py::dict dict;
      for (const varnel::host::Value::Member& member : value.members()) {
        dict[py::str(varnel::host::ValidUtf8(member.first))] = ToPython(member.second);
      }
      return std::move(dict);
    }
  }
  return py::none();
}

// The shared pointer keeps the host document alive for a Page that Python still holds after
// dropping the Document.
Page::Page(std::shared_ptr<const varnel::host::Document> document, int index)
    : document_(std::move(document)), index_(index) {}

// The caller must hold mutex_, as Use does. A failed load leaves page_ null, so the next use tries
// again.
varnel::host::Page& Page::Loaded() {
  if (!page_) {
    varnel::host::Error error;
    page_ = document_->LoadPage(index_, false, error);
    if (!page_) throw Error(error);
  }
  return *page_;
}

// lock_ is declared before page_, so the lock is taken before Loaded() runs; swapping the two
// members would load the page unguarded. When loading or parsing throws, lock_ is destroyed and
// the page is free for the next caller.
Page::Use::Use(Page& page, bool parse) : lock_(page.mutex_), page_(&page.Loaded()) {
  varnel::host::Error error;
  if (parse && !page_->Parse(error)) throw Error(error);
}

// pages_ starts as one null pointer per page. Its size comes from loaded_, declared ahead of it,
// because the argument `loaded` has been moved from by then.
Document::Document(std::shared_ptr<varnel::host::Document> loaded)
    : loaded_(std::move(loaded)), pages_(static_cast<std::size_t>(loaded_->PageCount())) {}

std::shared_ptr<Page> Document::page(int index) {
  int count = size();
  // Negative indexes count from the end, as in a Python list: with 5 pages -1 becomes 4, while -6
  // becomes -1 and is refused below.
  if (index < 0) index += count;
  // A Python for loop over a Document ends on this IndexError, since the class has __getitem__ and
  // no __iter__.
  if (index < 0 || index >= count) throw py::index_error("page index out of range");
  std::lock_guard<std::mutex> lock(mutex_);
  std::shared_ptr<Page>& page = pages_[static_cast<std::size_t>(index)];
  // Made under the lock and kept, so every request for one index shares a single Page, and with it
  // one lock and one loaded page.
  if (!page) page = std::make_shared<Page>(loaded_, index);
  return page;
}

namespace {

// render and render_png fill this by position, so the field order must match their lists; two
// swapped bools would still compile.
struct RenderOptions {
  int dpi = 96;
  bool seals = true;
  const Stamp* stamp = nullptr;
  bool gray = false;
  bool black = false;
  bool crossOut = false;
  bool verify = false;
};

// The page drawn as `varnel page` draws it. A page stopped by the work
// limit still gives its picture, with a warning.
DibPtr RenderPage(Page& page, const RenderOptions& options) {
  if (options.dpi < 1 || options.dpi > 2400) {
    throw py::value_error("dpi must be a whole number from 1 to 2400");
  }
  if (options.gray && options.black) throw py::value_error("gray and black exclude each other");
  varnel::RenderSealParam::TextParam text;
  // draw.text points at this local, so it has to outlive the DrawPage call.
  if (options.stamp) text = options.stamp->ToTextParam();
  varnel::host::DrawOptions draw;
  draw.dpi = options.dpi;
  draw.seals = options.seals;
  draw.crossOut = options.crossOut;
  draw.crossOutNotValid = options.verify;
  // Gray gives 1, black 2 and neither 0; both at once was refused above, so the order of the tests
  // does not matter.
  draw.colorMode = options.gray ? 1 : options.black ? 2 : 0;
  draw.text = options.stamp ? &text : nullptr;
  varnel::host::PageDrawing drawing;
  {
    py::gil_scoped_release unlocked;
    // Declared after `unlocked`, so it is destroyed first: the page lock is released before this
    // thread waits for the GIL again, and that wait holds up nobody who needs the page.
    Page::Use use(page, true);
    drawing = varnel::host::DrawPage(*use, draw);
  }
  if (!drawing.ok()) throw Error(drawing.error);
  // A seal left out is said, as the CLI says it, never silently missing.
  const std::string seal = "page " + std::to_string(page.index() + 1) + ", seal ";
  // Only lines that open with this page's seal prefix become warnings: for index 0 that is "page
  // 1, seal ", and the comma keeps page 10 from matching.
  for (const std::string& line : drawing.warnings) {
    if (line.compare(0, seal.size(), seal) != 0) continue;
    // A nonzero return means a warning filter turned the warning into an exception, already set in
    // Python; the throw hands it on and the picture is dropped.
    if (PyErr_WarnEx(PyExc_RuntimeWarning, line.c_str(), 1) != 0) throw py::error_already_set();
  }
  if (drawing.cutShort) {
    const std::string message = varnel::host::WorkLimitWarning(page.index());
    if (PyErr_WarnEx(PyExc_RuntimeWarning, message.c_str(), 1) != 0) {
      throw py::error_already_set();
    }
  }
  return std::move(drawing.picture);
}

// BytesOf needs the GIL for `source`, so the GIL is dropped only after it. The Error thrown below
// holds no Python object, and unwinding takes the GIL back before pybind11 translates it.
std::shared_ptr<Document> Open(const py::object& source) {
  std::string name;
  std::vector<unsigned char> bytes = BytesOf(source, name);
  py::gil_scoped_release unlocked;
  varnel::host::Error error;
  std::shared_ptr<varnel::host::Package> package =
      varnel::host::Package::FromBytes(std::move(bytes), name, error);
  std::shared_ptr<varnel::host::Document> document =
      package ? package->LoadDocument(0, error) : nullptr;
  if (!document) throw Error(error);
  return std::make_shared<Document>(std::move(document));
}

py::tuple Rect(const CCA_GRect& rect) {
  return py::make_tuple(rect.left, rect.top, rect.right, rect.bottom);
}

// The places are copied out under the page lock and the dicts are built afterwards, with the GIL.
// This loads the page but does not parse it.
py::list SealsOf(Page& page) {
  std::vector<varnel::host::SealPlace> places;
  {
    py::gil_scoped_release unlocked;
    places = Page::Use(page, false)->Seals();
  }
  py::list seals;
  for (const varnel::host::SealPlace& place : places) {
    py::dict seal;
    seal["boundary"] = Rect(place.boundary);
    seal["clip"] =
        place.clip.IsRectNull() ? py::object(py::none()) : py::object(Rect(place.clip));
    seals.append(seal);
  }
  return seals;
}

// A failed draw raises; one stopped by the work limit warns.
void Check(const varnel::host::PageDrawing& drawing, int index) {
  if (!drawing.ok()) throw Error(drawing.error);
  if (drawing.cutShort) {
    const std::string message = varnel::host::WorkLimitWarning(index);
    if (PyErr_WarnEx(PyExc_RuntimeWarning, message.c_str(), 1) != 0) {
      throw py::error_already_set();
    }
  }
}

// `verify` counts only when seals are drawn: seals false with verify true gives crossOutNotValid
// false.
varnel::host::DrawOptions ConvertOptions(bool seals, bool verify) {
  varnel::host::DrawOptions draw;
  draw.seals = seals;
  draw.crossOutNotValid = seals && verify;
  return draw;
}

py::bytes Bytes(const std::vector<unsigned char>& bytes) {
  return py::bytes(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Goes by document and index, so the page's own lock is not taken. Check runs after the block
// because a Python warning needs the GIL.
varnel::host::PageText TextOf(Page& page, bool seals) {
  varnel::host::PageText text;
  {
    py::gil_scoped_release unlocked;
    text = varnel::host::ReadPageText(page.document(), page.index(), ConvertOptions(seals, false));
  }
  Check(text.drawing, page.index());
  return text;
}

// A failed conversion throws before the path is touched, so an existing file then stays as it was.
py::object ToPdf(const Document& document, const py::object& path, bool seals, bool verify) {
  varnel::host::Conversion pdf;
  {
    py::gil_scoped_release unlocked;
    pdf = varnel::host::ConvertToPdf(document.loaded(), {}, ConvertOptions(seals, verify));
  }
  if (!pdf.ok()) throw Error(pdf.failed.error);
  if (path.is_none()) return Bytes(pdf.bytes);
  // pathlib takes a str or a path object, replaces an existing file and raises OSError when
  // writing fails, so that failure reaches Python as OSError and not as varnel.Error.
  py::module_::import("pathlib").attr("Path")(path).attr("write_bytes")(Bytes(pdf.bytes));
  return py::none();
}

// The Use is a temporary that lives to the end of the return statement, so Result is built while
// the page is still locked. Result must be a value, not a pointer into the page, which another
// thread may use next.
template <typename Result, typename Call>
Result Unlocked(Page& page, Call call) {
  py::gil_scoped_release unlocked;
  return call(*Page::Use(page, false));
}

}  // namespace

void BindDocument(py::module_& module) {
  // The shared_ptr holder has to match what Document::page returns, since pages_ and Python own a
  // Page together. Page is registered first so that Document's signatures can name it.
  py::class_<Page, std::shared_ptr<Page>>(module, "Page", "One page of an OFD document.")
      .def_property_readonly("index", &Page::index, "The page's index, from 0.")
      .def_property_readonly(
          "width_mm",
          [](Page& page) {
            return Unlocked<float>(page, [](varnel::host::Page& p) { return p.WidthMm(); });
          },
          "Width of the page area in mm.")
      .def_property_readonly(
          "height_mm",
          [](Page& page) {
            return Unlocked<float>(page, [](varnel::host::Page& p) { return p.HeightMm(); });
          },
          "Height of the page area in mm.")
      .def_property_readonly("seals", &SealsOf,
                             "The page's seal annotations: dicts with 'boundary' and 'clip' "
                             "(left, top, right, bottom in page mm; clip None when absent).")
      .def_property_readonly(
          "warnings",
          [](Page& page) {
            return Unlocked<std::vector<std::string>>(
                page, [](varnel::host::Page& p) { return p.Warnings(); });
          },
          "What loading (and, once drawn, parsing) the page left out, one line each.")
      .def(
          "render",
          [](Page& page, int dpi, bool seals, const Stamp* stamp, bool gray, bool black,
             bool crossOut, bool verify) {
            RenderOptions options{dpi, seals, stamp, gray, black, crossOut, verify};
            return ToRgbaArray(RenderPage(page, options));
          },
          py::arg("dpi") = 96, py::arg("seals") = true, py::arg("stamp") = py::none(),
          py::arg("gray") = false, py::arg("black") = false, py::arg("cross_out") = false,
          py::arg("verify") = false,
          "The page on white at `dpi`, with its seals unless `seals` is false, as an\n"
          "H x W x 4 uint8 RGBA array over the rendered bitmap (no copy). With `verify`\n"
          "the seals whose signature is not valid are crossed out. A page stopped by the\n"
          "work limit of a page is returned as drawn, with a RuntimeWarning, as is each\n"
          "seal left out (\"page 1, seal 2: ...\").")
      .def(
          "render_png",
          [](Page& page, int dpi, bool seals, const Stamp* stamp, bool gray, bool black,
             bool crossOut, bool verify) {
            RenderOptions options{dpi, seals, stamp, gray, black, crossOut, verify};
            // ToPng only reads the bitmap, so `picture` stays its owner until the bytes are made;
            // in render() the array takes it over.
            DibPtr picture = RenderPage(page, options);
            return ToPng(*picture);
          },
          py::arg("dpi") = 96, py::arg("seals") = true, py::arg("stamp") = py::none(),
          py::arg("gray") = false, py::arg("black") = false, py::arg("cross_out") = false,
          py::arg("verify") = false,
          "As render(), encoded as PNG bytes (what `varnel page` writes).")
      .def(
          "to_svg",
          [](Page& page, bool seals, bool verify) {
            varnel::host::Conversion svg;
            {
              py::gil_scoped_release unlocked;
              svg = varnel::host::ConvertPageToSvg(page.document(), page.index(),
                                                   ConvertOptions(seals, verify));
            }
            if (!svg.ok()) throw Error(svg.failed.error);
            return Bytes(svg.bytes);
          },
          py::arg("seals") = true, py::arg("verify") = false,
          "The page with its seals as SVG bytes (what `varnel convert -o page.svg` writes).")
      .def(
          "text", [](Page& page, bool seals) { return TextOf(page, seals).text; },
          py::arg("seals") = true,
          "The page's text as it reads, lines ended by newlines, the stamp text of its\n"
          "seals included (what `varnel text` prints).")
      .def(
          "chars",
          [](Page& page, bool seals) {
            varnel::host::PageText text = TextOf(page, seals);
            py::list chars;
            for (const CA_TextChar& ch : text.chars) {
              py::dict item;
              item["text"] = py::str(ch.text.ToUTF8().c_str());
              item["box"] = Rect(ch.box);
              item["font"] = py::str(ch.font.c_str());
              item["size"] = ch.size;
              item["object"] = ch.objectId;
              item["drawn"] = ch.drawn;
              chars.append(item);
            }
            return chars;
          },
          py::arg("seals") = true,
          "Every character of the page in reading order: dicts with 'text', 'box' (left,\n"
          "top, right, bottom in page mm), 'font', 'size' (mm), 'object' (the ID of the\n"
          "text object, 0 for stamp text) and 'drawn' (False for a space).");

  py::class_<Document, std::shared_ptr<Document>>(module, "Document",
                                                  "The first document of an OFD package.")
      .def("__len__", &Document::size)
      .def("__getitem__", &Document::page, py::arg("index"))
      .def_property_readonly(
          "name", [](const Document& document) { return document.loaded().package().name(); },
          "The path it was opened from, or '<bytes>'.")
      .def_property_readonly(
          "warnings", [](const Document& document) { return document.loaded().Warnings(); },
          "What loading the document left out (parts, annotations, seal files), one line each.")
      .def(
          "info",
          [](const Document& document) {
            varnel::host::Value facts;
            {
              // `facts` is declared outside this block because ToPython may only run on it once
              // the GIL is back.
              py::gil_scoped_release unlocked;
              std::vector<std::string> warnings;
              facts = varnel::host::PackageFacts(document.loaded().package(), warnings);
            }
            return ToPython(facts);
          },
          "What `varnel info --json` tells of the document's package, as a dict.")
      .def("to_pdf", &ToPdf, py::arg("path") = py::none(), py::arg("seals") = true,
           py::arg("verify") = false,
           "Every page with its seals as one PDF (what `varnel convert -o OUT.pdf`\n"
           "writes): its bytes, or None once written to `path`.");

  module.def("_open", &Open, py::arg("source"));
}

}  // namespace vpy
