// varnel page: one page of a document through the platform's renderer.
#include "commands.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>

#include "cli_args.h"
#include "file_io.h"
#include "ofd_file.h"
#include "platform/crf_referenceoesplugin.h"
#include "platform/cofd_annotationseal.h"
#include "platform/cofd_render.h"
#include "platform/ica_device.h"
#include "signature_reports.h"
#include "text_options.h"
#include "varnel/varnel.h"

namespace cli {

namespace {

// Prints what was left out; under --strict the first of them fails the page.
bool ReportLeftOut(const char* name, const std::vector<std::string>& lines, bool strict,
                   std::string& error) {
  if (strict && !lines.empty()) {
    error = lines.front() + " (--strict)";
    return false;
  }
  for (const std::string& line : lines) std::fprintf(stderr, "varnel %s: %s\n", name, line.c_str());
  return true;
}

// The page's side in pixels at `dpi`, or 0 when that is no sensible size.
int PixelsAt(float millimetres, int dpi) {
  double pixels = std::ceil(static_cast<double>(millimetres) * dpi / 25.4 - 1e-6);
  if (!(pixels >= 1 && pixels <= CA_DIB_MAX_SIDE)) return 0;
  return static_cast<int>(pixels);
}

}  // namespace

const CommandSpec& PageCommand() {
  static const CommandSpec spec = {
      "page",
      "DOC.ofd -o OUT.png [--page N] [--dpi D] [seals] [stamp text]",
      "one page of a document with its seals",
      "Renders page N (from 1, default 1) of the first document at D dots per inch\n"
      "(default 96) on white, then its seal annotations, whose pictures are taken\n"
      "out of the seal data without any verification.\n",
      {{"Page",
        {{"o", "OUT.png", "the page, as PNG (- for standard output)"},
         {"page", "N", "page number, from 1 (default 1)"},
         {"dpi", "D", "resolution, 1 to 2400 (default 96)"}}},
       {"Seals",
        {{"no-seals", "", "leave the seal annotations out"},
         {"cross-out", "", "cross the seals out"},
         {"verify", "", "cross out the seals whose signature is not valid"},
         {"gray", "", "grey colour mode of the seals"},
         {"black", "", "black colour mode of the seals (excludes --gray)"}}},
       {"What cannot be read",
        {{"strict", "", "fail on anything left out instead (exit 1, no output)"},
         {"timeout", "S", "fail when the page takes more than S seconds"}}},
       TextOptions()},
      "With --text, the stamp text is drawn over every seal.\n"
      "What cannot be read (a picture, template or resource part, a seal whose\n"
      "files are missing) is left out with one line on standard error, as is the\n"
      "rest of a page past the drawing work limit; the page is still written.\n"};
  return spec;
}

int RunPage(const std::vector<std::string>& words) {
  const char* name = "page";
  Args args;
  std::string error;
  if (!args.Parse(words, PageCommand(), error)) return Fail(name, kExitUsage, error);
  if (args.Positionals().size() != 1) return Fail(name, kExitUsage, "needs one DOC.ofd");
  if (!args.Has("o")) return Fail(name, kExitUsage, "needs -o OUT.png");
  if (!CheckPngOutput(args.Get("o"), error)) return Fail(name, kExitUsage, error);
  int number = 1;
  int dpi = 96;
  if (args.Has("page") && !ParseInt(args.Get("page"), 1, 1000000, number)) {
    return Fail(name, kExitUsage, "--page needs a page number from 1");
  }
  if (args.Has("dpi") && !ParseInt(args.Get("dpi"), 1, 2400, dpi)) {
    return Fail(name, kExitUsage, "--dpi needs a whole number from 1 to 2400");
  }
  float timeout = 0;
  if (args.Has("timeout") && (!ParseFloat(args.Get("timeout"), timeout) || !(timeout > 0) ||
                              timeout > 1e6f)) {
    return Fail(name, kExitUsage, "--timeout needs a number of seconds above 0");
  }
  const bool strict = args.Has("strict");
  const auto started = std::chrono::steady_clock::now();
  auto timedOut = [&]() {
    return timeout > 0 && std::chrono::duration<double>(std::chrono::steady_clock::now() -
                                                        started).count() > timeout;
  };
  const std::string timeoutError =
      "the page took more than " + args.Get("timeout") + " s to render (--timeout)";
  if (args.Has("gray") && args.Has("black")) {
    return Fail(name, kExitUsage, "--gray and --black exclude each other");
  }
  varnel::RenderSealParam::TextParam text;
  if (!ReadTextOptions(args, text, error)) return Fail(name, kExitUsage, error);
  if (!RegisterTextFont(args, text, error)) return Fail(name, kExitFailed, error);

  OfdFile file;
  if (!file.Open(args.Positionals()[0], error)) return Fail(name, kExitFailed, error);
  std::unique_ptr<COFD_Document> document;
  std::unique_ptr<COFD_Page> page;
  if (!LoadPageOfFirstDocument(file, number, true, document, page, error)) {
    return Fail(name, kExitFailed, error);
  }
  std::vector<std::string> leftOut = DocumentWarnings(*document);
  for (const std::string& line : PageWarnings(*page, number)) leftOut.push_back(line);
  if (!ReportLeftOut(name, leftOut, strict, error)) return Fail(name, kExitFailed, error);
  if (timedOut()) return Fail(name, kExitFailed, timeoutError);
  int width = PixelsAt(page->GetWidth(), dpi);
  int height = PixelsAt(page->GetHeight(), dpi);
  if (width == 0 || height == 0 ||
      static_cast<long long>(width) * height > CA_DIB_MAX_PIXELS) {
    return Fail(name, kExitFailed, "the page is too large or too small at this resolution");
  }
  std::unique_ptr<ICA_Device> device(
      CA_CreateRasterDevice(width, height, CA_DIB_ARGB32, 0xFFFFFFFFu, nullptr));
  if (!device) return Fail(name, kExitFailed, "cannot create a device for the page");
  CCA_Matrix matrix = page->GetDisplayMatrix(0, 0, width, height, 0);
  {
    COFD_RenderContext context(0);
    context.AppendPage(page.get(), &matrix, 1);
    OFD_ClipPageArea(device.get(), page.get(), &matrix);
    COFD_ProgressiveRender renderer(page.get(), CA_CreateRasterDevice, nullptr, 0, 0, 0);
    if (renderer.StartRender(&context, device.get()) == 0) {
      return Fail(name, kExitFailed, "the page cannot be rendered");
    }
    while (renderer.Continue() != 0) {
      if (timedOut()) return Fail(name, kExitFailed, timeoutError);
    }
    if (renderer.IsCutShort() &&
        !ReportLeftOut(name,
                       {"page " + std::to_string(number) +
                        ": drawing stopped at the work limit of a page (" +
                        std::to_string(OFD_MAX_RENDER_UNITS) + " graphic units, " +
                        std::to_string(OFD_MAX_RENDER_SEGMENTS) + " path segments, " +
                        std::to_string(OFD_MAX_RENDER_PIXELS) +
                        " pixels covered); the rest is left out"},
                       strict, error)) {
      return Fail(name, kExitFailed, error);
    }
  }
  if (!args.Has("no-seals")) {
    varnel::RenderSealParam::ImageParam image = {};
    image.crossOut = args.Has("cross-out") ? 1 : 0;
    image.colorMode = args.Has("gray") ? 1 : args.Has("black") ? 2 : 0;
    varnel::RenderSealParam param{&image, args.Has("text") ? &text : nullptr};
    CRF_ReferenceOESPlugin plugin;
    varnel::Varnel seals(document.get());
    const std::set<std::string> notValid =
        args.Has("verify") ? SignedValuesNotValid(document.get()) : std::set<std::string>();
    for (int i = 0; i < page->GetSealAnnotationCount(); ++i) {
      COFD_AnnotationSeal* seal = page->GetSealAnnotation(i);
      if (!seal) continue;
      image.crossOut = args.Has("cross-out") || notValid.count(OFD_GetSealSignedValue(seal)) ? 1 : 0;
      seals.RenderSignature(page.get(), &plugin, nullptr, seal, param, device.get(), matrix);
      if (timedOut()) return Fail(name, kExitFailed, timeoutError);
    }
  }
  std::unique_ptr<CCA_Dib> picture(device->TakeBitmap());
  if (!WritePng(picture.get(), args.Get("o"), error)) return Fail(name, kExitFailed, error);
  return kExitOk;
}

}  // namespace cli
