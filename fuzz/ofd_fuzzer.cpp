// Raw bytes as an OFD package: load, first document, first page, parse,
// render at a small size.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/cofd_document.h"
#include "platform/cofd_package.h"
#include "platform/cofd_page.h"
#include "platform/cofd_render.h"
#include "platform/ica_device.h"
#include "platform/ica_streamreader.h"

#include "fuzz_context.h"

// Fontconfig leaks a few hundred bytes once while reading its configuration.
extern "C" __attribute__((used, visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzContextOnce();
  ICA_StreamReader* reader = ICA_StreamReader::CreateMemoryStreamReader(data, size, 0);
  if (!reader) return 0;
  std::unique_ptr<COFD_Package> package(new COFD_Package);
  // The reader is not released in this function: ClosePackage at the end releases a reader that
  // the package took over. The count is tested before document 0 is asked for.
  if (package->LoadFromStream(reader, 1) == 0 && package->GetDocumentCount() > 0 &&
      package->GetDocument(0)) {
    // Document, page and device live in this inner scope so that they are gone before ClosePackage
    // runs.
    std::unique_ptr<COFD_Document> document(new COFD_Document);
    if (document->LoadDocument(package.get(), package->GetDocument(0), -1) == 0) {
      package->AddRef();
      // Declared after the document, so the page is destroyed first.
      std::unique_ptr<COFD_Page> page(document->LoadPage(0, 1));
      std::unique_ptr<ICA_Device> device(
          CA_CreateRasterDevice(64, 64, CA_DIB_ARGB32, 0xFFFFFF, nullptr));
      if (page && page->ParseContents() && device) {
        // Fits the page to the whole 64 x 64 bitmap, whatever size the input declares, which keeps
        // the cost of drawing down.
        CCA_Matrix matrix = page->GetDisplayMatrix(0, 0, 64, 64, 0);
        COFD_RenderContext context(0);
        context.AppendPage(page.get(), &matrix, 1);
        OFD_ClipPageArea(device.get(), page.get(), &matrix);
        COFD_ProgressiveRender render(page.get(), CA_CreateRasterDevice, nullptr, 0, 0, 0);
        // Rendering is progressive: StartRender sets it up and Continue is called until it returns
        // false. The context, matrix and device must stay alive until then.
        if (render.StartRender(&context, device.get())) {
          while (render.Continue()) {
          }
        }
      }
    }
  }
  package->ClosePackage();
  return 0;
}
