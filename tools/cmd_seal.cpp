// varnel seal: the finished seal picture through RenderSealImageWithStamp.
#include "commands.h"

#include "cli_args.h"
#include "file_io.h"
#include "text_options.h"
#include "varnel/host.h"

namespace cli {

// RunSeal parses its words against this table, so the names here and those it asks for must stay
// the same.
const CommandSpec& SealCommand() {
  static const CommandSpec spec = {
      "seal",
      "INPUT -o OUT.png [effects] [stamp text]",
      "finished seal picture: effects and stamp text",
      "Decodes seal data (a picture, an OFD seal at 300 dpi, or the picture of a seal\n"
      "file or signed value of either layout), applies the effects in the order\n"
      "cross-out, colour, blur, and draws the stamp text over it when --text is given.\n",
      {{"Output",
        {{"o", "OUT.png", "the picture, as PNG (- for standard output)"}}},
       {"Effects",
        {{"cross-out", "", "cross the seal out"},
         {"gray", "", "grey colour mode"},
         {"black", "", "black colour mode (excludes --gray)"},
         {"blur", "R", "box blur of radius R pixels"}}},
       TextOptions()},
      "",
      "  varnel seal seal.png -o out.png --gray --cross-out\n"
      "  varnel seal Seal.esl -o out.png --text \"合同专用章\" --layout round --font-size 20\n"
      "  varnel seal - -o - --blur 2 < seal.png > blurred.png\n"};
  return spec;
}

// Options are checked first, then the input is read, finished in one call to the host layer and
// written as PNG. A bad option gives the usage exit status; the steps after that give the general
// failure status.
int RunSeal(const std::vector<std::string>& words) {
  const char* name = "seal";
  Args args;
  std::string error;
  if (!args.Parse(words, SealCommand(), error)) return Fail(name, kExitUsage, error);
  if (args.Positionals().size() != 1) return Fail(name, kExitUsage, "needs one INPUT");
  if (!args.Has("o")) return Fail(name, kExitUsage, "needs -o OUT.png");
  if (!CheckPngOutput(args.Get("o"), error)) return Fail(name, kExitUsage, error);
  if (args.Has("gray") && args.Has("black")) {
    return Fail(name, kExitUsage, "--gray and --black exclude each other");
  }

  // Starts from zeros, so an effect that is not asked for stays off.
  varnel::RenderSealParam::ImageParam image = {};
  image.crossOut = args.Has("cross-out") ? 1 : 0;
  // The same codes as in the page command: 1 grey, 2 black, 0 unchanged.
  image.colorMode = args.Has("gray") ? 1 : args.Has("black") ? 2 : 0;
  if (args.Has("blur")) {
    if (!ParseInt(args.Get("blur"), 0, 100000, image.blurRadius)) {
      return Fail(name, kExitUsage, "--blur needs a radius from 0 to 100000");
    }
    // The switch is separate from the radius: --blur 0 passes the range check and sets blur to 1
    // with a radius of 0.
    image.blur = 1;
  }
  varnel::RenderSealParam::TextParam text;
  // The stamp text options are read and checked even without --text, so a wrong value among them
  // is an error either way.
  if (!ReadTextOptions(args, text, error)) return Fail(name, kExitUsage, error);
  if (!RegisterTextFont(args, text, error)) return Fail(name, kExitFailed, error);
  bool withText = args.Has("text");

  const std::string& input = args.Positionals()[0];
  varnel::host::Error failure;
  std::vector<unsigned char> data;
  if (!varnel::host::ReadSealData(input, data, failure)) return Fail(name, kExitFailed, failure.message);
  // Holds bare pointers to image and text, which therefore have to outlive the call below. A null
  // textParam means that no stamp text is drawn.
  varnel::RenderSealParam param;
  param.imageParam = &image;
  param.textParam = withText ? &text : nullptr;
  // The data is moved in and must not be used afterwards. input goes along as the name the data
  // came from.
  varnel::DibPtr picture =
      varnel::host::FinishedSealPicture(std::move(data), input, param, nullptr, failure);
  if (!picture) return Fail(name, kExitFailed, failure.message);
  // Lends the bitmap to the writer; picture keeps owning it until the function returns.
  if (!WritePng(picture.get(), args.Get("o"), error)) return Fail(name, kExitFailed, error);
  return kExitOk;
}

}  // namespace cli
