/*
 * Builds a PDF or SVG in memory through cairo, one page at a time. BeginPage creates the surface
 * for the first page and hands out a device drawing on a fresh context, EndPage closes that device
 * and emits the page, and Finish ends the surface and post-processes the bytes. Cairo delivers its
 * output through Impl::Write into `bytes`, which is complete only once the surface is finished. A
 * PDF takes its metadata when the surface is created, so that must be set before the first page;
 * the outline is read in Finish. Once `failed` is set, no page can begin and Finish returns false.
 */
#include "platform/ca_vectordevice.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <string>

#include "device/ca_cairo_vector.h"
#include "device/cca_vectordevice.h"
#include "device/pdf_resources.h"
#include "device/svg_ids.h"
#include "device/vector_resources.h"

namespace {

// Cairo reads a date in fixed columns; documents also write "2016-3-23" or
// "T8:30", which it would read as another date. Such fields get their
// leading zeros; anything else goes to cairo as written.
CCA_String PaddedDate(const CCA_String& written) {
  const std::string date = written.c_str();
  std::string padded;
  std::size_t at = 0;
  // Up to `width` digits, given leading zeros to fill it; a year needs all four.
  auto number = [&](std::size_t width, bool whole) {
    std::size_t end = at;
    while (end < date.size() && end - at < width && date[end] >= '0' && date[end] <= '9') ++end;
    const std::size_t digits = end - at;
    if (digits == 0 || (whole && digits < width)) return false;
    padded.append(width - digits, '0').append(date, at, digits);
    at = end;
    return true;
  };
  // Copies one expected separator. On a mismatch nothing is consumed, so it also serves to test
  // for an optional part.
  auto mark = [&](char c) {
    if (at >= date.size() || date[at] != c) return false;
    padded += c;
    ++at;
    return true;
  };
  // "2016-3-23" passes as 2016, then 3 padded to 03, then 23, giving "2016-03-23". "16-3-23" fails
  // at the year and is returned untouched.
  if (!number(4, true) || !mark('-') || !number(2, false) || !mark('-') || !number(2, false)) {
    return written;
  }
  if (mark('T')) {
    if (!number(2, false) || !mark(':') || !number(2, false)) return written;
    // Seconds may be absent, but a colon after the minutes must have a digit behind it.
    if (mark(':') && !number(2, false)) return written;
  }
  // Whatever follows the fields read so far, such as a time zone, is kept unchanged.
  padded.append(date, at, std::string::npos);
  return CCA_String(padded.c_str());
}

}  // namespace

struct CCA_VectorDocument::Impl {
  CA_VectorFormat format = CA_VectorFormat::kPdf;
  double dpi = 300;
  std::vector<unsigned char> bytes;
  bool writeFailed = false;
  // Declared before the surface: cairo may still read the fonts and
  // pictures while it finishes the file.
  CA_VectorResources resources;
  // Members are destroyed in reverse order, so the device goes before its context, and the context
  // before its surface.
  CA_CairoSurfacePtr surface;
  CA_CairoPtr cr;
  std::unique_ptr<CCA_VectorDevice> device;
  // Pages already ended; an open page is not counted yet.
  int pages = 0;
  bool finished = false;
  bool failed = false;
  CA_VectorMetadata metadata;
  std::vector<CA_OutlineEntry> outline;
  // An SVG's text elements, laid invisibly over the glyph outlines cairo
  // draws, so that readers can select and search the page's text.
  std::vector<std::string> svgText;

  void AddSvgText() {
    static const char kEnd[] = "</svg>";
    const std::string end(kEnd);
    // Searching backwards finds the last closing tag, so the layer goes inside the root element,
    // after everything cairo drew.
    auto at = std::search(bytes.rbegin(), bytes.rend(), end.rbegin(), end.rend());
    if (at == bytes.rend() || svgText.empty()) return;
    std::string layer = "<g fill-opacity=\"0\" stroke=\"none\" font-family=\"sans-serif\">\n";
    for (const std::string& element : svgText) layer += element;
    layer += "</g>\n";
    // The match's base() lies just past the tag; stepping back its 6 characters reaches the "<".
    const auto position = at.base() - static_cast<long>(end.size());
    bytes.insert(position, layer.begin(), layer.end());
  }

  static cairo_status_t Write(void* closure, const unsigned char* data, unsigned int length) {
    Impl* impl = static_cast<Impl*>(closure);
    // Cairo's C code calls this, so no exception may leave it; running out of memory is reported
    // as a write error instead.
    try {
      impl->bytes.insert(impl->bytes.end(), data, data + length);
    } catch (const std::bad_alloc&) {
      impl->writeFailed = true;
      return CAIRO_STATUS_WRITE_ERROR;
    }
    return CAIRO_STATUS_SUCCESS;
  }

  void SetPdfMetadata() {
    cairo_surface_t* s = surface.get();
    auto set = [s](cairo_pdf_metadata_t key, const CCA_String& value) {
      if (!value.IsEmpty()) cairo_pdf_surface_set_metadata(s, key, value.c_str());
    };
    set(CAIRO_PDF_METADATA_TITLE, metadata.title);
    set(CAIRO_PDF_METADATA_AUTHOR, metadata.author);
    set(CAIRO_PDF_METADATA_SUBJECT, metadata.subject);
    set(CAIRO_PDF_METADATA_KEYWORDS, metadata.keywords);
    set(CAIRO_PDF_METADATA_CREATOR, metadata.creator);
    // Always set: cairo would write the clock's time in its place.
    cairo_pdf_surface_set_metadata(s, CAIRO_PDF_METADATA_CREATE_DATE,
                                   PaddedDate(metadata.creationDate).c_str());
    set(CAIRO_PDF_METADATA_MOD_DATE, PaddedDate(metadata.modDate));
  }

  void AddOutline() {
    // ids[i] is cairo's id for outline[i]. A parent must therefore come earlier in the list: a
    // negative index, the entry's own or a later one puts the entry at the root.
    std::vector<int> ids;
    for (const CA_OutlineEntry& entry : outline) {
      const int parent = entry.parent >= 0 && entry.parent < int(ids.size())
                             ? ids[std::size_t(entry.parent)]
                             : CAIRO_PDF_OUTLINE_ROOT;
      std::string link;
      // An entry whose page was not written gets an empty link but is still added, which keeps ids
      // in step with the outline's indices.
      if (entry.page >= 0 && entry.page < pages) {
        const double pt = 72.0 / 25.4;
        // Cairo counts pages from 1 and takes points: page 2 at x = 25.4 mm becomes page=3 at 72
        // points.
        link = "page=" + std::to_string(entry.page + 1) + " pos=[" +
               std::to_string(std::isfinite(entry.x) ? entry.x * pt : 0) + " " +
               std::to_string(std::isfinite(entry.y) ? entry.y * pt : 0) + "]";
      }
      ids.push_back(cairo_pdf_surface_add_outline(surface.get(), parent, entry.title.c_str(),
                                                  link.c_str(), cairo_pdf_outline_flags_t(0)));
    }
  }
};

CCA_VectorDocument::CCA_VectorDocument() : impl_(new Impl) {}

CCA_VectorDocument::~CCA_VectorDocument() {
  // Finishing the surface can still call Write, so it has to happen before impl_ is deleted.
  if (impl_->device) impl_->device->Close();
  impl_->device.reset();
  impl_->cr.reset();
  if (impl_->surface) cairo_surface_finish(impl_->surface.get());
  delete impl_;
}

CCA_VectorDocument* CCA_VectorDocument::Create(CA_VectorFormat format, float dpi) {
  // Written as a negation so that NaN is refused too.
  if (!(dpi >= 1 && dpi <= 2400)) return nullptr;
  std::unique_ptr<CCA_VectorDocument> document(new (std::nothrow) CCA_VectorDocument);
  if (!document) return nullptr;
  document->impl_->format = format;
  document->impl_->dpi = dpi;
  return document.release();
}

void CCA_VectorDocument::SetMetadata(const CA_VectorMetadata& metadata) {
  impl_->metadata = metadata;
}

void CCA_VectorDocument::SetOutline(const std::vector<CA_OutlineEntry>& outline) {
  impl_->outline = outline;
}

// The returned device belongs to the document and is destroyed when its page ends.
ICA_Device* CCA_VectorDocument::BeginPage(float widthMm, float heightMm) {
  Impl& impl = *impl_;
  if (impl.finished || impl.failed) return nullptr;
  if (!(widthMm > 0 && heightMm > 0) || !std::isfinite(widthMm) || !std::isfinite(heightMm)) {
    return nullptr;
  }
  // An SVG holds a single page, so a second is refused whether the first is open or ended.
  if (impl.format == CA_VectorFormat::kSvg && (impl.pages > 0 || impl.device)) return nullptr;
  // This comes before the pixel limit below, so a page refused for its size has still ended the
  // one before it.
  if (impl.device && !EndPage()) return nullptr;
  const double pt = 72.0 / 25.4;
  const double pixels = impl.dpi / 25.4;
  // Rounded up so the pixels cover the whole page: 210 mm at 300 dpi is 2480.3, giving 2481. The
  // file itself keeps the exact size.
  const double widthPx = std::ceil(double(widthMm) * pixels);
  const double heightPx = std::ceil(double(heightMm) * pixels);
  if (widthPx > 1e6 || heightPx > 1e6) return nullptr;
  // PDF in points; SVG in millimetres, the unit cairo names its size in.
  const bool pdf = impl.format == CA_VectorFormat::kPdf;
  const double unit = pdf ? pt : 1.0;
  if (!impl.surface) {
    cairo_surface_t* surface =
        pdf ? cairo_pdf_surface_create_for_stream(Impl::Write, &impl, widthMm * pt, heightMm * pt)
            : cairo_svg_surface_create_for_stream(Impl::Write, &impl, widthMm, heightMm);
    // Stored before the status check, so that an error surface is released as well.
    impl.surface.reset(surface);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
      impl.failed = true;
      return nullptr;
    }
    if (impl.format == CA_VectorFormat::kPdf) {
      impl.SetPdfMetadata();
    } else {
      cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_MM);
    }
    // Pictures as they are; fallback images at the device's own density.
    cairo_surface_set_fallback_resolution(surface, impl.dpi, impl.dpi);
  } else if (impl.format == CA_VectorFormat::kPdf) {
    // Cairo wants the new size before anything is drawn on the page.
    cairo_pdf_surface_set_size(impl.surface.get(), widthMm * pt, heightMm * pt);
  }
  impl.cr = CA_NewCairo(impl.surface.get());
  if (!impl.cr) {
    impl.failed = true;
    return nullptr;
  }
  // The scale is file units per device pixel: at 300 dpi, 72 / 300 = 0.24 points for a PDF and
  // 25.4 / 300 = 0.085 mm for an SVG.
  impl.device.reset(new (std::nothrow) CCA_VectorDevice(
      impl.cr.get(), static_cast<unsigned int>(widthPx), static_cast<unsigned int>(heightPx),
      unit * 25.4 / impl.dpi, pdf, &impl.resources, pdf ? nullptr : &impl.svgText));
  if (!impl.device) {
    impl.failed = true;
    return nullptr;
  }
  return impl.device.get();
}

bool CCA_VectorDocument::EndPage() {
  Impl& impl = *impl_;
  if (!impl.device) return false;
  // Closing can still draw or record an error, so it precedes both the status check and the page's
  // output.
  impl.device->Close();
  const bool ok = CA_CairoOk(impl.cr.get());
  cairo_show_page(impl.cr.get());
  impl.device.reset();
  impl.cr.reset();
  ++impl.pages;
  if (!ok) impl.failed = true;
  return ok;
}

// Works once: a second call returns false, as does a document without pages. `bytes` is changed
// only on success.
bool CCA_VectorDocument::Finish(std::vector<unsigned char>& bytes) {
  Impl& impl = *impl_;
  if (impl.finished) return false;
  if (impl.device) EndPage();
  impl.finished = true;
  if (!impl.surface || impl.pages == 0) return false;
  // The outline needs the final page count and a surface that is not finished yet.
  if (impl.format == CA_VectorFormat::kPdf) impl.AddOutline();
  cairo_surface_finish(impl.surface.get());
  // Read after finishing, since cairo writes the remaining output there and may fail doing so.
  const bool ok = !impl.failed && !impl.writeFailed &&
                  cairo_surface_status(impl.surface.get()) == CAIRO_STATUS_SUCCESS;
  impl.surface.reset();
  if (!ok) return false;
  if (impl.format == CA_VectorFormat::kPdf) {
    CA_BlankRepeatedPdfResources(impl.bytes);
  } else {
    // Renumbering comes first: page text that happens to read "#image7" would otherwise be renamed
    // along with the real references.
    CA_RenumberSvgIds(impl.bytes);
    impl.AddSvgText();
  }
  bytes.swap(impl.bytes);
  impl.bytes.clear();
  return true;
}
