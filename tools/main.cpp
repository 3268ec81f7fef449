// varnel: the command-line host of the library.
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "commands.h"
#include "platform/cca_font.h"
#include "platform/ica_device.h"
#include "varnel/varnel.h"

namespace {

const char kUsage[] =
    "usage: varnel COMMAND [ARGS]\n"
    "\n"
    "  seal INPUT -o OUT.png      finished seal picture: effects and stamp text\n"
    "  decode INPUT -o OUT.png    decoded seal data only (--dpi N | --size WxH)\n"
    "  page DOC.ofd -o OUT.png    one page of a document (--page N, --dpi D)\n"
    "  info FILE                  what a file is (--json)\n"
    "  rects DOC.ofd              stamp text rectangles of a page's seals (JSON)\n"
    "  verify DOC.ofd             state of every signature of a document (--json)\n"
    "\n"
    "INPUT is seal data: a PNG, JPEG, GIF or BMP picture, or an OFD seal package.\n"
    "'varnel COMMAND --help' tells more.\n";

struct Command {
  const char* name;
  int (*run)(const std::vector<std::string>&);
};

const Command kCommands[] = {
    {"seal", cli::RunSeal},   {"decode", cli::RunDecode}, {"page", cli::RunPage},
    {"info", cli::RunInfo},   {"rects", cli::RunRects},
    {"verify", cli::RunVerify},
};

// The platform context lives for the whole run and goes after every font.
struct ContextScope {
  ContextScope() { CCA_Context::Create(); }
  ~ContextScope() { CCA_Context::Destroy(); }
};

}  // namespace

int cli::Fail(const char* command, int code, const std::string& message) {
  std::fprintf(stderr, "varnel %s: %s\n", command, message.c_str());
  return code;
}

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("varnel: needs a command (see varnel --help)\n", stderr);
    return cli::kExitUsage;
  }
  if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
    std::fputs(kUsage, stdout);
    return cli::kExitOk;
  }
  for (const Command& command : kCommands) {
    if (std::strcmp(argv[1], command.name) != 0) continue;
    std::vector<std::string> words(argv + 2, argv + argc);
    int code = cli::kExitFailed;
    try {
      ContextScope context;
      varnel::SetDeviceCreator(CA_CreateRasterDevice, nullptr);
      code = command.run(words);
    } catch (const std::bad_alloc&) {
      // Never a success, nor blamed on the input.
      code = cli::Fail(command.name, cli::kExitFailed, "out of memory");
    }
    std::fflush(stdout);
    return code;
  }
  std::fprintf(stderr, "varnel: unknown command '%s' (see varnel --help)\n", argv[1]);
  return cli::kExitUsage;
}
