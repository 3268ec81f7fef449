#ifndef VARNEL_STAMP_STAMP_RENDERER_H_
#define VARNEL_STAMP_STAMP_RENDERER_H_

#include <memory>

#include "stamp/error_callback.h"
#include "stamp/image_engine.h"
#include "varnel/varnel.h"

class ICA_Device;

namespace varnel {

// Creates, configures and runs one stamp engine. Empty, then configured by
// Setup, then empty again after a Render that loaded its font; after a font
// failure the configured engine stays until the renderer goes.
class StampRenderer {
 public:
  StampRenderer() = default;
  StampRenderer(const StampRenderer&) = delete;
  StampRenderer& operator=(const StampRenderer&) = delete;

  // Draws the stamp text on `device` (not owned): 0 when the font loaded
  // (whatever the layout then managed to draw), -2 when it could not be
  // loaded or the platform could not allocate the engine's font object
  // ("Font Load Error" to `errorCallback`), -1 if Setup failed or `device`
  // is null (nothing done).
  int Render(ICA_Device* device, const RenderSealParam::TextParam& param);

  // Creates the engine for `param.layout` (1 or 2 round, anything else
  // straight) and copies the parameters into it; a renderer that already
  // holds an engine keeps it unchanged. Always true.
  bool Setup(const RenderSealParam::TextParam& param);

  std::unique_ptr<ImageEngine> engine;
  ErrorCallback errorCallback = nullptr;
};

}  // namespace varnel

#endif  // VARNEL_STAMP_STAMP_RENDERER_H_
