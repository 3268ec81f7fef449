// The seal loop of a page draw: what a seal left out says is decided here.
#include <memory>

#include "host/draw_steps.h"
#include "platform/cofd_annotationseal.h"
#include "platform/cofd_multimedia.h"
#include "platform/cofd_page.h"
#include "platform/ofd_verifysignatures.h"
#include "varnel/host_seal.h"
#include "varnel/owners.h"

namespace varnel {
namespace host {

bool DrawSeals(DrawRun& run, Page& page, ICA_Device& device, const CCA_Matrix& matrix) {
  const DrawOptions& options = run.options();
  CRF_OESPlugin* plugin = options.plugin ? options.plugin : &ReferencePlugin();
  void* pluginData = options.plugin ? options.pluginData : nullptr;
  COFD_Page& parsed = page.platform();
  const Document& document = page.document();
  const std::set<std::string> none;
  const std::set<std::string>& notValid =
      options.crossOutNotValid ? document.SignedValuesNotValid() : none;

  varnel::RenderSealParam::ImageParam image = {};
  image.colorMode = options.colorMode;
  image.renderMode = options.print ? 1 : 0;
  varnel::RenderSealParam::TextParam text;
  if (options.text) text = *options.text;
  varnel::RenderSealParam param{&image, options.text ? &text : nullptr};
  const std::string where = "page " + std::to_string(page.index() + 1) + ", seal ";
  for (int i = 0; i < parsed.GetSealAnnotationCount(); ++i) {
    COFD_AnnotationSeal* seal = parsed.GetSealAnnotation(i);
    if (!seal || !seal->IsShown(options.print)) continue;
    image.crossOut = options.crossOut || notValid.count(OFD_GetSealSignedValue(seal)) ? 1 : 0;
    // A seal whose picture cannot be had draws nothing: said first, as a
    // small decode of the same picture.
    if (const COFD_MultiMedia* media = OFD_GetSealMedia(seal)) {
      bool isOfd = false;
      varnel::DibPtr probe(
          varnel::ParseSealImage(media, image.renderMode, plugin, pluginData, 16, 16, 0, isOfd));
      if (!probe && !run.LeaveOut({where + std::to_string(i + 1) + ": its signed value " +
                                   media->GetLocation().c_str() +
                                   " gives no seal picture that can be read"})) {
        return false;
      }
    }
    document.seals().RenderSignature(&parsed, plugin, pluginData, seal, param, &device, matrix);
    if (!run.InTime()) return false;
  }
  return true;
}

}  // namespace host
}  // namespace varnel
