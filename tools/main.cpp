// varnel: the command-line host of the library.
#include <cerrno>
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

// The platform context lives for the whole run and goes after every font.
struct ContextScope {
  ContextScope() { CCA_Context::Create(); }
  ~ContextScope() { CCA_Context::Destroy(); }
};

// Whatever went to standard output must have arrived: a full disk or a
// closed pipe is a failure, not a silent loss.
int FinishStdout(const char* command, int code) {
  errno = 0;
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::string reason = errno != 0 ? std::strerror(errno) : "write error";
    cli::Fail(command, cli::kExitFailed, "cannot write standard output: " + reason);
    return code == cli::kExitOk ? cli::kExitFailed : code;
  }
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("varnel: needs a command (see varnel --help)\n", stderr);
    return cli::kExitUsage;
  }
  std::string first = argv[1];
  if (first == "--help" || first == "-h") {
    std::fputs(cli::MainHelp().c_str(), stdout);
    return FinishStdout("--help", cli::kExitOk);
  }
  if (first == "--version") {
    std::fputs(cli::VersionText().c_str(), stdout);
    return FinishStdout("--version", cli::kExitOk);
  }
  const cli::Command* command = cli::FindCommand(first);
  if (!command) {
    std::fprintf(stderr, "varnel: unknown command '%s' (see varnel --help)\n", argv[1]);
    return cli::kExitUsage;
  }
  std::vector<std::string> words(argv + 2, argv + argc);
  const char* name = argv[1];
  if (cli::AsksForHelp(words)) {
    std::fputs(cli::HelpText(command->spec()).c_str(), stdout);
    return FinishStdout(name, cli::kExitOk);
  }
  int code = cli::kExitFailed;
  try {
    ContextScope context;
    varnel::SetDeviceCreator(CA_CreateRasterDevice, nullptr);
    code = command->run(words);
  } catch (const std::bad_alloc&) {
    // Never a success, nor blamed on the input.
    code = cli::Fail(name, cli::kExitFailed, "out of memory");
  }
  return FinishStdout(name, code);
}
