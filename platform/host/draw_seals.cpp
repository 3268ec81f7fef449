// The seal loop of a page draw: what a seal left out says is decided here.
#include <memory>
#include <new>
#include <string>

#include "host/draw_steps.h"
#include "platform/cofd_annotationseal.h"
#include "platform/cofd_multimedia.h"
#include "platform/cofd_page.h"
#include "platform/cofd_render.h"
#include "platform/ofd_verifysignatures.h"
#include "varnel/host_seal.h"
#include "varnel/owners.h"

namespace varnel {
namespace host {

namespace {

// Why a seal drew no picture, after "page N, seal K: ".
std::string SealLeftOut(const varnel::SealImageReport& report, const COFD_MultiMedia* media) {
  // Without a signed value of its own, the seal is named by its seal data.
  const std::string from =
      media ? "its signed value " + std::string(media->GetLocation().c_str()) : "its seal data";
  switch (report.status) {
    case varnel::SealImageStatus::kNoPicture:
      return from + " gives no seal picture";
    case varnel::SealImageStatus::kUnknownKind:
      return from + " gives a seal picture of no kind that can be drawn";
    case varnel::SealImageStatus::kTooLarge:
      return from + " gives a seal picture of " + SealPictureTooLarge(report.size);
    // Success and missing memory do not get here, as DrawSeals deals with them before it asks for
    // a text.
    default:
      return from + " gives a seal picture that cannot be decoded";
  }
}

}  // namespace

// Seals are drawn in the page's order, so a later one lies over an earlier one. Missing memory is
// thrown, while a seal without a picture is only a warning unless the draw is strict.
bool DrawSeals(DrawRun& run, Page& page, ICA_Device& device, const CCA_Matrix& matrix) {
  const DrawOptions& options = run.options();
  CRF_OESPlugin* plugin = options.plugin ? options.plugin : &ReferencePlugin();
  // The data belongs to the caller's own plugin and is not handed to the reference one.
  void* pluginData = options.plugin ? options.pluginData : nullptr;
  COFD_Page& parsed = page.platform();
  const Document& document = page.document();
  // Has to outlive `notValid`, which refers to it when the option is off.
  const std::set<std::string> none;
  const std::set<std::string>& notValid =
      options.crossOutNotValid ? document.SignedValuesNotValid() : none;

  varnel::RenderSealParam::ImageParam image = {};
  image.colorMode = options.colorMode;
  image.renderMode = options.print ? 1 : 0;
  varnel::RenderSealParam::TextParam text;
  if (options.text) text = *options.text;
  // Holds pointers, not copies: changing `image.crossOut` in the loop is what gives each seal its
  // own setting.
  varnel::RenderSealParam param{&image, options.text ? &text : nullptr};
  const std::string where = "page " + std::to_string(page.index() + 1) + ", seal ";
  // Seal pictures count against the page's limit on picture pixels drawn
  // like any other picture: many large distinct seals stop there.
  long long picturePixels = 0;
  for (int i = 0; i < parsed.GetSealAnnotationCount(); ++i) {
    COFD_AnnotationSeal* seal = parsed.GetSealAnnotation(i);
    // A hidden seal is passed over but keeps its number: if the first of two is hidden, messages
    // call the other "seal 2".
    if (!seal || !seal->IsShown(options.print)) continue;
    const std::string which = where + std::to_string(i + 1);
    // Tested before a seal is drawn, so the one that crosses the limit is still drawn in full.
    // Each shown seal after it gets a warning of its own, or ends a strict draw.
    if (picturePixels >= OFD_MAX_RENDER_PICTURE_PIXELS) {
      if (!run.LeaveOut({which + " left out: the page's pictures reached the work limit of " +
                         std::to_string(OFD_MAX_RENDER_PICTURE_PIXELS) + " picture pixels"})) {
        return false;
      }
      continue;
    }
    const std::string signedValue = OFD_GetSealSignedValue(seal);
    // Any one of three reasons is enough: all seals are to be crossed out, the signed value is
    // among those not valid, or the caller listed it.
    image.crossOut = options.crossOut || notValid.count(signedValue) ||
                             (options.crossOutSignedValues &&
                              options.crossOutSignedValues->count(signedValue))
                         ? 1
                         : 0;
    varnel::SealImageReport report;
    document.seals().RenderSignature(&parsed, plugin, pluginData, seal, param, &device, matrix,
                                     &report);
    // Added before the status is looked at, so a seal that failed counts with whatever its report
    // gives.
    picturePixels += report.picturePixels;
    if (report.status == varnel::SealImageStatus::kOutOfMemory) throw std::bad_alloc();
    if (report.status != varnel::SealImageStatus::kOk &&
        !run.LeaveOut({which + ": " + SealLeftOut(report, OFD_GetSealMedia(seal))})) {
      return false;
    }
    // Read after each seal handled, so one slow seal can overrun the time but the next is not
    // started.
    if (!run.InTime()) return false;
  }
  return true;
}

}  // namespace host
}  // namespace varnel
