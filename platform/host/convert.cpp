// Pages drawn into PDF and SVG files through the platform's vector device.
#include <memory>

#include "platform/ca_vectordevice.h"
#include "platform/cofd_page.h"
#include "platform/ofd_outline.h"
#include "varnel/host_convert.h"

namespace varnel {
namespace host {

namespace {

// Device pixels of vector pages: the density seal pictures drawn from OFD
// seals are made at, and nothing else (the file holds vectors).
constexpr float kVectorDpi = 300;

CA_VectorMetadata MetadataOf(const Document& document) {
  const OFD_DocumentFacts facts =
      OFD_GetDocumentFacts(&document.package().platform(), document.index());
  CA_VectorMetadata metadata;
  metadata.title = facts.title.c_str();
  metadata.author = facts.author.c_str();
  metadata.subject = facts.subject.c_str();
  metadata.keywords = facts.keywords.c_str();
  metadata.creator = facts.creator.c_str();
  metadata.creationDate = facts.creationDate.c_str();
  metadata.modDate = facts.modDate.c_str();
  return metadata;
}

// The outline's items that lead to converted pages, led to their place in
// the file. A bookmark's point is in the page's own coordinates, so each is
// moved by the corner of its page's box (`areas`, one per converted page).
std::vector<CA_OutlineEntry> OutlineOf(const Document& document, const std::vector<int>& pages,
                                       const std::vector<CCA_GRect>& areas) {
  std::vector<CA_OutlineEntry> entries;
  for (const OFD_OutlineItem& item : OFD_GetOutline(&document.platform())) {
    CA_OutlineEntry entry;
    entry.title = item.title.c_str();
    entry.parent = item.parent;
    for (std::size_t i = 0; i < pages.size(); ++i) {
      if (pages[i] == item.pageIndex) {
        entry.page = static_cast<int>(i);
        break;
      }
    }
    if (entry.page >= 0 && std::size_t(entry.page) < areas.size()) {
      entry.x = item.left - areas[std::size_t(entry.page)].left;
      entry.y = item.top - areas[std::size_t(entry.page)].top;
    }
    entries.push_back(entry);
  }
  return entries;
}

DeviceForPage NewPageOf(CCA_VectorDocument& file, std::vector<CCA_GRect>& areas) {
  return [&file, &areas](Page& loaded, CCA_Matrix& matrix, Error& error) -> ICA_Device* {
    COFD_Page& page = loaded.platform();
    ICA_Device* device = file.BeginPage(page.GetWidth(), page.GetHeight());
    if (!device) {
      error.message = "the page has no size that a file can take";
      return nullptr;
    }
    const float scale = kVectorDpi / 25.4f;
    const CCA_GRect area = page.GetPageArea();
    matrix = CCA_Matrix(scale, 0, 0, scale, -area.left * scale, -area.top * scale);
    areas.push_back(area);
    return device;
  };
}

// Draws the pages into `file` and finishes it.
Conversion Convert(CCA_VectorDocument& file, const Document& document,
                   const std::vector<int>& pages, const DrawOptions& options, bool outline) {
  Conversion conversion;
  std::vector<CCA_GRect> areas;
  for (int index : pages) {
    PageDrawing drawing = DrawPageOf(document, index, NewPageOf(file, areas), options);
    conversion.warnings.insert(conversion.warnings.end(), drawing.warnings.begin(),
                               drawing.warnings.end());
    if (!drawing.ok()) {
      conversion.failed = std::move(drawing);
      return conversion;
    }
  }
  if (outline) file.SetOutline(OutlineOf(document, pages, areas));
  if (!file.Finish(conversion.bytes)) {
    conversion.bytes.clear();
    conversion.failed.failure = DrawFailure::kFailed;
    conversion.failed.error.message = "cannot write the file (out of memory or a drawing failed)";
  }
  return conversion;
}

Conversion OutOfMemory() {
  Conversion conversion;
  conversion.failed.failure = DrawFailure::kFailed;
  conversion.failed.error.message = "out of memory";
  return conversion;
}

}  // namespace

Conversion ConvertToPdf(const Document& document, const std::vector<int>& indices,
                        const DrawOptions& options) {
  std::vector<int> pages = indices;
  if (pages.empty()) {
    for (int i = 0; i < document.PageCount(); ++i) pages.push_back(i);
  }
  std::unique_ptr<CCA_VectorDocument> file(
      CCA_VectorDocument::Create(CA_VectorFormat::kPdf, kVectorDpi));
  if (!file) return OutOfMemory();
  file->SetMetadata(MetadataOf(document));
  return Convert(*file, document, pages, options, true);
}

Conversion ConvertPageToSvg(const Document& document, int index, const DrawOptions& options) {
  std::unique_ptr<CCA_VectorDocument> file(
      CCA_VectorDocument::Create(CA_VectorFormat::kSvg, kVectorDpi));
  if (!file) return OutOfMemory();
  return Convert(*file, document, {index}, options, false);
}

}  // namespace host
}  // namespace varnel
