/*
 * Renders one stamp text through a layout engine picked from the parameters. Rendering configures
 * an engine if none is held, gives it the device size, loads its font and only then draws. A
 * finished drawing drops the engine, so the next call starts from its own parameters.
 */
#include "stamp/stamp_renderer.h"

#include "platform/ica_device.h"
#include "stamp/alignment.h"
#include "stamp/image_engine_line.h"
#include "stamp/image_engine_round.h"
#include "stamp/stamp_font.h"

namespace varnel {

bool StampRenderer::Setup(const RenderSealParam::TextParam& param) {
  // A held engine wins over param, so a caller may run Setup first and adjust the engine before
  // Render uses it.
  if (engine) return true;
  if (param.layout == 1 || param.layout == 2) {
    engine.reset(new ImageEngine_Round);
  } else {
    engine.reset(new ImageEngine_Line);
  }
  // Copied once: a callback set on the renderer after this point does not reach the engine, and
  // Render reports through the engine's copy.
  engine->errorCallback = errorCallback;
  engine->fontName = param.fontName;
  engine->italic = param.italic;
  engine->bold = param.bold;
  engine->color = param.color;
  engine->text = param.text;
  engine->offsetX = param.offsetX;
  engine->offsetY = param.offsetY;
  engine->horizontalAlign = HorizontalAlignName(param.horizontalAlign);
  engine->verticalAlign = VerticalAlignName(param.verticalAlign);
  engine->widthPercent = param.widthPercent;
  engine->angle = param.angle;
  engine->fontSize = static_cast<float>(param.fontSize);
  return true;
}

int StampRenderer::Render(ICA_Device* device, const RenderSealParam::TextParam& param) {
  if (!device) return -1;
  if (!Setup(param)) return -1;
  engine->deviceWidth = device->GetWidth();
  engine->deviceHeight = device->GetHeight();
  if (!LoadStampFont(engine->font.get(), engine->fontName, engine->bold, engine->italic)) {
    if (engine->errorCallback) engine->errorCallback(0, "Font Load Error");
    return -2;
  }
  engine->Draw(device);
  engine.reset();
  return 0;
}

}  // namespace varnel
