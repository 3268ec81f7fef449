#include "sealsource/render_ofd_seal.h"

#include <memory>

#include "frontend/device_creator.h"
#include "varnel/owners.h"
#include "platform/cofd_document.h"
#include "platform/cofd_package.h"
#include "platform/cofd_page.h"
#include "platform/cofd_render.h"

namespace varnel {

bool SealPixelsAtDpi(int dpi, float millimetres, int& pixels) {
  float product = static_cast<float>(dpi) * millimetres;
  double quotient = static_cast<double>(product) / 25.4;
  // A page size read from the package may be anything; converting a value
  // outside int would be undefined.
  if (!(quotient >= 0.0 && quotient < 2147483648.0)) return false;
  pixels = static_cast<int>(quotient);
  return true;
}

CCA_Dib* RenderOfdSeal(unsigned char* data, unsigned int length, int width, int height, int dpi) {
  if (!((width >= 0 && height >= 0) || dpi > 0)) return nullptr;
  DeviceCreator creator = GetDeviceCreator();
  if (!creator) return nullptr;

  ReaderPtr reader(ICA_StreamReader::CreateMemoryStreamReader(data, length, 0));
  if (!reader) return nullptr;
  // Declared first so that the document and page, which refer to it, go
  // before it on every path.
  PackagePtr package(new COFD_Package);
  if (package->LoadFromStream(reader.release(), 1) != 0) return nullptr;
  if (package->GetDocumentCount() <= 0) return nullptr;
  ICA_XMLNode* docBody = package->GetDocument(0);
  if (!docBody) return nullptr;

  std::unique_ptr<COFD_Document> document(new COFD_Document);
  if (document->LoadDocument(package.get(), docBody, -1) != 0) return nullptr;
  // The document gives this reference back when it is destroyed.
  package->AddRef();
  if (document->GetPageCount() <= 0) return nullptr;

  std::unique_ptr<COFD_Page> page(document->LoadPage(0, 1));
  if (!page || page->ParseContents() == 0) return nullptr;

  if (dpi > 0) {
    if (!SealPixelsAtDpi(dpi, page->GetWidth(), width) ||
        !SealPixelsAtDpi(dpi, page->GetHeight(), height)) {
      return nullptr;
    }
  }
  CCA_Matrix matrix = page->GetDisplayMatrix(0, 0, width, height, 0);

  DevicePtr device(CreateWorkingDevice(width, height));
  if (!device) return nullptr;
  std::unique_ptr<COFD_RenderContext> context(new COFD_RenderContext(0));
  context->AppendPage(page.get(), &matrix, 1);
  OFD_ClipPageArea(device.get(), page.get(), &matrix);
  std::unique_ptr<COFD_ProgressiveRender> renderer(
      new COFD_ProgressiveRender(page.get(), creator, GetDeviceCreatorData(), 0, 0, 0));
  renderer->StartRender(context.get(), device.get());
  while (renderer->Continue() != 0) {
  }
  DibPtr result(device->TakeBitmap());
  // The renderer may still refer to the context and the device: it goes first.
  renderer.reset();
  context.reset();
  device.reset();
  return result.release();
}

}  // namespace varnel
