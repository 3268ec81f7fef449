// varnel decode: seal data through ParseSealImage alone.
#include "commands.h"

#include "cli_args.h"
#include "file_io.h"
#include "varnel/host.h"

namespace cli {

namespace {

// Splits at the first lower-case 'x': "200x100" gives 200 and 100. In "200x100x5" the second part
// is "100x5", which ParseInt refuses. width may already be set when height fails, so the results
// count only on true.
bool ParseSize(const std::string& text, int& width, int& height) {
  std::size_t cross = text.find('x');
  if (cross == std::string::npos) return false;
  return ParseInt(text.substr(0, cross), 1, 65536, width) &&
         ParseInt(text.substr(cross + 1), 1, 65536, height);
}

}  // namespace

const CommandSpec& DecodeCommand() {
  static const CommandSpec spec = {
      "decode",
      "INPUT -o OUT.png [--dpi N | --size WxH]",
      "decoded seal data only, no effects or text",
      "Decodes seal data: a raster picture at its own size, or an OFD seal package\n"
      "rendered at N dots per inch from its page size (default 300) or at W x H pixels.\n"
      "A seal file or signed value (either layout) gives its seal's picture.\n",
      {{"Options",
        {{"o", "OUT.png", "the picture, as PNG (- for standard output)"},
         {"dpi", "N", "resolution of an OFD seal, 1 to 10000 (default 300)"},
         {"size", "WxH", "size of an OFD seal in pixels, each 1 to 65536"}}}},
      "",
      "  varnel decode seal-package.ofd -o seal.png --dpi 600\n"
      "  varnel decode SignedValue.dat -o seal.png\n"};
  return spec;
}

// Settles every usage question before it reads the input, then decodes the seal data to a picture
// and writes that as PNG.
int RunDecode(const std::vector<std::string>& words) {
  const char* name = "decode";
  Args args;
  std::string error;
  if (!args.Parse(words, DecodeCommand(), error)) return Fail(name, kExitUsage, error);
  if (args.Positionals().size() != 1) return Fail(name, kExitUsage, "needs one INPUT");
  if (!args.Has("o")) return Fail(name, kExitUsage, "needs -o OUT.png");
  // The output name is checked this early so that a bad one is reported before any decoding work.
  if (!CheckPngOutput(args.Get("o"), error)) return Fail(name, kExitUsage, error);
  if (args.Has("dpi") && args.Has("size")) {
    return Fail(name, kExitUsage, "--dpi and --size exclude each other");
  }
  // Without options an OFD seal is rendered at 300 dots per inch; width and height of 0 mean that
  // no pixel size was asked for.
  int dpi = 300;
  int width = 0;
  int height = 0;
  if (args.Has("dpi") && !ParseInt(args.Get("dpi"), 1, 10000, dpi)) {
    return Fail(name, kExitUsage, "--dpi needs a whole number from 1 to 10000");
  }
  if (args.Has("size")) {
    if (!ParseSize(args.Get("size"), width, height)) {
      return Fail(name, kExitUsage, "--size needs WxH, each from 1 to 65536");
    }
    // The resolution is cleared so that the decoder gets either a dpi or a size, not both: --size
    // 200x100 passes 200, 100 and 0.
    dpi = 0;
  }

  const std::string& input = args.Positionals()[0];
  varnel::host::Error failure;
  std::vector<unsigned char> data;
  if (!varnel::host::ReadSealData(input, data, failure)) return Fail(name, kExitFailed, failure.message);
  // data is moved into the call and must not be used after it. input goes along with the bytes,
  // and a null result means failure holds the message.
  varnel::DibPtr picture = varnel::host::DecodedSealPicture(std::move(data), input, width, height,
                                                            dpi, nullptr, failure);
  if (!picture) return Fail(name, kExitFailed, failure.message);
  if (!WritePng(picture.get(), args.Get("o"), error)) return Fail(name, kExitFailed, error);
  return kExitOk;
}

}  // namespace cli
