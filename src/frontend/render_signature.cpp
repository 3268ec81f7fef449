/*
 * Draws one seal annotation on a device, the picture first and the stamp text over it. Each part
 * is drawn only when its parameter block is present. The picture goes through a progressive
 * renderer, which gets Varnel::GetSealImage as its parser together with a context that carries the
 * options, the owner and the report.
 */
#include "varnel/varnel.h"

#include <memory>

#include "frontend/device_creator.h"
#include "frontend/seal_image_context.h"
#include "platform/cofd_annotationseal.h"
#include "platform/cofd_pageobject.h"
#include "platform/cofd_render.h"
#include "stamp/stamp_on_page.h"

namespace varnel {

namespace {

void DrawAppearance(Varnel* owner, COFD_Page* page, CRF_OESPlugin* plugin, void* pluginData,
                    COFD_AnnotationSeal* seal, const RenderSealParam& param, ICA_Device* device,
                    const CCA_Matrix& matrix, COFD_SealImageParser parser,
                    SealImageReport* report) {
  COFD_PageBlock* appearance = seal->GetAppearance();
  // An annotation may come without an appearance: then there is none to draw.
  if (!appearance) return;
  std::unique_ptr<COFD_RenderContext> context(
      new COFD_RenderContext(param.imageParam->renderMode == 1 ? 1 : 0));
  // The seal's boundary goes in with the matrix as the block's area.
  CCA_GRect area = seal->GetBoundary();
  context->AppendPageBlock(appearance, &matrix, &area);
  appearance->SetPage(page);
  std::unique_ptr<COFD_ProgressiveRender> renderer(new COFD_ProgressiveRender(
      page, GetDeviceCreator(), GetDeviceCreatorData(), 0, 0, 0));
  SealImageContext sealContext{plugin, pluginData, param.imageParam, param.textParam, owner,
                               report};
  renderer->SetSealImageParser(parser, &sealContext);
  renderer->StartRender(context.get(), device);
  // Runs the render to its end within this call; the empty body is intended, as Continue does the
  // work.
  while (renderer->Continue() != 0) {
  }
  // Destroyed here by hand because sealContext, declared later, would otherwise end its life
  // before the renderer that points to it.
  renderer.reset();
}

}  // namespace

void Varnel::RenderSignature(COFD_Page* page, CRF_OESPlugin* plugin, void* pluginData,
                             COFD_AnnotationSeal* seal, const RenderSealParam& param,
                             ICA_Device* device, const CCA_Matrix& matrix) {
  RenderSignature(page, plugin, pluginData, seal, param, device, matrix, nullptr);
}

void Varnel::RenderSignature(COFD_Page* page, CRF_OESPlugin* plugin, void* pluginData,
                             COFD_AnnotationSeal* seal, const RenderSealParam& param,
                             ICA_Device* device, const CCA_Matrix& matrix,
                             SealImageReport* report) {
  if (!seal || !device) return;
  if (param.imageParam) {
    DrawAppearance(this, page, plugin, pluginData, seal, param, device, matrix,
                   &Varnel::GetSealImage, report);
  }
  if (!param.textParam) return;
  const RenderSealParam::TextParam& text = *param.textParam;
  CCA_GRect box = seal->GetBoundary();
  CCA_GRect clip = seal->GetClip();
  // Only round text is clipped: it may run past the seal's rim.
  if (!clip.IsRectNull() && text.layout != 0) {
    // Restores the device state on leaving this block, so the clip affects the stamp text alone.
    CCA_DeviceStateSaver saved(device);
    // The clip is relative to the seal's box: with the box at (30, 40), a clip from (0, 0) to (20,
    // 20) becomes (30, 40) to (50, 60), which the matrix then maps to the device.
    clip.OffsetRect(box.left, box.top);
    matrix.TransformRect(clip);
    device->ClipRect(clip);
    AddStampOnPage(device, box, matrix, text);
    return;
  }
  AddStampOnPage(device, box, matrix, text);
}

}  // namespace varnel
