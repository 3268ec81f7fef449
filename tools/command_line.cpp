#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "commands.h"

namespace cli {

namespace {

// Whatever went to standard output must have arrived: a full disk or a
// closed pipe is a failure, not a silent loss.
int FinishStdout(const char* command, int code) {
  errno = 0;
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::string reason = errno != 0 ? std::strerror(errno) : "write error";
    Fail(command, kExitFailed, "cannot write standard output: " + reason);
    return code == kExitOk ? kExitFailed : code;
  }
  return code;
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& arguments) {
  if (arguments.empty()) {
    std::fputs("varnel: needs a command (see varnel --help)\n", stderr);
    return kExitUsage;
  }
  const std::string& first = arguments[0];
  if (first == "--help" || first == "-h") {
    std::fputs(MainHelp().c_str(), stdout);
    return FinishStdout("--help", kExitOk);
  }
  if (first == "--version") {
    std::fputs(VersionText().c_str(), stdout);
    return FinishStdout("--version", kExitOk);
  }
  const Command* command = FindCommand(first);
  if (!command) {
    std::fprintf(stderr, "varnel: unknown command '%s' (see varnel --help)\n", first.c_str());
    return kExitUsage;
  }
  std::vector<std::string> words(arguments.begin() + 1, arguments.end());
  const char* name = first.c_str();
  if (AsksForHelp(words)) {
    std::fputs(HelpText(command->spec()).c_str(), stdout);
    return FinishStdout(name, kExitOk);
  }
  int code = kExitFailed;
  try {
    code = command->run(words);
  } catch (const std::bad_alloc&) {
    // Never a success, nor blamed on the input.
    code = Fail(name, kExitFailed, "out of memory");
  }
  return FinishStdout(name, code);
}

}  // namespace cli
