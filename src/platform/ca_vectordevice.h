#ifndef VARNEL_PLATFORM_CA_VECTORDEVICE_H_
#define VARNEL_PLATFORM_CA_VECTORDEVICE_H_

#include <vector>

#include "ca_export.h"
#include "ca_object.h"
#include "cca_string.h"
#include "ica_device.h"

enum class CA_VectorFormat { kPdf, kSvg };

// What a PDF says of itself, UTF-8; empty fields are left out. Dates as
// the document writes them ("2024-01-31", "2024-01-31T08:00:00"); nothing
// comes from the clock.
struct CA_VectorMetadata {
  CCA_String title;
  CCA_String author;
  CCA_String subject;
  CCA_String keywords;
  CCA_String creator;
  CCA_String creationDate;
  CCA_String modDate;
};

// A bookmark: its title (UTF-8), its parent (an index among the entries
// before it, -1 at the top), and where it leads (page from 0, point in mm).
struct CA_OutlineEntry {
  CCA_String title;
  int parent = -1;
  int page = -1;
  float x = 0;
  float y = 0;
};

// A vector file written page by page: PDF (many pages) or SVG (one).
// Devices draw in pixels at `dpi` (what seal pictures are asked for at),
// written as vectors: paths, text as text with its Unicode and the fonts
// embedded as subsets (SVG: glyph outlines), pictures at their own size,
// each once however often it is drawn. Two runs on the same drawing give
// the same bytes.
//
// Threads: one thread's at a time.
class CA_EXPORT CCA_VectorDocument : public CCA_Object {
 public:
  // Null when cairo cannot make the file, or for a dpi outside 1..2400.
  static CCA_VectorDocument* Create(CA_VectorFormat format, float dpi = 300);
  virtual ~CCA_VectorDocument();
  CCA_VectorDocument(const CCA_VectorDocument&) = delete;
  CCA_VectorDocument& operator=(const CCA_VectorDocument&) = delete;

  void SetMetadata(const CA_VectorMetadata& metadata);
  // Written once every page is there; entries leading past the last page
  // lead nowhere.
  void SetOutline(const std::vector<CA_OutlineEntry>& outline);

  // A device over a new page of `widthMm` x `heightMm` (null when the size
  // is not positive and finite, an SVG already has its page, or the file has
  // failed). It belongs to the document and lives until the next BeginPage,
  // EndPage or Finish; device pixels at the dpi, y down, the page's top-left
  // at (0, 0).
  ICA_Device* BeginPage(float widthMm, float heightMm);
  bool EndPage();
  // The whole file; false when any drawing or writing failed. The document
  // takes no pages after it.
  bool Finish(std::vector<unsigned char>& bytes);

  struct Impl;

 private:
  CCA_VectorDocument();
  friend struct CA_ImplAccess;
  Impl* impl_ = nullptr;
};

#endif  // VARNEL_PLATFORM_CA_VECTORDEVICE_H_
