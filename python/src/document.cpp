/*
 * Opens OFD documents for Python and draws their pages. Open reads the bytes and builds a
 * LoadedDocument, which Document and its Page objects share, so a page stays usable after the
 * Document is gone. Pages are loaded and parsed on first use, through Page::Use, which holds the
 * page's mutex while the page is used. RenderPage draws the page and then its seals; Finished adds
 * a warning if drawing was cut short. Long work runs without the interpreter lock, which is
 * released before a page's mutex is taken.
 */
#include "document.h"

#include <cerrno>
#include <set>
#include <climits>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <pybind11/stl.h>

#include "bitmap.h"
#include "errors.h"
#include "plugin.h"
#include "platform/cofd_annotationseal.h"
#include "platform/cofd_render.h"
#include "platform/ica_device.h"
#include "platform/ica_streamreader.h"
#include "platform/ofd_verifysignatures.h"
#include "stamp.h"

namespace py = pybind11;

namespace vpy {

namespace {

[[noreturn]] void Unreadable(const std::string& message) {
  throw Error(ErrorKind::kUnreadableInput, message);
}

// Lets a unique_ptr own a descriptor, so that every return and throw in ReadFile closes it. The
// number lives on the heap only because unique_ptr needs a pointer.
struct FileCloser {
  void operator()(int* fd) const {
    ::close(*fd);
    delete fd;
  }
};

// The page's side in pixels at `dpi`, or 0 when that is no sensible size.
int PixelsAt(float millimetres, int dpi) {
  // A part of a pixel counts as a whole one: 210 mm at 96 dpi is 793.7 and gives 794. The small
  // subtraction keeps a side that is a whole number but for rounding error, such as 254 mm giving
  // 960, from gaining a pixel.
  double pixels = std::ceil(static_cast<double>(millimetres) * dpi / 25.4 - 1e-6);
  // Written as a negated range so that NaN, which fails every comparison, also gives 0.
  if (!(pixels >= 1 && pixels <= CA_DIB_MAX_SIDE)) return 0;
  return static_cast<int>(pixels);
}

}  // namespace

std::vector<unsigned char> ReadFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Unreadable("cannot read " + path + ": " + std::strerror(errno));
  std::unique_ptr<int, FileCloser> closer(new int(fd));
  struct stat status;
  // Asks about the open descriptor, not the path, so the answer is for the very file that is read
  // below.
  if (::fstat(fd, &status) != 0) Unreadable("cannot read " + path + ": " + std::strerror(errno));
  if (!S_ISREG(status.st_mode)) Unreadable("cannot read " + path + ": not a regular file");
  std::vector<unsigned char> bytes(static_cast<std::size_t>(status.st_size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
    // A signal that interrupts the read is no failure; the same read is made again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) Unreadable("cannot read " + path + ": " + std::strerror(errno));
    // The file has become shorter since its size was taken; the resize below drops the unread
    // tail. Bytes added after that moment are not read.
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  bytes.resize(done);
  return bytes;
}

// The work is done in local owners, and the members are set only when all steps have succeeded. If
// a step throws, the locals go in reverse order, the document before its package and the package
// before its reader, which is the order the destructor keeps too.
LoadedDocument::LoadedDocument(std::vector<unsigned char> bytes, std::string name)
    : bytes_(std::move(bytes)), name_(std::move(name)) {
  // Made from the member bytes_, because the parameter has been moved from.
  varnel::ReaderPtr reader(
      ICA_StreamReader::CreateMemoryStreamReader(bytes_.data(), bytes_.size(), 0));
  if (!reader) throw std::bad_alloc();
  if (COFD_Package::CheckFileType(reader.get()) != 1) {
    Unreadable(name_ + " is not an OFD package");
  }
  // Loading has to start at the first byte, wherever the type check left the reader.
  reader->SetPosition(0);
  varnel::PackagePtr package(new COFD_Package);
  if (package->LoadFromStream(reader.get(), 0) != 0) {
    Unreadable(name_ + ": " + package->GetLastError().c_str());
  }
  ICA_XMLNode* body = package->GetDocument(0);
  if (!body) Unreadable("the package has no document 1");
  varnel::DocumentPtr document(new COFD_Document);
  if (document->LoadDocument(package.get(), body, 0) != 0) {
    Unreadable(document->GetLastError().c_str());
  }
  package->AddRef();
  reader_ = std::move(reader);
  package_ = std::move(package);
  document_ = std::move(document);
  seals_.reset(new varnel::Varnel(document_.get()));
}

LoadedDocument::~LoadedDocument() {
  // The seal layer and the document go before the package they read, the
  // package before its reader.
  seals_.reset();
  document_.reset();
  package_.reset();
}

Page::Page(std::shared_ptr<LoadedDocument> document, int index)
    : document_(std::move(document)), index_(index) {}

// Loads the page on first use and takes no lock itself, so it is to be reached through Page::Use,
// which holds the mutex. A failed load leaves page_ null, and the next use tries again. The
// message counts pages from 1, the index from 0.
COFD_Page& Page::Loaded() {
  if (!page_) {
    page_.reset(document_->document()->LoadPage(index_, 1));
    if (!page_) Unreadable("page " + std::to_string(index_ + 1) + " does not load");
  }
  return *page_;
}

// Gives access to the loaded page for as long as the object lives, with the page's mutex held.
// With `parse` the contents are parsed as well, once per page: parsed_ is set only after success,
// so a failed parse is tried again by the next use.
Page::Use::Use(Page& page, bool parse) : lock_(page.mutex_), page_(&page.Loaded()) {
  if (parse && !page.parsed_) {
    if (page_->ParseContents() == 0) {
      Unreadable("page " + std::to_string(page.index_ + 1) + ": " +
                 page_->GetLastError().c_str());
    }
    page.parsed_ = true;
  }
}

// The temporary Use lives to the end of the whole expression, so the mutex is still held while the
// width is read.
float Page::width_mm() { return Use(*this, false)->GetWidth(); }

float Page::height_mm() { return Use(*this, false)->GetHeight(); }

std::vector<std::string> Page::Warnings() {
  Use page(*this, false);
  std::vector<std::string> lines;
  // The texts are copied while the mutex is held, so the result does not depend on the page
  // afterwards.
  for (int i = 0; i < page->GetWarningCount(); ++i) lines.push_back(page->GetWarning(i).c_str());
  return lines;
}

// The page count is read from the member, as the parameter has been moved from; loaded_ must
// therefore stay declared before pages_.
Document::Document(std::shared_ptr<LoadedDocument> loaded)
    : loaded_(std::move(loaded)), pages_(static_cast<std::size_t>(loaded_->page_count())) {}

std::shared_ptr<Page> Document::page(int index) {
  int count = size();
  // Negative indexes count from the end: with 3 pages, -1 gives 2, while -4 gives -1 and is
  // refused. The IndexError also ends a Python for loop over the document, which goes by
  // __getitem__.
  if (index < 0) index += count;
  if (index < 0 || index >= count) throw py::index_error("page index out of range");
  std::lock_guard<std::mutex> lock(mutex_);
  std::shared_ptr<Page>& page = pages_[static_cast<std::size_t>(index)];
  // The Page is made once and kept, so asking again for an index gives the same object with its
  // loaded and parsed state. Nothing is loaded yet.
  if (!page) page = std::make_shared<Page>(loaded_, index);
  return page;
}

namespace {

// The bindings fill this by position, so a change in the order of the fields must be made in both
// render lambdas too. Four neighbouring fields are bools, and the compiler would not notice a
// swap.
struct RenderOptions {
  int dpi = 96;
  bool seals = true;
  const Stamp* stamp = nullptr;
  bool gray = false;
  bool black = false;
  bool crossOut = false;
  bool verify = false;
};

// Signed values whose signature is not valid, for crossing their seals out.
std::set<std::string> SignedValuesNotValid(const COFD_Document* document) {
  std::vector<OFD_SignatureReport> reports;
  OFD_VerifySignatures(document, reports);
  std::set<std::string> notValid;
  for (const OFD_SignatureReport& report : reports) {
    // Everything but kValid counts, so a signature that could not be verified is crossed out as
    // well. A report without a signed value has nothing to match a seal by.
    if (report.state != OFD_SignatureState::kValid && !report.signedValue.empty()) {
      notValid.insert(report.signedValue);
    }
  }
  return notValid;
}

// The picture together with whether drawing stopped early, so that the warning can wait until the
// interpreter lock is held again.
struct Rendered {
  DibPtr picture;
  bool cutShort = false;
};

// The page drawn on white at `dpi`, then its seals: what `varnel page` draws.
Rendered RenderPage(Page& page, const RenderOptions& options) {
  Rendered rendered;
  if (options.dpi < 1 || options.dpi > 2400) {
    throw py::value_error("dpi must be a whole number from 1 to 2400");
  }
  if (options.gray && options.black) throw py::value_error("gray and black exclude each other");
  // Must come before the Use. A thread waiting for the page's mutex then does not hold up the
  // interpreter, and on the way out the mutex is freed before the interpreter lock is taken back;
  // the other order could deadlock two threads.
  py::gil_scoped_release unlocked;
  Page::Use use(page, true);
  COFD_Page& parsed = *use;
  int width = PixelsAt(parsed.GetWidth(), options.dpi);
  int height = PixelsAt(parsed.GetHeight(), options.dpi);
  // Each side has its own limit in PixelsAt; this also limits the area. The cast makes the product
  // 64 bits wide, so it cannot overflow before it is compared.
  if (width == 0 || height == 0 ||
      static_cast<long long>(width) * height > CA_DIB_MAX_PIXELS) {
    throw Error(ErrorKind::kGeneral, "the page is too large or too small at this resolution");
  }
  varnel::DevicePtr device(
      CA_CreateRasterDevice(width, height, CA_DIB_ARGB32, 0xFFFFFFFFu, nullptr));
  if (!device) throw Error(ErrorKind::kGeneral, "cannot create a device for the page");
  CCA_Matrix matrix = parsed.GetDisplayMatrix(0, 0, width, height, 0);
  {
    // The inner block ends the renderer and its context before the seals are drawn and the bitmap
    // is taken from the device.
    COFD_RenderContext context(0);
    context.AppendPage(&parsed, &matrix, 1);
    OFD_ClipPageArea(device.get(), &parsed, &matrix);
    COFD_ProgressiveRender renderer(&parsed, CA_CreateRasterDevice, nullptr, 0, 0, 0);
    if (renderer.StartRender(&context, device.get()) == 0) {
      throw Error(ErrorKind::kGeneral, "the page cannot be rendered");
    }
    // Continue does the drawing in steps, and nonzero means that there is more to do.
    while (renderer.Continue() != 0) {
    }
    // Has to be read here, while the renderer still exists.
    rendered.cutShort = renderer.IsCutShort() != 0;
  }
  if (options.seals) {
    varnel::RenderSealParam::ImageParam image = {};
    image.crossOut = options.crossOut ? 1 : 0;
    image.colorMode = options.gray ? 1 : options.black ? 2 : 0;
    varnel::RenderSealParam::TextParam text;
    if (options.stamp) text = options.stamp->ToTextParam();
    // Holds pointers to `image` and `text`, so both must outlive the loop below. Without a stamp
    // the text pointer is null.
    varnel::RenderSealParam param{&image, options.stamp ? &text : nullptr};
    // Verified once for the whole document, before the loop, and only when asked for. With `seals`
    // off this is not reached, so `verify` then has no effect.
    const std::set<std::string> notValid =
        options.verify ? SignedValuesNotValid(page.document().document())
                       : std::set<std::string>();
    for (int i = 0; i < parsed.GetSealAnnotationCount(); ++i) {
      COFD_AnnotationSeal* seal = parsed.GetSealAnnotation(i);
      if (!seal) continue;
      // `param` points to this same `image` for every seal, so the flag is set anew each time;
      // otherwise one crossed-out seal would pass its cross on to the next.
      image.crossOut = options.crossOut || notValid.count(OFD_GetSealSignedValue(seal)) ? 1 : 0;
      page.document().seals().RenderSignature(&parsed, SealPlugin(), nullptr, seal, param,
                                              device.get(), matrix);
    }
  }
  rendered.picture.reset(device->TakeBitmap());
  if (!rendered.picture) throw std::bad_alloc();
  return rendered;
}

// A render stopped by the work limit still gives its picture, with a warning.
DibPtr Finished(Page& page, Rendered rendered) {
  // Called after RenderPage has returned, when the interpreter lock is held again, as PyErr_WarnEx
  // requires.
  if (rendered.cutShort) {
    std::string message =
        "page " + std::to_string(page.index() + 1) +
        ": drawing stopped at the work limit of a page (" +
        std::to_string(OFD_MAX_RENDER_UNITS) + " graphic units, " +
        std::to_string(OFD_MAX_RENDER_SEGMENTS) + " path segments, " +
        std::to_string(OFD_MAX_RENDER_PIXELS) + " pixels covered, " +
        std::to_string(OFD_MAX_RENDER_EDGE_ROWS) + " rows crossed by edges, " +
        std::to_string(OFD_MAX_RENDER_PICTURE_PIXELS) + " picture pixels); the rest is left out";
    PyErr_WarnEx(PyExc_RuntimeWarning, message.c_str(), 1);
  }
  // The move has to be written out, because a member of a local object is not moved by a plain
  // return.
  return std::move(rendered.picture);
}


std::shared_ptr<Document> Open(const py::object& source) {
  std::vector<unsigned char> bytes;
  std::string name;
  // Bytes-like sources are the package itself, never a path. Anything else goes through
  // os.fsdecode, which takes str, bytes and path objects and raises TypeError for the rest.
  if (py::isinstance<py::bytes>(source) || py::isinstance<py::bytearray>(source) ||
      py::isinstance<py::memoryview>(source)) {
    py::buffer_info view = py::reinterpret_borrow<py::buffer>(source).request();
    const unsigned char* data = static_cast<const unsigned char*>(view.ptr);
    // The length in bytes is items times item size: a view of 10 four-byte items gives 40. The
    // bytes are copied with the interpreter lock held, so later changes to the source have no
    // effect on the document.
    bytes.assign(data, data + view.size * view.itemsize);
    name = "<bytes>";
  } else {
    name = py::str(py::module_::import("os").attr("fsdecode")(source));
    py::gil_scoped_release unlocked;
    bytes = ReadFile(name);
  }
  // Parsing touches no Python object, so other threads can run meanwhile. The release in the
  // branch above has already ended with its block.
  py::gil_scoped_release unlocked;
  return std::make_shared<Document>(std::make_shared<LoadedDocument>(std::move(bytes), name));
}

py::tuple Rect(const CCA_GRect& rect) {
  return py::make_tuple(rect.left, rect.top, rect.right, rect.bottom);
}

py::list SealsOf(Page& page) {
  // Plain rectangles are collected under the page's mutex without the interpreter lock, and the
  // dicts are built from them afterwards, when the mutex is free and the lock is held.
  std::vector<std::pair<CCA_GRect, CCA_GRect>> boxes;
  {
    py::gil_scoped_release unlocked;
    // Loading is enough for the seal annotations, so the contents are not parsed here.
    Page::Use header(page, false);
    for (int i = 0; i < header->GetSealAnnotationCount(); ++i) {
      const COFD_AnnotationSeal* seal = header->GetSealAnnotation(i);
      if (seal) boxes.emplace_back(seal->GetBoundary(), seal->GetClip());
    }
  }
  py::list seals;
  for (const auto& box : boxes) {
    py::dict seal;
    seal["boundary"] = Rect(box.first);
    // Both branches are made py::object because the conditional needs a single type.
    seal["clip"] = box.second.IsRectNull() ? py::object(py::none()) : py::object(Rect(box.second));
    seals.append(seal);
  }
  return seals;
}

}  // namespace

void BindDocument(py::module_& module) {
  // The shared_ptr holder lets Python and the cache in Document own the same Page.
  py::class_<Page, std::shared_ptr<Page>>(module, "Page", "One page of an OFD document.")
      .def_property_readonly("index", &Page::index, "The page's index, from 0.")
      .def_property_readonly("width_mm", &Page::width_mm, py::call_guard<py::gil_scoped_release>(),
                             "Width of the page area in mm.")
      .def_property_readonly("height_mm", &Page::height_mm,
                             py::call_guard<py::gil_scoped_release>(),
                             "Height of the page area in mm.")
      .def_property_readonly("seals", &SealsOf,
                             "The page's seal annotations: dicts with 'boundary' and 'clip' "
                             "(left, top, right, bottom in page mm; clip None when absent).")
      .def_property_readonly(
          "warnings",
          [](Page& page) {
            std::vector<std::string> lines;
            {
              py::gil_scoped_release unlocked;
              lines = page.Warnings();
            }
            return lines;
          },
          "What loading (and, once drawn, parsing) the page left out, one line each.")
      .def(
          "render",
          [](Page& page, int dpi, bool seals, const Stamp* stamp, bool gray, bool black,
             bool crossOut, bool verify) {
            RenderOptions options{dpi, seals, stamp, gray, black, crossOut, verify};
            // The bitmap is moved from step to step. RenderPage draws in ARGB32, so ToRgbaArray
            // needs no conversion and the array lies over the very pixels that were drawn.
            return ToRgbaArray(Finished(page, RenderPage(page, options)));
          },
          py::arg("dpi") = 96, py::arg("seals") = true, py::arg("stamp") = py::none(),
          py::arg("gray") = false, py::arg("black") = false, py::arg("cross_out") = false,
          py::arg("verify") = false,
          "The page on white at `dpi`, with its seals unless `seals` is false, as an\n"
          "H x W x 4 uint8 RGBA array over the rendered bitmap (no copy). With `verify`\n"
          "the seals whose signature is not valid are crossed out. A page stopped by the\n"
          "work limit of a page is returned as drawn, with a RuntimeWarning.")
      .def(
          "render_png",
          [](Page& page, int dpi, bool seals, const Stamp* stamp, bool gray, bool black,
             bool crossOut, bool verify) {
            RenderOptions options{dpi, seals, stamp, gray, black, crossOut, verify};
            DibPtr picture = Finished(page, RenderPage(page, options));
            // The PNG bytes are a copy, so the picture can be freed when this returns.
            return ToPng(*picture);
          },
          py::arg("dpi") = 96, py::arg("seals") = true, py::arg("stamp") = py::none(),
          py::arg("gray") = false, py::arg("black") = false, py::arg("cross_out") = false,
          py::arg("verify") = false,
          "As render(), encoded as PNG bytes (what `varnel page` writes).");

  py::class_<Document, std::shared_ptr<Document>>(module, "Document",
                                                  "The first document of an OFD package.")
      .def("__len__", &Document::size)
      .def("__getitem__", &Document::page, py::arg("index"))
      .def_property_readonly(
          "name", [](const Document& document) { return document.loaded()->name(); },
          "The path it was opened from, or '<bytes>'.")
      .def_property_readonly(
          "warnings",
          [](const Document& document) {
            const COFD_Document* loaded = document.loaded()->document();
            std::vector<std::string> lines;
            for (int i = 0; i < loaded->GetWarningCount(); ++i) {
              lines.push_back(loaded->GetWarning(i).c_str());
            }
            return lines;
          },
          "What loading the document left out (parts, annotations, seal files), one line each.");

  // Bound without a call guard: Open needs the interpreter lock to examine its source and releases
  // it itself for the long steps.
  module.def("_open", &Open, py::arg("source"));
}

}  // namespace vpy
