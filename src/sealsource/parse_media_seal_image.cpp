/*
 * Turns a multimedia resource into a seal bitmap. The streams at the resource's two locations go
 * to RequestSealPicture, which fills a buffer with the picture's bytes; the ParseSealImage
 * overload that takes bytes then classifies and decodes them. Failures return null, with the cause
 * in the report if the caller gave one.
 */
#include "varnel/varnel.h"

#include <climits>
#include <new>

#include "varnel/owners.h"
#include "platform/cca_binarybuf.h"
#include "platform/cofd_document.h"
#include "platform/cofd_multimedia.h"
#include "platform/cofd_package.h"
#include "sealsource/request_seal_picture.h"

namespace varnel {

namespace {

// An empty location gives a null reader rather than a failure, so RequestSealPicture is still
// called when one or both locations are missing.
ICA_StreamReader* LoadLocation(COFD_Package* package, COFD_Document* document,
                               const CCA_String& location) {
  if (location.IsEmpty()) return nullptr;
  return package->LoadRawStream(document, location, 1);
}

}  // namespace

CCA_Dib* ParseSealImage(const COFD_MultiMedia* media, int renderMode, CRF_OESPlugin* plugin,
                        void* pluginData, int width, int height, int dpi, bool& isOfd) {
  return ParseSealImage(media, renderMode, plugin, pluginData, width, height, dpi, isOfd, nullptr);
}

CCA_Dib* ParseSealImage(const COFD_MultiMedia* media, int renderMode, CRF_OESPlugin* plugin,
                        void* pluginData, int width, int height, int dpi, bool& isOfd,
                        SealImageReport* report) {
  // Stands in for a null report, so the code below can set a status without testing the pointer
  // each time.
  SealImageReport spare;
  SealImageReport& said = report ? *report : spare;
  // Set before the first return, so a missing resource container, document or package is reported
  // as no picture. Those returns leave isOfd as the caller had it.
  said.status = SealImageStatus::kNoPicture;
  if (!media || !media->GetResourceContainer()) return nullptr;
  COFD_Document* document = media->GetResourceContainer()->GetDocument();
  COFD_Package* package = document ? document->GetPackage() : nullptr;
  if (!package) return nullptr;

  CCA_BinaryBuf picture;
  bool found = false;
  // Loading the streams is inside the try as well, so a failed allocation there is reported the
  // same way as one in the request.
  try {
    ReaderPtr second(LoadLocation(package, document, media->GetSecondLocation()));
    ReaderPtr first(LoadLocation(package, document, media->GetLocation()));
    CCA_String type;
    int out1 = 0;
    int out2 = 0;
    found = RequestSealPicture(second.get(), first.get(), renderMode, plugin, pluginData, picture,
                               type, &out1, &out2);
    first.reset();
  } catch (const std::bad_alloc&) {
    // Copies of a large signed value ran out: not a seal without a picture.
    said.status = SealImageStatus::kOutOfMemory;
    return nullptr;
  }
  // The decoder takes a 32-bit length; a longer reply would be cut short.
  if (!found || picture.GetSize() > UINT_MAX) return nullptr;
  // The overload sets the status afresh, replacing kNoPicture. It gets the caller's report
  // pointer, which may be null, and reads the bytes in place while picture is still alive.
  return ParseSealImage(picture.GetBuffer(), static_cast<unsigned int>(picture.GetSize()), width,
                        height, dpi, isOfd, report);
}

}  // namespace varnel
